#pragma once

#include <QPointer>
#include <QString>
#include <functional>

#include "chara/ui/framelistviewentry.h"

class TCharaFaceList;
class TDragShellFile;
class TFrameFaceEdit;
class TListViewFace;
class TPSDImageAviUtl2;

// The "表情" page of the character windows: the expressions of the selected
// character as thumbnails under a tool bar (add, copy, delete, refresh,
// move, zoom), and the expression editor that replaces the list on a double
// click beside a thumbnail, with the preview window shown while it is open.
// A drag out of the list carries the selected expression as an expression
// script object. The window's picture and the expression list are not
// owned. User-interface thread only.
class TFrameListViewFace : public TFrameListViewEntry {
  Q_OBJECT
 public:
  explicit TFrameListViewFace(QWidget* AOwner = nullptr);
  ~TFrameListViewFace() override;

  // Shows the expressions of the character whose PSD is PSDFileName; an
  // empty list gets one expression "新しい表情" in memory. Returns to the
  // list view.
  void ShowList(const QString& PSDFileName, TCharaFaceList* Faces);
  // Writes the selected expression as the alias writer's temporary object
  // and returns its path; empty without a selection.
  QString WriteDragFile();

  TListViewFace* ListView() const;
  TFrameFaceEdit* FrameEdit() const;
  TDragShellFile* Drag() const;

  // Never raised by the page itself.
  std::function<void(QObject* Sender)> OnChange;

 protected:
  void EditorShowImage(TPSDImageAviUtl2* Value) override;
  void EditSelected() override;

 private:
  QWidget* MakeToolBar();
  void FaceChange();

  TCharaFaceList* FFaces = nullptr;

  QPointer<TListViewFace> FListView;
  QPointer<TFrameFaceEdit> FFrameEdit;
  QPointer<TDragShellFile> FDrag;
};
