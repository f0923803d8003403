#include "controls/dragshellfile.h"

#include <QCoreApplication>
#include <QDrag>
#include <QFileInfo>
#include <QMimeData>
#include <QMouseEvent>
#include <QWidget>

#include "controls/eventwidget.h"
#include "controls/guardedcall.h"
#include "persistence/debugoutput.h"

namespace {

// The drag object is Qt's to free once exec() returns: on X11 another program
// fetches the dropped files from it after the drop, so freeing it here would
// hand that program an empty file list.
Qt::DropAction ExecShellDrag(QWidget* Source, std::unique_ptr<QMimeData> Data) {
  auto* drag = new QDrag(Source);
  drag->setMimeData(Data.release());
  return drag->exec(Qt::CopyAction, Qt::CopyAction);
}

}  // namespace

TDragAgent::TDragAgent(QObject* AOwner) : QObject(AOwner), FExecutor(&ExecShellDrag) {
  FTimer.setInterval(kBlockMs);
  connect(&FTimer, &QTimer::timeout, this, [this] {
    FTimer.stop();
    FMouseDBClicked = false;
  });
}

TDragAgent::~TDragAgent() { Detach(); }

void TDragAgent::Attach(QWidget* Control) {
  Detach();
  if (!Control) return;
  FTarget = Control;
  FEventWidget = EventWidgetOf(Control);
  FEventWidget->installEventFilter(this);
}

void TDragAgent::Detach() {
  if (FEventWidget) FEventWidget->removeEventFilter(this);
  FEventWidget = nullptr;
  FTarget = nullptr;
}

void TDragAgent::CtrlDragCancel(QObject*) {
  FMouseDBClicked = true;
  FTimer.start();
  BuildDataObject(true);
  FireDragCancel();
}

void TDragAgent::SetDragExecutor(TDragExecutor Executor) {
  FExecutor = Executor ? std::move(Executor) : TDragExecutor(&ExecShellDrag);
}

void TDragAgent::FireDragCancel() {
  if (OnDragCancel) OnDragCancel(this);
}

bool TDragAgent::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched != FEventWidget.data() || FForwardingPress) return false;
  bool consumed = false;
  switch (Event->type()) {
    case QEvent::MouseButtonPress: {
      auto* mouse = static_cast<QMouseEvent*>(Event);
      if (mouse->button() != Qt::LeftButton || FMouseDBClicked || FIsDragging) return false;
      // The control handles the press first (a list selects the row under
      // the pointer), so the owner is asked for the files of what the user
      // just pressed on.
      FForwardingPress = true;
      QCoreApplication::sendEvent(Watched, Event);
      FForwardingPress = false;
      RunGuarded(QStringLiteral("DragMouseDown"), [&] { MouseDown(mouse); });
      return true;
    }
    case QEvent::MouseMove:
      RunGuarded(QStringLiteral("DragMouseMove"),
                 [&] { consumed = MouseMove(static_cast<QMouseEvent*>(Event)); });
      return consumed;
    case QEvent::MouseButtonRelease:
      RunGuarded(QStringLiteral("DragMouseUp"), [&] { MouseUp(static_cast<QMouseEvent*>(Event)); });
      return false;
    default:
      return false;
  }
}

void TDragAgent::MouseDown(QMouseEvent* Event) {
  FMouseDown = true;
  RequestFiles();
  const QPoint pos = Event->position().toPoint();
  if (OnDragTarget) OnDragTarget(this, Event->button(), Event->modifiers(), pos.x(), pos.y());
  FDragStartPos = pos;
}

bool TDragAgent::MouseMove(QMouseEvent* Event) {
  if (!FMouseDown) return false;
  const QPoint pos = Event->position().toPoint();
  if (qAbs(pos.x() - FDragStartPos.x()) < kDragThreshold &&
      qAbs(pos.y() - FDragStartPos.y()) < kDragThreshold)
    return false;
  if (OnDragging) OnDragging(this);
  if (FIsDragging || FMouseDBClicked) return false;
  BuildDataObject(false);
  if (FDataObject.isEmpty()) return false;
  FIsDragging = true;
  auto data = std::make_unique<QMimeData>();
  data->setUrls(FDataObject);
  Qt::DropAction result = Qt::IgnoreAction;
  // The flags are reset however the drag ends: the release that ends a drag
  // never reaches the control, and a press left "down" would block every
  // later drag.
  struct TResetFlags {
    TDragAgent* Self;
    ~TResetFlags() {
      Self->FMouseDown = false;
      Self->FIsDragging = false;
    }
  } reset{this};
  result = FExecutor(FTarget ? FTarget.data() : nullptr, std::move(data));
  if (result != Qt::IgnoreAction) FireDragCancel();
  return true;
}

void TDragAgent::MouseUp(QMouseEvent* Event) {
  if (Event->button() != Qt::LeftButton || !FMouseDown) return;
  FMouseDown = false;
  FIsDragging = false;
  FireDragCancel();
}

TDragShellFile::TDragShellFile(QObject* AOwner) : TDragAgent(AOwner) {}

void TDragShellFile::DoDragRequestFiles(QStringList& FileNames) {
  if (OnDragRequest) OnDragRequest(this, FileNames);
}

void TDragShellFile::RequestFiles() {
  QStringList names;
  DoDragRequestFiles(names);
  FDragFiles.clear();
  FDragFolder.clear();
  if (names.isEmpty()) return;
  const QString& first = names.front();
  FDragFolder = first.left(first.lastIndexOf(u'/') + 1);
  for (const QString& name : names) FDragFiles.append(name.mid(name.lastIndexOf(u'/') + 1));
}

void TDragShellFile::BuildDataObject(bool Clear) {
  if (Clear) FDragFiles.clear();
  FDataObject.clear();
  QList<QUrl> urls;
  for (const QString& name : std::as_const(FDragFiles)) {
    if (name.isEmpty()) continue;
    // Every name is looked up in the first file's folder, as one shell
    // folder object hands out the data of its own children only.
    const QString path = FDragFolder + name;
    if (!QFileInfo(path).isFile()) {
      OutputDebugText(QStringLiteral("DragShellFile: no such file: ") + path);
      return;
    }
    urls.append(QUrl::fromLocalFile(path));
  }
  FDataObject = urls;
}
