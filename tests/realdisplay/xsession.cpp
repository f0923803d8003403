#include "realdisplay/xsession.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <optional>
#include <string>

namespace {

bool GOnRealDisplay = false;

QString WindowId(QWidget* Window) { return QString::number(Window->winId()); }

// One "Name: value" line of xwininfo's report, as a number.
int XwininfoValue(const QString& Report, const QString& Name) {
  const QRegularExpression line(QRegularExpression::escape(Name) + QStringLiteral(":\\s*(-?\\d+)"));
  const QRegularExpressionMatch match = line.match(Report);
  EXPECT_TRUE(match.hasMatch()) << Name.toStdString() << " missing in:\n" << Report.toStdString();
  return match.captured(1).toInt();
}

// The window manager's frame extents: left, right, top, bottom.
QList<int> FrameExtents(QWidget* Window) {
  const QString answer = RunTool(QStringLiteral("xprop"), {QStringLiteral("-id"), WindowId(Window),
                                                           QStringLiteral("_NET_FRAME_EXTENTS")});
  QList<int> extents;
  const QRegularExpression numbers(QStringLiteral("=\\s*(\\d+),\\s*(\\d+),\\s*(\\d+),\\s*(\\d+)"));
  const QRegularExpressionMatch match = numbers.match(answer);
  if (match.hasMatch())
    for (int i = 1; i <= 4; ++i) extents << match.captured(i).toInt();
  return extents;
}

// Whether the server shows the window; nothing when xwininfo could not
// tell: while the window manager takes a withdrawn window's frame away, its
// walk up the tree can meet the frame just destroyed, and the caller asks
// again.
std::optional<bool> IsViewable(QWidget* Window) {
  QProcess process;
  process.start(QStringLiteral("xwininfo"), {QStringLiteral("-id"), WindowId(Window)});
  if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit ||
      process.exitCode() != 0)
    return std::nullopt;
  return QString::fromLocal8Bit(process.readAllStandardOutput())
      .contains(QStringLiteral("Map State: IsViewable"));
}

}  // namespace

void SetOnRealDisplay(bool Value) { GOnRealDisplay = Value; }

bool OnRealDisplay() { return GOnRealDisplay; }

void RealDisplay::SetUp() {
  if (!OnRealDisplay())
    GTEST_SKIP() << "needs an X server with a window manager: run through scripts/with-xserver";
}

bool WaitUntil(const std::function<bool()>& Condition, int TimeoutMs) {
  QElapsedTimer clock;
  clock.start();
  while (!Condition()) {
    if (clock.elapsed() > TimeoutMs) return Condition();
    QApplication::processEvents(QEventLoop::AllEvents, 10);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  return true;
}

QString RunTool(const QString& Program, const QStringList& Arguments) {
  QProcess process;
  process.start(Program, Arguments);
  const bool finished = process.waitForFinished(10000);
  EXPECT_TRUE(finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
      << Program.toStdString() << " " << Arguments.join(u' ').toStdString() << ": "
      << process.readAllStandardError().toStdString();
  return QString::fromLocal8Bit(process.readAllStandardOutput());
}

bool WaitMapped(QWidget* Window, bool Visible) {
  const bool done = WaitUntil([&] {
    if (!Visible) return !Window->isVisible() && IsViewable(Window) == false;
    return Window->isVisible() && Window->windowHandle() && Window->windowHandle()->isExposed() &&
           IsViewable(Window) == true && FrameExtents(Window).size() == 4;
  });
  EXPECT_TRUE(done) << "the window manager did not " << (Visible ? "show" : "withdraw") << " the window";
  return done;
}

bool ShowFramed(QWidget* Window) {
  Window->show();
  if (!WaitMapped(Window)) return false;
  // Placed once the server keeps the client area where Qt has it.
  QPoint last(-1, -1);
  const bool settled = WaitUntil([&] {
    const QPoint now = XClientTopLeft(Window);
    const bool same = now == last && Window->geometry().topLeft() == now;
    last = now;
    return same;
  });
  EXPECT_TRUE(settled) << "the server has the client area at (" << last.x() << ", " << last.y()
                       << "), Qt at (" << Window->x() << ", " << Window->y() << ")";
  return settled;
}

bool DragTitleBar(QWidget* Window, const QPoint& Offset) {
  const QList<int> extents = FrameExtents(Window);
  if (extents.size() != 4 || extents[2] < 4) {
    ADD_FAILURE() << "the window has no title bar to drag";
    return false;
  }
  const QPoint frame = XFrameTopLeft(Window);
  const QPoint grip = XClientTopLeft(Window) + QPoint(Window->width() / 3, -extents[2] / 2);
  const QPoint to = grip + Offset;
  const auto xdotool = [](const QString& Action, const QPoint& At) {
    QStringList arguments;
    // A move to where the pointer already is never reports, and "--sync"
    // would wait for it until the tool is given up.
    if (QCursor::pos() != At)
      arguments << QStringLiteral("mousemove") << QStringLiteral("--sync") << QString::number(At.x())
                << QString::number(At.y());
    if (!Action.isEmpty()) arguments << Action << QStringLiteral("1");
    if (!arguments.isEmpty()) RunTool(QStringLiteral("xdotool"), arguments);
  };
  xdotool(QStringLiteral("mousedown"), grip);
  // The window manager takes the pointer some time after the press and
  // ignores motion until then: the pointer keeps moving until the frame
  // follows, then goes to its end point.
  int step = 0;
  const bool following = WaitUntil([&] {
    xdotool(QString(), to + QPoint(step++ % 2, 0));
    return XFrameTopLeft(Window) != frame;
  });
  xdotool(QStringLiteral("mouseup"), to);
  EXPECT_TRUE(following) << "the window manager did not start moving the window";
  const bool moved = WaitUntil([&] {
    return XFrameTopLeft(Window) == frame + Offset && Window->geometry().topLeft() == XClientTopLeft(Window);
  });
  EXPECT_TRUE(moved) << "the window manager did not move the window from (" << frame.x() << ", " << frame.y()
                     << ") by (" << Offset.x() << ", " << Offset.y() << "): it is at ("
                     << XFrameTopLeft(Window).x() << ", " << XFrameTopLeft(Window).y() << ")";
  return moved;
}

QPoint XClientTopLeft(QWidget* Window) {
  const QString report = RunTool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), WindowId(Window)});
  return QPoint(XwininfoValue(report, QStringLiteral("Absolute upper-left X")),
                XwininfoValue(report, QStringLiteral("Absolute upper-left Y")));
}

