#pragma once

#include <QImage>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class QPushButton;
class QToolButton;
class TCharaEntryListView;
class TFormPSDPreview;
class TPSDImageAviUtl2;

// A picture for the tool bar buttons the standard action bar has none for:
// the glyph drawn in the middle of an action icon's square.
QImage GlyphIcon(const QString& Glyph);

// What the costume page and the expression page share: the list view under
// its tool bar, the edit view (a "閉じる" bar over the editor) that replaces
// it, the preview window shown while the edit view is, zoom, the list's
// five tool buttons and error reports. Each page makes its own tool bar,
// list and editor and hands them over with SetPieces. The window's picture
// is not owned. User-interface thread only.
class TFrameListViewEntry : public QWidget {
  Q_OBJECT
 public:
  ~TFrameListViewEntry() override;

  TPSDImageAviUtl2* PsdImage() const { return FPsdImage; }
  // The picture the editor and the preview window show.
  void SetPsdImage(TPSDImageAviUtl2* Value);
  // True: the edit view with the preview window; false: the list.
  void ViewChange(bool Edited);
  bool Editing() const;
  // What a double click on an entry does: the selected entry in the edit
  // view. OnEditOpening runs first and may show the character again.
  void OpenEditor();
  // Selects entry Row alone as a click on it does; -1 selects none.
  void SelectEntry(int Row);
  // The selected entry's row, -1 when none.
  int EntryIndex() const;
  // Draws the list's thumbnails again from the PSD as it is now.
  void RefreshThumbnails();

  void SetZoomIndex(int Value);
  void SetOnZoomChange(std::function<void(QObject* Sender, int ZoomIndex)> Value);

  // The preview window while it exists.
  TFormPSDPreview* FormPreview() const;
  // The data sub-folder that keeps the preview window's place ("Dress"
  // unless set): each character window keeps its own.
  void SetPreviewFolder(const QString& Sub);
  QWidget* PanelView() const { return FPanelView; }
  QWidget* PanelEdit() const { return FPanelEdit; }
  QPushButton* CloseButton() const { return FBtnClose; }
  QToolButton* Button(const QString& Name) const;

  // Shows an error text to the user; a warning box unless replaced.
  std::function<void(const QString& Message)> OnError;
  // Raised when an entry is about to be edited.
  std::function<void(QObject* Sender)> OnEditOpening;
  // The preview could not draw the picture; raised at every failed render.
  std::function<void(const QString& Message)> OnPictureError;

 protected:
  explicit TFrameListViewEntry(QWidget* AOwner);

  // The buttons that act on the list itself.
  enum TToolTag { ttAdd, ttCopy, ttDelete, ttUp, ttDown, ttRefresh };

  // Puts ToolBar over List in the list view and Editor under the close bar
  // in the edit view (each becomes the panel's child); List is the one the
  // shared buttons, zoom and resizing act on while it exists.
  void SetPieces(QWidget* ToolBar, TCharaEntryListView* List, QWidget* Editor);
  // The page's editor takes the picture SetPsdImage is given.
  virtual void EditorShowImage(TPSDImageAviUtl2* Value) = 0;
  // Puts the selected entry in the picture and the editor and shows the
  // edit view.
  virtual void EditSelected() = 0;
  // What choosing an entry in the list does besides selecting it.
  virtual void EntryChosen() {}
  // An empty tool bar "ToolBar1" buttons are added to from the left, in
  // as many rows as the page's width needs.
  QWidget* NewToolBar();
  // A button with its icon over its caption at the end of Bar; clicking it
  // runs Proc guarded under the button's name, when given.
  QToolButton* AddButton(QWidget* Bar, const QString& Name, const QString& Caption, const QString& Hint,
                         const QImage& Icon, std::function<void()> Proc = nullptr);
  // A button of the list's own operations (a TToolTag); it is enabled only
  // where that operation acts on the selected entry.
  QToolButton* AddTagButton(QWidget* Bar, const QString& Name, const QString& Caption, const QString& Hint,
                            int Image, int Tag);
  void AddSeparator(QWidget* Bar);
  void ToolClick(int Tag);
  void ShowError(const QString& Message);
  // The preview window, made on first use.
  TFormPSDPreview* Preview();
  // Redraws the preview window while it shows.
  void PreviewView();
  void FrameResize();
  void resizeEvent(QResizeEvent* Event) override;
  // Enables the list's buttons where they act: adding and refreshing need
  // a character's list, the others a selected entry.
  void UpdateTagButtons();

 private:
  TPSDImageAviUtl2* FPsdImage = nullptr;
  QWidget* FPanelView;
  QWidget* FPanelEdit;
  QPushButton* FBtnClose;
  QPointer<TCharaEntryListView> FEntryList;
  QPointer<QWidget> FToolBar;
  QList<QPair<QPointer<QToolButton>, int>> FTagButtons;
  QPointer<TFormPSDPreview> FFormPreview;
  QString FPreviewFolder = QStringLiteral("Dress");
};
