#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>

#include "controls/configpanel.h"
#include "controls/dragshellfile.h"
#include "music/aliaslist.h"
#include "music/musicaliassync.h"

class QLabel;
class QPushButton;
class TMusicEditor;
class TMusicProjectItem;
class TSongData;

// The beat-sync page of the music window: the project's beat-sync settings
// in the property grid and the button that puts a copy of the chosen object
// on every beat. Inside the editor the copies are inserted at their layer and
// frame, after the previous run's copies were taken out; in the desktop
// program they are written as one alias file, which the button then drags.
// A build that cannot be made says why on the page and changes nothing.
// User-interface thread only.
class TFrameMusicAliasSync : public QWidget {
  Q_OBJECT
 public:
  // Editor: the editor the copies go to (not owned); null uses the editor link.
  explicit TFrameMusicAliasSync(QWidget* AOwner = nullptr, TMusicEditor* Editor = nullptr);
  ~TFrameMusicAliasSync() override;

  // Shows the settings of Project ("AliasSync.Ini" in its folder under
  // ProjectFolder) for the song SongData (not owned). Every change in the
  // grid saves the file at once.
  void ShowItem(const QString& ProjectFolder, TMusicProjectItem* Project, TSongData* SongData);
  // What "AviUtl2に反映" does.
  void Execute();

  TMusicAliasSync& AliasSync() { return FAliasSync; }
  // The copies of the last run.
  const TALiasList& Alias() const { return FAlias; }
  TConfigPanel* PaneConfig() const { return FPaneConfig; }
  QPushButton* BtnExecute() const { return FBtnExecute; }
  QLabel* LabelMessage() const { return FLabelMessage; }
  TDragShellFile* DragSource() const { return FDrag; }

 private:
  void SetUpRows();

  std::unique_ptr<TMusicEditor> FOwnEditor;
  TMusicEditor* FEditor;
  QPushButton* FBtnExecute;
  QLabel* FLabelMessage;
  // Guarded: a child may go before this frame does.
  QPointer<TConfigPanel> FPaneConfig;
  QPointer<TDragShellFile> FDrag;
  TALiasList FAlias;
  TMusicAliasSync FAliasSync;
  TAliasControl FAliasCtrl;
  TMusicAliasSyncBuilder FAliasBuild;
  TSongData* FSongData = nullptr;
  bool FBuilt = false;
};