QPoint XFrameTopLeft(QWidget* Window) {
  const QList<int> extents = FrameExtents(Window);
  if (extents.size() != 4) return XClientTopLeft(Window);
  return XClientTopLeft(Window) - QPoint(extents[0], extents[2]);
}

QRect XFrameRect(QWidget* Window) {
  const QList<int> extents = FrameExtents(Window);
  const QRect client(XClientTopLeft(Window), Window->size());
  if (extents.size() != 4) return client;
  return client.adjusted(-extents[0], -extents[2], extents[1], extents[3]);
}

QStringList XNetWmState(QWidget* Window) {
  const QString answer = RunTool(QStringLiteral("xprop"),
                                 {QStringLiteral("-id"), WindowId(Window), QStringLiteral("_NET_WM_STATE")});
  const qsizetype equals = answer.indexOf(u'=');
  if (equals < 0) return {};
  QStringList names = answer.mid(equals + 1).split(u',', Qt::SkipEmptyParts);
  for (QString& name : names) name = name.trimmed();
  return names;
}

QString XVisibleName(QWidget* Window) {
  const QString answer = RunTool(QStringLiteral("xprop"), {QStringLiteral("-id"), WindowId(Window),
                                                           QStringLiteral("_NET_WM_VISIBLE_NAME")});
  const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("= \"(.*)\"")).match(answer);
  return match.hasMatch() ? match.captured(1) : QString();
}

QString XWmState(QWidget* Window) {
  const QString answer =
      RunTool(QStringLiteral("xprop"), {QStringLiteral("-id"), WindowId(Window), QStringLiteral("WM_STATE")});
  const QRegularExpressionMatch match =
      QRegularExpression(QStringLiteral("window state: (\\w+)")).match(answer);
  return match.hasMatch() ? match.captured(1) : QStringLiteral("Withdrawn");
}

namespace {

// Field Index (1 functions, 2 decorations) of Window's Motif hints when the
// hints' flags say it counts (flag 1 functions, 2 decorations), else -1.
int XMotifField(QWidget* Window, int Index) {
  const QString answer = RunTool(
      QStringLiteral("xprop"), {QStringLiteral("-id"), WindowId(Window), QStringLiteral("_MOTIF_WM_HINTS")});
  const QRegularExpressionMatch match =
      QRegularExpression(QStringLiteral("=\\s*(0x[0-9a-f]+),\\s*(0x[0-9a-f]+),\\s*(0x[0-9a-f]+)"))
          .match(answer);
  if (!match.hasMatch() || !(match.captured(1).toInt(nullptr, 16) & Index)) return -1;
  return match.captured(1 + Index).toInt(nullptr, 16);
}

}  // namespace

int XMotifDecorations(QWidget* Window) { return XMotifField(Window, 2); }

int XMotifFunctions(QWidget* Window) { return XMotifField(Window, 1); }

QStringList XAllowedActions(QWidget* Window) {
  const QString answer = RunTool(QStringLiteral("xprop"), {QStringLiteral("-id"), WindowId(Window),
                                                           QStringLiteral("_NET_WM_ALLOWED_ACTIONS")});
  QStringList actions;
  const QRegularExpression name(QStringLiteral("_NET_WM_ACTION_(\\w+)"));
  for (auto it = name.globalMatch(answer); it.hasNext();) actions << it.next().captured(1);
  return actions;
}

