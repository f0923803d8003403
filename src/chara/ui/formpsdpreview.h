#pragma once

#include <QString>
#include <QWidget>
#include <memory>

class TFramePSDPreview;
class TPSDImageAviUtl2;
class TRTTIFormBounds;

// The stay-on-top "プレビュー" window of the costume and expression pages:
// the preview frame filling it, its bounds in "PreviewWindow.ini" of the
// data sub-folder "Dress" unless its owner keeps them elsewhere (see
// SetBoundsFolder); previews of one owner share them. Every hiding,
// closing included, stores the bounds; a showing takes them, and the first
// one of all opens beside the window that owns the preview. A close frees
// the window (Qt::WA_DeleteOnClose): a page keeps it in a QPointer and
// destroys only what is still there.
class TFormPSDPreview : public QWidget {
  Q_OBJECT
 public:
  explicit TFormPSDPreview(QWidget* AOwner = nullptr);
  ~TFormPSDPreview() override;

  // The form and its frame show PsdImage (not owned).
  void ShowImage(TPSDImageAviUtl2* PsdImage);
  // A render 10 ms after the last call.
  void View();
  // The data sub-folder whose "PreviewWindow.ini" keeps this window's place.
  void SetBoundsFolder(const QString& Sub);
  TFramePSDPreview* FramePreview() const { return FFramePreview; }
  TPSDImageAviUtl2* PsdImage() const { return FPsdImage; }

  static constexpr int kClientWidth = 280;
  static constexpr int kClientHeight = 337;

 protected:
  void showEvent(QShowEvent* Event) override;
  void hideEvent(QHideEvent* Event) override;

 private:
  // Beside the owner's window, when that one shows.
  void PlaceBesideOwner();

  std::unique_ptr<TRTTIFormBounds> FBound;
  TFramePSDPreview* FFramePreview;
  TPSDImageAviUtl2* FPsdImage = nullptr;
};
