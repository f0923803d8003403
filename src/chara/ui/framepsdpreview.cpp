/*
 * Renders the character's picture and shows it in a scrollable, zoomable area. ViewImage (through
 * the timer) and ShowImage (directly) both end in TimerWork, which renders and then calls ReDraw.
 * ReDraw composes checkerboard and picture into the bitmap of FImagePsd, whose paintEvent only
 * copies it to the screen. Zooming resizes FImagePsd and redraws without rendering again, and
 * dragging only moves the scroll bars. FDrawing marks a render under way, so that a nested request
 * waits for the timer.
 */
#include "chara/ui/framepsdpreview.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <cmath>

#include "chara/psd/psdimageaviutl2.h"
#include "chara/psd/psdlayerpicture.h"
#include "chara/psdfilecheck.h"
#include "controls/guardedcall.h"

namespace {

constexpr int kCheckerSide = 16;
const QColor kCheckerGrey(0xDC, 0xDC, 0xDC);

// Nearest integer, halves to the even neighbour.
int RoundEven(double Value) { return int(std::nearbyint(Value)); }

}  // namespace

// The extra row and column cover the remainder of the division: 40 pixels give 40 / 16 + 1 = 3
// squares, 48 pixels wide. What sticks out is not clipped here; ReDraw passes the whole bitmap, so
// it falls off the edge.
void DrawCheckerboard(QPainter& Painter, const QRect& Area) {
  const int rows = Area.height() / kCheckerSide + 1, columns = Area.width() / kCheckerSide + 1;
  for (int row = 0; row < rows; ++row)
    for (int column = 0; column < columns; ++column)
      Painter.fillRect(Area.left() + column * kCheckerSide, Area.top() + row * kCheckerSide, kCheckerSide,
                       kCheckerSide, (row + column) % 2 == 0 ? kCheckerGrey : QColor(Qt::white));
}

// A mirrored x becomes left + right - x, since the scaling applies to a point before the
// translation: in a rectangle from 10 to 110, 10 lands on 110 and 30 on 90.
QTransform FlipTransform(int FlipMode, const QRectF& Rect) {
  const bool x = FlipMode == 1 || FlipMode == 3, y = FlipMode == 2 || FlipMode == 3;
  QTransform transform;
  transform.translate(x ? Rect.left() + Rect.right() : 0, y ? Rect.top() + Rect.bottom() : 0);
  transform.scale(x ? -1 : 1, y ? -1 : 1);
  return transform;
}

void TPreviewImage::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(0, 0, FBitmap);
}

TFramePSDPreview::TFramePSDPreview(QWidget* AOwner) : QFrame(AOwner) {
  resize(320, 240);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  FScrollBox = new QScrollArea(this);
  // The zoom sets the size of the picture area; a resizable widget would be fitted to the viewport
  // by the scroll area instead.
  FScrollBox->setWidgetResizable(false);
  FImagePsd = new TPreviewImage;
  FScrollBox->setWidget(FImagePsd);
  layout->addWidget(FScrollBox);
  FImagePsd->installEventFilter(this);
  // The viewport is watched too, so that the wheel also zooms beside the picture, where the scroll
  // area would otherwise scroll.
  FScrollBox->viewport()->installEventFilter(this);
  FTimer.setInterval(kDelayMs);
  FTimer.setSingleShot(true);
  connect(&FTimer, &QTimer::timeout, this, [this] { TimerWork(); });
}

// Rendering never re-enters the event loop here, so no render can be under
// way when the frame goes; the timer stops with it.
TFramePSDPreview::~TFramePSDPreview() = default;

// Each call starts the wait again: calls at 0, 4 and 8 ms lead to one render at about 18 ms.
void TFramePSDPreview::ViewImage() {
  FTimer.stop();
  FTimer.start();
}

// Unlike ViewImage this invalidates the image first and works before it returns. TimerWork stops a
// waiting timer, so an earlier ViewImage causes no second render.
void TFramePSDPreview::ShowImage() {
  FShowed = true;
  if (FPsdImage) FPsdImage->Invalidate();
  TimerWork();
}

void TFramePSDPreview::DoRender() {
  if (FPsdImage) FPsdImage->Render();
}

void TFramePSDPreview::TimerWork() {
  FTimer.stop();
  if (FDrawing) {
    // A render is under way further up the stack: try again shortly.
    FTimer.start();
    return;
  }
  FDrawing = true;
  RunGuarded(QStringLiteral("Preview render"), [&] {
    try {
      DoRender();
    } catch (const std::exception& e) {
      // Said where the user looks, not only in the log: the preview is
      // empty now.
      if (!OnRenderError || !FPsdImage) throw;
      OnRenderError(PsdErrorText(FPsdImage->FileName(), e));
    }
  });
  // Drawing has a guarded call of its own and still follows a render error that OnRenderError has
  // taken, so that the old picture does not stay on the screen.
  RunGuarded(QStringLiteral("Preview draw"), [&] { ReDraw(); });
  FDrawing = false;
}

void TFramePSDPreview::DrawPicture(QPainter& Painter, const QRect& Area) {
  if (!FPsdImage || !FPsdImage->Rendered()) return;
  const QImage& bitmap = FPsdImage->Bitmap();
  const QRect fit = FitRect(bitmap.width(), bitmap.height(), Area);
  if (fit.isEmpty()) return;
  Painter.save();
  // The flip is combined with the painter's transform and mirrors about the fitted rectangle, so
  // the picture keeps its place; save and restore keep it from later drawing.
  Painter.setTransform(FlipTransform(FPsdImage->FlipMode(), QRectF(fit)), true);
  Painter.setRenderHint(QPainter::SmoothPixmapTransform);
  Painter.drawImage(QRectF(fit), bitmap);
  Painter.restore();
}

