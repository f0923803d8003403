#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

class QPushButton;
class QToolButton;
class TCharaFaceList;
class TDragShellFile;
class TFormPSDPreview;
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
class TFrameListViewFace : public QWidget {
  Q_OBJECT
 public:
  explicit TFrameListViewFace(QWidget* AOwner = nullptr);
  ~TFrameListViewFace() override;

  // Shows the expressions of the character whose PSD is PSDFileName; an
  // empty list gets one expression "新しい表情" in memory. Returns to the
  // list view.
  void ShowList(const QString& PSDFileName, TCharaFaceList* Faces);
  TPSDImageAviUtl2* PsdImage() const { return FPsdImage; }
  void SetPsdImage(TPSDImageAviUtl2* Value);
  // True: the editor with the preview window; false: the list.
  void ViewChange(bool Edited);
  bool Editing() const;

  void SetZoomIndex(int Value);
  void SetOnZoomChange(std::function<void(QObject* Sender, int ZoomIndex)> Value);

  // Writes the selected expression as the alias writer's temporary object
  // and returns its path; empty without a selection.
  QString WriteDragFile();

  TListViewFace* ListView() const;
  TFrameFaceEdit* FrameEdit() const;
  TDragShellFile* Drag() const;
  TFormPSDPreview* FormPreview() const;
  QToolButton* Button(const QString& Name) const;
  QPushButton* CloseButton() const { return FBtnClose; }

  // Never raised by the page itself.
  std::function<void(QObject* Sender)> OnChange;
  std::function<void(const QString& Message)> OnError;

 protected:
  void resizeEvent(QResizeEvent* Event) override;

 private:
  QWidget* MakeToolBar();
  void ToolClick(int Tag);
  void ListDblClick();
  void FaceChange();
  void FrameResize();
  void ShowError(const QString& Message);
  TFormPSDPreview* Preview();
  void PreviewView();

  TCharaFaceList* FFaces = nullptr;
  TPSDImageAviUtl2* FPsdImage = nullptr;

  QWidget* FPanelView;
  QWidget* FPanelEdit;
  QPushButton* FBtnClose;
  QPointer<TListViewFace> FListView;
  QPointer<TFrameFaceEdit> FFrameEdit;
  QPointer<TDragShellFile> FDrag;
  QPointer<TFormPSDPreview> FFormPreview;
};
