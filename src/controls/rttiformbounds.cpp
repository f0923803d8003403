#include "controls/rttiformbounds.h"

#include <QWidget>

#include "controls/monitorlist.h"

namespace {

// Where the client area is, or would be as a normal window while maximised
// or minimised. The client area, not the frame: a window is placed when it is
// shown, before the window manager has framed it, so Qt cannot yet tell the
// frame from the client area then and a frame corner given to move() lands on
// the client area: the window would creep up by its title bar on every start.
QRect NormalBounds(const QWidget* Form) {
  const QRect normal = Form->normalGeometry();
  return normal.isValid() ? normal : Form->geometry();
}

// Places Form's client area with its corner at Point, keeping its size.
void PlaceClientArea(QWidget* Form, const QPoint& Point) { Form->setGeometry(QRect(Point, Form->size())); }

// Calls Use with the list set on the object or, without one, the screens.
template <typename F>
void WithMonitors(const TMonitorList* Set, F&& Use) {
  if (Set) {
    Use(*Set);
    return;
  }
  const TScreenMonitorList screens;
  Use(screens);
}

}  // namespace

bool TRTTIFormPosition::LoadFromFile() {
  const bool exists = TRTTIPersistentIni::LoadFromFile();
  Unread().Read();
  return exists;
}

void TRTTIFormPosition::InitializeFromForm(const QWidget* Form) {
  WithMonitors(FMonitors, [&](const TMonitorList& Monitors) {
    const QSize screen = Monitors.Bounds(Monitors.PrimaryIndex()).size();
    SetLeft(screen.width() / 2 - Form->width() / 2);
    SetTop(screen.height() / 2 - Form->height() / 2);
  });
}

void TRTTIFormPosition::FormToSelf(const QWidget* Form) {
  WithMonitors(FMonitors, [&](const TMonitorList& Monitors) {
    const QRect bounds = NormalBounds(Form);
    SetMonitor(NearestMonitor(Monitors, bounds));
    const QPoint origin = Monitors.WorkArea(Monitor()).topLeft();
    SetLeft(bounds.left() - origin.x());
    SetTop(bounds.top() - origin.y());
  });
}

void TRTTIFormPosition::SelfToForm(QWidget* Form) {
  WithMonitors(FMonitors, [&](const TMonitorList& Monitors) {
    if (Monitors.Count() <= 0) return;
    if (Monitor() < 0 || Monitor() >= Monitors.Count()) SetMonitor(Monitors.PrimaryIndex());
    const QPoint point = Monitors.WorkArea(Monitor()).topLeft() + QPoint(Left(), Top());
    for (int i = 0; i < Monitors.Count(); ++i) {
      if (Monitors.WorkArea(i).contains(point)) {
        PlaceClientArea(Form, point);
        return;
      }
    }
    // Off every monitor (one was unplugged, or the file was edited): centred
    // on the primary monitor rather than lost where nobody can reach it.
    const QRect area = Monitors.WorkArea(Monitors.PrimaryIndex());
    PlaceClientArea(Form, QPoint(area.left() + (area.width() - Form->width()) / 2,
                                 area.top() + (area.height() - Form->height()) / 2));
  });
}

void TRTTIFormBounds::InitializeFromForm(const QWidget* Form) {
  TRTTIFormPosition::InitializeFromForm(Form);
  SetWidth(Form->width());
  SetHeight(Form->height());
}

void TRTTIFormBounds::FormToSelf(const QWidget* Form) {
  const Qt::WindowStates state = Form->windowState();
  SetWindowState(state.testFlag(Qt::WindowMinimized) ? 1 : state.testFlag(Qt::WindowMaximized) ? 2 : 0);
  TRTTIFormPosition::FormToSelf(Form);
  const QSize size = NormalBounds(Form).size();
  SetWidth(size.width());
  SetHeight(size.height());
}

void TRTTIFormBounds::SelfToForm(QWidget* Form) {
  Form->setWindowState(Qt::WindowNoState);
  // The size first, so that a window centred for want of a place is centred
  // by the size it will have.
  Form->resize(Width() < 100 ? 320 : Width(), Height() < 100 ? 200 : Height());
  TRTTIFormPosition::SelfToForm(Form);
  if (WindowState() == 1)
    Form->setWindowState(Qt::WindowMinimized);
  else if (WindowState() == 2)
    Form->setWindowState(Qt::WindowMaximized);
}
