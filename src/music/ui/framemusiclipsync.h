#pragma once

#include <QPointer>
#include <QToolButton>
#include <QWidget>
#include <functional>

#include "controls/configpanel.h"
#include "controls/dragshellfile.h"
#include "controls/listboxrttiedit.h"
#include "music/musiclipsync.h"

class QLineEdit;
class QSplitter;

class TAliasManager;
class TMusicProjectItem;
class TSongData;

// The lip-sync entry list of the lip-sync page: an action bar (new, copy,
// delete, up, down) over the striped list editor. Every change is saved to
// the list's file; dragging an entry hands the editor a song script object.
// User-interface thread only.
class TFrameListViewMusicLipSync : public QWidget {
  Q_OBJECT
 public:
  explicit TFrameListViewMusicLipSync(QWidget* AOwner = nullptr);
  ~TFrameListViewMusicLipSync() override;

  // Shows List (not owned); selects and reports the first entry when there is one.
  void ShowList(TMusicLipSyncList* List);
  // Adds a line for Entry at the end (Index -1) or inserts it at Index.
  void ShowAddItem(TMusicLipSyncItem* Entry, int Index);

  // The line with the focus, -1 when none.
  int ItemIndex() const;
  void SetItemIndex(int Value);
  // The song text file that dragged objects name.
  QString MusicFileName() const { return FMusicFileName; }
  void SetMusicFileName(const QString& Value) { FMusicFileName = Value; }
  // The writer a drag fills; null (the default) uses the process's one.
  void SetAliasManager(TAliasManager* Value) { FAliasManager = Value; }

  TListBoxRTTIEditColor<TMusicLipSyncItem>* ListBox() const { return FListBox; }
  TDragShellFile* DragSource() const { return FDrag; }
  QToolButton* TbNew() const { return FTbNew; }
  QToolButton* TbCopy() const { return FTbCopy; }
  QToolButton* TbDelete() const { return FTbDelete; }
  QToolButton* TbUp() const { return FTbUp; }
  QToolButton* TbDown() const { return FTbDown; }

  // A line was chosen (or the list shown): its entry.
  std::function<void(QObject* Sender, TMusicLipSyncItem* Entry)> OnListClick;

 private:
  // Enables each button that has something to act on.
  void UpdateButtons();
  QToolButton* AddButton(QWidget* Bar, const QString& Caption, const QString& Hint, int ImageIndex);
  void ListClick();
  void Save();
  // The drag's file: the song script object of the selected entry, written
  // as the writer's temporary alias file.
  void DragRequest(QStringList& FileNames);

  QWidget* FPanelTool;
  // Guarded: a child may go before this frame does.
  QPointer<QToolButton> FTbNew;
  QPointer<QToolButton> FTbCopy;
  QPointer<QToolButton> FTbDelete;
  QPointer<QToolButton> FTbUp;
  QPointer<QToolButton> FTbDown;
  QPointer<TListBoxRTTIEditColor<TMusicLipSyncItem>> FListBox;
  QPointer<TDragShellFile> FDrag;
  TMusicLipSyncList* FList = nullptr;
  TAliasManager* FAliasManager = nullptr;
  QString FMusicFileName;
  bool FBusy = false;
};

// The lip-sync page of the music window: a project's lip-sync entries, the
// selected entry's settings in the property grid, and the lyrics of its track.
// User-interface thread only.
class TFrameMusicLipSync : public QWidget {
  Q_OBJECT
 public:
  explicit TFrameMusicLipSync(QWidget* AOwner = nullptr);
  ~TFrameMusicLipSync() override;

  // Shows the entries of Project (in ProjectFolder, the folder holding the
  // project folders) with SongData, the window's song (not owned). A
  // project without entries gets one, "新しい同期データ", written on the
  // first change. Null Project: an empty page.
  void ShowList(const QString& ProjectFolder, TMusicProjectItem* Project, TSongData* SongData);

  TMusicLipSyncList& LipSyncs() { return FLipSyncs; }
  TFrameListViewMusicLipSync* FrameList() const { return FFrameList; }
  TConfigPanel* PaneConfig() const { return FPaneConfig; }
  QLineEdit* EditLyric() const { return FEditLyric; }

 private:
  void ShowItem(TMusicLipSyncItem* Entry);
  void ConfigChange();

  QWidget* FPanelList;
  QSplitter* FSplitter;
  QWidget* FPanelLyric;
  QLineEdit* FEditLyric;
  TMusicLipSyncList FLipSyncs;
  TSongData* FSongData = nullptr;
  // The open project's song file, as the page names it.
  QString FSongFileName;
  // Guarded: a child may go before this frame does.
  QPointer<TConfigPanel> FPaneConfig;
  QPointer<TFrameListViewMusicLipSync> FFrameList;
};
