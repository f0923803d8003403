#pragma once

#include <QFrame>
#include <QImage>
#include <QTimer>
#include <array>
#include <functional>

class QScrollArea;
class TPSDImageAviUtl2;

// The picture area of the preview: a widget that shows one bitmap as it is.
class TPreviewImage : public QWidget {
  Q_OBJECT
 public:
  using QWidget::QWidget;
  QImage& Bitmap() { return FBitmap; }

 protected:
  void paintEvent(QPaintEvent* Event) override;

 private:
  QImage FBitmap;
};

// The character's picture fitted into the frame over a grey and white
// checkerboard, mirrored by the picture's flip mode, zoomed with the wheel
// (1x to 8x) and panned by dragging. Render requests are coalesced: the
// picture is rendered and drawn 10 ms after the last ViewImage. The image is
// not owned. User-interface thread only.
class TFramePSDPreview : public QFrame {
  Q_OBJECT
 public:
  explicit TFramePSDPreview(QWidget* AOwner = nullptr);
  ~TFramePSDPreview() override;

  TPSDImageAviUtl2* PsdImage() const { return FPsdImage; }
  void SetPsdImage(TPSDImageAviUtl2* Value) { FPsdImage = Value; }

  // Renders and draws 10 ms after the last call.
  void ViewImage();
  // Renders and draws now.
  void ShowImage();
  // Draws the rendered picture again at the current size.
  void ReDraw();
  // The picture area takes the frame's size less 16 pixels each way.
  void ProcResize();
  // The picture area at the scroll box's top-left with its client size.
  void Show();

  double Scale() const { return kScales[size_t(FScaleIndex)]; }
  int ScaleIndex() const { return FScaleIndex; }
  bool Drawing() const { return FDrawing; }
  bool TimerActive() const { return FTimer.isActive(); }
  QScrollArea* ScrollBox() const { return FScrollBox; }
  TPreviewImage* ImagePsd() const { return FImagePsd; }
  // Zooms in (Delta > 0) or out as a wheel turn of Delta does.
  void WheelZoom(int Delta);

  static constexpr std::array<double, 5> kScales{1, 1.5, 2, 4, 8};
  static constexpr int kDelayMs = 10;

  std::function<void(QObject* Sender)> OnRectChange;
  // A render that failed (a PSD saved over with other layers, a damaged
  // channel): the text names the file and the reason.
  std::function<void(const QString& Message)> OnRenderError;

 protected:
  // Renders the image (the timer's work); subclasses may count or replace it.
  virtual void DoRender();
  virtual void DoRectChange();
  void resizeEvent(QResizeEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  void TimerWork();
  void DrawPicture(QPainter& Painter, const QRect& Area);

  QScrollArea* FScrollBox;
  TPreviewImage* FImagePsd;
  QTimer FTimer;
  TPSDImageAviUtl2* FPsdImage = nullptr;
  int FScaleIndex = 0;
  bool FMouseDown = false;
  int FMouseX = 0, FMouseY = 0;
  bool FDrawing = false;
  bool FShowed = false;
};

// Fills Painter's Area with 16-pixel squares of $DCDCDC and white, the
// top-left one grey, each row starting with the other colour.
void DrawCheckerboard(QPainter& Painter, const QRect& Area);
// Rect mirrored in place by a flip mode: 1 left and right, 2 top and bottom,
// 3 both; other modes leave it.
QTransform FlipTransform(int FlipMode, const QRectF& Rect);
