/*
 * Freezes the screen into a picture, covers the screen with it and reads the clicked pixel from
 * the picture, not from the live screen. Start takes the picture before it opens the window, which
 * would otherwise be in its own shot. A click, Esc or deactivation leads to Stop, which does its
 * work once for each Start; after a pick OnStop fires before OnPick.
 */
#include "controls/colorpickerpick.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWidget>

#include "controls/guardedcall.h"
#include "persistence/colorbgr.h"

namespace {

QImage GrabPrimaryScreen() {
  QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->grabWindow(0).toImage() : QImage();
}

}  // namespace

// The window that covers the screen with its picture while picking.
class TPickWindow : public QWidget {
 public:
  explicit TPickWindow(TColorPickerPick* Owner)
      : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), FOwner(Owner) {
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::StrongFocus);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.drawImage(rect(), FOwner->FSnapshot);
  }
  void mousePressEvent(QMouseEvent* Event) override {
    const QPoint pos = Event->position().toPoint();
    if (Event->button() == Qt::LeftButton)
      RunGuarded(QStringLiteral("ScreenPick"), [&] { FOwner->Picked(pos); });
    else if (Event->button() == Qt::RightButton)
      FOwner->Stop();
  }
  void keyPressEvent(QKeyEvent* Event) override {
    if (Event->key() == Qt::Key_Escape) FOwner->Stop();
  }
  bool event(QEvent* Event) override {
    if (Event->type() == QEvent::WindowDeactivate && isVisible()) FOwner->Stop();
    return QWidget::event(Event);
  }

 private:
  TColorPickerPick* FOwner;
};

TColorPickerPick::TColorPickerPick(QObject* Parent) : QObject(Parent), GrabScreen(&GrabPrimaryScreen) {}

TColorPickerPick::~TColorPickerPick() {
  // Stop must still restore the cursor and remove the window, but must not call back into an owner
  // that may itself be going away.
  OnStop = nullptr;
  Stop();
}

void TColorPickerPick::Start() {
  if (FWindow) return;
  FSnapshot = GrabScreen ? GrabScreen() : QImage();
  QApplication::setOverrideCursor(Qt::CrossCursor);
  auto* window = new TPickWindow(this);
  FWindow = window;
  // The size is in points: a picture of 3840 by 2160 pixels at ratio 2 gives a window of 1920 by
  // 1080. An empty picture falls back to the screen's size.
  QSize size = FSnapshot.deviceIndependentSize().toSize();
  if (QScreen* screen = QGuiApplication::primaryScreen(); size.isEmpty() && screen) size = screen->size();
  window->setGeometry(QRect(QPoint(0, 0), size));
  window->show();
  window->raise();
  window->activateWindow();
  window->setFocus(Qt::OtherFocusReason);
}

void TColorPickerPick::Stop() {
  if (!FWindow) return;
  QWidget* window = FWindow;
  // Cleared before the window is hidden: a deactivation that follows calls Stop again and must
  // find nothing to do, or the override cursor would be restored twice.
  FWindow = nullptr;
  // Closed, and freed once its own event (a click, a key) has returned.
  window->hide();
  window->deleteLater();
  QApplication::restoreOverrideCursor();
  if (OnStop) OnStop(this);
}

void TColorPickerPick::Picked(const QPoint& Pos) {
  // The picture may hold more pixels than the window has points.
  const QPointF scale(FSnapshot.devicePixelRatio(), FSnapshot.devicePixelRatio());
  // At ratio 2, a click at (100, 50) reads pixel (200, 100).
  const QPoint pixel(int(Pos.x() * scale.x()), int(Pos.y() * scale.y()));
  const bool inside = FSnapshot.valid(pixel);
  const int color = inside ? ColorToBGR(FSnapshot.pixelColor(pixel)) : 0;
  // The colour is read by now, as an OnStop handler may call Start and replace the picture. OnPick
  // then runs with the covering window already hidden.
  Stop();
  if (inside && OnPick) OnPick(this, color);
}