void TFramePSDPreview::ReDraw() {
  QImage& bitmap = FImagePsd->Bitmap();
  // The bitmap is made anew only when the size changed. Old pixels need no clearing, because the
  // checkerboard covers the whole area first.
  if (bitmap.size() != FImagePsd->size())
    bitmap = QImage(FImagePsd->size(), QImage::Format_ARGB32_Premultiplied);
  // A picture area without width or height gives a null bitmap, on which no painter can be opened.
  if (!bitmap.isNull()) {
    QPainter painter(&bitmap);
    const QRect area(QPoint(0, 0), bitmap.size());
    DrawCheckerboard(painter, area);
    DrawPicture(painter, area);
  }
  FImagePsd->update();
  DoRectChange();
}

void TFramePSDPreview::ProcResize() {
  // A 320 by 240 frame gives 304 by 224; a frame smaller than 16 pixels gives 0, not a negative
  // size.
  FImagePsd->resize(std::max(0, width() - 16), std::max(0, height() - 16));
  FShowed = true;
}

void TFramePSDPreview::Show() {
  FImagePsd->move(0, 0);
  FImagePsd->resize(FScrollBox->viewport()->size());
}

void TFramePSDPreview::resizeEvent(QResizeEvent* Event) {
  QFrame::resizeEvent(Event);
  ProcResize();
  if (FShowed) ShowImage();
}

// Moves one step along kScales and sizes the picture area as viewport times scale; at either end
// of the table nothing happens. With a viewport 300 wide, the step from 1.5 to 2 takes the area
// from 450 to 600.
void TFramePSDPreview::WheelZoom(int Delta) {
  const QSize client = FScrollBox->viewport()->size();
  QScrollBar* horizontal = FScrollBox->horizontalScrollBar();
  QScrollBar* vertical = FScrollBox->verticalScrollBar();
  if (Delta > 0) {
    if (FScaleIndex >= int(kScales.size()) - 1) return;
    const double a = kScales[size_t(FScaleIndex)], b = kScales[size_t(++FScaleIndex)];
    // The positions are read before the resize, which changes the scroll ranges and can move them.
    const int v = vertical->value(), h = horizontal->value();
    FImagePsd->resize(RoundEven(client.width() * b), RoundEven(client.height() * b));
    // Scaling the position by b / a keeps the same picture point at the top left: from 1.5 to 2,
    // position 90 becomes 120. It is set after the resize, as the old range could cut it off.
    vertical->setValue(RoundEven(v * b / a));
    horizontal->setValue(RoundEven(h * b / a));
    ReDraw();
  } else {
    if (FScaleIndex <= 0) return;
    const double b = kScales[size_t(--FScaleIndex)];
    FImagePsd->resize(RoundEven(client.width() * b), RoundEven(client.height() * b));
    ReDraw();
    // Zooming out does not keep the position but goes to a quarter of the new size: 150 for a
    // height of 600, the middle when the viewport is 300 high.
    vertical->setValue(FImagePsd->height() / 4);
    horizontal->setValue(FImagePsd->width() / 4);
  }
}

bool TFramePSDPreview::eventFilter(QObject* Watched, QEvent* Event) {
  switch (Event->type()) {
    case QEvent::Wheel: {
      auto* wheel = static_cast<QWheelEvent*>(Event);
      const int delta = qint16(wheel->angleDelta().y());
      RunGuarded(QStringLiteral("Preview zoom"), [&] { WheelZoom(delta); });
      wheel->accept();
      // Returning true keeps the scroll area from scrolling with the same turn.
      return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease: {
      // Mouse events of the viewport itself go on to the base class; only the picture can be
      // dragged.
      if (Watched != FImagePsd) break;
      auto* mouse = static_cast<QMouseEvent*>(Event);
      const QPoint pos = mouse->position().toPoint();
      if (Event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
        FMouseDown = true;
        // The point is relative to the picture area, which scrolls along: pressed at 100 and moved
        // to 90, the position grows by 10 and the pointer is over 100 again. Updating the point on
        // each move would break this.
        FMouseX = pos.x();
        FMouseY = pos.y();
      } else if (Event->type() == QEvent::MouseMove && FMouseDown) {
        // The press point stays: the picture moves with the scroll position.
        FScrollBox->horizontalScrollBar()->setValue(FScrollBox->horizontalScrollBar()->value() + FMouseX -
                                                    pos.x());
        FScrollBox->verticalScrollBar()->setValue(FScrollBox->verticalScrollBar()->value() + FMouseY -
                                                  pos.y());
        // Panning does not pass through ReDraw, which reports the change itself, so it is reported
        // here.
        DoRectChange();
      } else if (Event->type() == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton) {
        FMouseDown = false;
      }
      return true;
    }
    default:
      break;
  }
  return QFrame::eventFilter(Watched, Event);
}

void TFramePSDPreview::DoRectChange() {
  if (OnRectChange) RunGuarded(QStringLiteral("Preview rectangle"), [&] { OnRectChange(this); });
}
