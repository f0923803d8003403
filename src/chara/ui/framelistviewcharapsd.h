#pragma once

#include <QPointer>
#include <QString>
#include <memory>

#include "chara/ui/framelistviewentry.h"

class TCharaListView;
class TCharaPSDItem;
class TCharaPSDList;
class TDragShellFile;
class TFrameCharaPSDEdit;
class TPSDElementList;
class TPSDImageAviUtl2;
class TShortcutAction;

// What a drag out of the costume list hands over.
enum class TCostumeDragMode { dmCharacter, dmCostume, dmPicture };

// The "立ち絵" page of the character window: the costumes of the selected
// character as thumbnails under a tool bar (add, copy, delete, refresh,
// move, read and write the editor's focused object, the drag mode, zoom),
// and the edit view that replaces the list on a double click beside a
// thumbnail, with the preview window shown while it is open. A drag out of
// the list carries the pressed costume as a whole character object, a
// costume script object or a rendered picture, written when the drag
// starts. The window's picture, the costume list and the elements are not
// owned. User-interface thread only.
class TFrameListViewCharaPSD : public TFrameListViewEntry {
  Q_OBJECT
 public:
  explicit TFrameListViewCharaPSD(QWidget* AOwner = nullptr);
  ~TFrameListViewCharaPSD() override;

  // Shows the costumes of the character whose PSD is PSDFileName; an empty
  // list gets one costume "新しい立ち絵" in memory. Returns to the list view.
  void ShowList(const QString& PSDFileName, TCharaPSDList* CharaPSDs, TPSDElementList* Elements);
  // The selected costume takes the window picture's visibility and the name
  // it makes; saved, recaptioned and redrawn (the editor's changes).
  void CostumeUpdate();
  // The selected costume's placement read from the editor's focused object
  // (and saved), or written to it.
  void ReadFromEditor();
  void WriteToEditor();
  // The drag mode whose button is down.
  TCostumeDragMode DragMode() const;
  void SetDragMode(TCostumeDragMode Mode);
  // Writes what a drag of costume Index in the current mode hands over and
  // returns its path; empty when there is nothing to hand over.
  Q_INVOKABLE QString WriteDragFile(int Index);
  // The path a drag in the current mode hands over (written or not).
  QString DragFileName() const;

  // The pieces while they exist (any may be freed before the page).
  TCharaListView* ListView() const;
  TFrameCharaPSDEdit* FrameEdit() const;
  TDragShellFile* Drag() const;

 protected:
  void EditorShowImage(TPSDImageAviUtl2* Value) override;
  void EditSelected() override;
  void EntryChosen() override;

 private:
  QWidget* MakeToolBar();
  void ListClick();

  QString FPSDFileName;
  TCharaPSDList* FCharaPSDs = nullptr;
  TPSDElementList* FElements = nullptr;

  QPointer<TCharaListView> FListView;
  QPointer<TFrameCharaPSDEdit> FFrameEdit;
  QPointer<TDragShellFile> FDrag;
  std::unique_ptr<TShortcutAction> FShortcuts;
  // The costume under the press that may become a drag; -1 when none.
  int FDragRow = -1;
  bool FDragPending = false;
};