QStringList XStackingOrder() {
  const QString answer = RunTool(QStringLiteral("xprop"),
                                 {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
  QStringList ids;
  for (const QString& part : answer.mid(answer.indexOf(u'#') + 1).split(u',', Qt::SkipEmptyParts))
    ids << QString::number(part.trimmed().toULongLong(nullptr, 16));
  return ids;
}

bool XAbove(QWidget* Upper, QWidget* Lower) {
  const QStringList order = XStackingOrder();
  const qsizetype upper = order.indexOf(WindowId(Upper));
  const qsizetype lower = order.indexOf(WindowId(Lower));
  return upper >= 0 && lower >= 0 && upper > lower;
}

void MovePointer(const QPoint& Global) {
  // Already there: "--sync" would wait for a move that never comes.
  if (QCursor::pos() == Global) return;
  RunTool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--sync"),
                                      QString::number(Global.x()), QString::number(Global.y())});
}

void Activate(QWidget* Window) {
  RunTool(QStringLiteral("xdotool"),
          {QStringLiteral("windowactivate"), QStringLiteral("--sync"), WindowId(Window)});
  WaitUntil([&] { return Window->isActiveWindow(); });
}

namespace {

std::string PrintRect(const QRect& Rect) {
  return QStringLiteral("%1,%2 %3x%4")
      .arg(Rect.x())
      .arg(Rect.y())
      .arg(Rect.width())
      .arg(Rect.height())
      .toStdString();
}

// Notes each drag event that reaches the watched widget. Qt answers the
// source right after the widget has handled the event, so once the event
// loop is back from it the answer is on its way.
class TDragArrival : public QObject {
 public:
  explicit TDragArrival(QWidget* Target) {
    if (Target) Target->installEventFilter(this);
  }
  bool Arrived = false;

 protected:
  bool eventFilter(QObject*, QEvent* Event) override {
    if (Event->type() == QEvent::DragEnter || Event->type() == QEvent::DragMove) Arrived = true;
    return false;
  }
};

}  // namespace

// Presses the real pointer at From, drags it to To and lets go once the
// source knows that the target takes the files: a release before the
// target's answer reached the source would cancel the drop. The drag runs an
// event loop of its own, so a timer inside it lets go. The copy cursor alone
// cannot tell: a window the pointer crossed on its way (the source's own
// window, when it takes drops too) may have shown it before the target
// answered, and under load the release then overtook the target's answer.
bool DragWithPointer(const QPoint& From, const QPoint& To, QWidget* Target) {
  const auto number = [](int Value) { return QString::number(Value); };
  const auto move = [&](const QPoint& At) {
    return QStringList{QStringLiteral("mousemove"), QStringLiteral("--sync"), number(At.x()), number(At.y())};
  };
  TDragArrival arrival(Target);
  QProcess gesture;
  gesture.start(QStringLiteral("xdotool"), move(From) +
                                               QStringList{QStringLiteral("mousedown"), QStringLiteral("1")} +
                                               move(From + QPoint(30, 0)) + move((From + To) / 2) + move(To));
  bool accepted = false, released = false, arrivedAtTick = false, dragging = false;
  int stirs = 0;
  QElapsedTimer clock;
  clock.start();
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    const bool moved = gesture.state() == QProcess::NotRunning;
    dragging = dragging || QGuiApplication::overrideCursor();
    if (Target) {
      // Seen on an earlier tick: the target's handler has run and its answer
      // left before this tick.
      accepted = accepted || (moved && arrivedAtTick);
      arrivedAtTick = moved && arrival.Arrived;
    } else {
      const QCursor* cursor = QGuiApplication::overrideCursor();
      accepted = accepted || (cursor && cursor->shape() == Qt::DragCopyCursor);
    }
    if (released || !moved) return;
    if (!accepted && clock.elapsed() < 5000) {
      // A drag that began only after the pointer had arrived (a slow start
      // under load) hears of no target until the pointer moves again; a hand
      // is never quite still, so it stirs by a pixel now and then.
      if (++stirs % 10 == 0)
        RunTool(QStringLiteral("xdotool"),
                {QStringLiteral("mousemove"), number(To.x() + (stirs / 10) % 2), number(To.y())});
      return;
    }
    released = true;
    RunTool(QStringLiteral("xdotool"), {QStringLiteral("mouseup"), QStringLiteral("1")});
  });
  watch.start(10);
  EXPECT_TRUE(WaitUntil([&] { return released; }, 10000)) << "the drag did not end";
  const QWidget* under = QApplication::widgetAt(To);
  EXPECT_TRUE(accepted) << "the target never accepted the drag; a drag "
                        << (dragging ? "ran" : "never started") << ", the pointer is at "
                        << QCursor::pos().x() << "," << QCursor::pos().y() << " over "
                        << (under ? under->window()->windowTitle().toStdString()
                                  : std::string("no window of ours"))
                        << (Target ? ", the target's frame " + PrintRect(XFrameRect(Target->window()))
                                   : std::string());
  return accepted;
}
