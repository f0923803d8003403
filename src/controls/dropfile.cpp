/*
 * Lets widgets take dropped local files through event filters, without subclassing them. TDropFile
 * owns one TDropTargetInfo for each attached control; creating the entry switches drops on, and
 * destroying it puts the earlier settings back. Drags without a local file are left to the widget,
 * and a drop hands its list of files to the callback.
 */
#include "controls/dropfile.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include "controls/eventwidget.h"
#include "controls/guardedcall.h"

namespace {

// The local files a drag carries, in the source's order; other URLs (web
// links, virtual items) are not files the tools can use.
QStringList LocalFiles(const QMimeData* Data) {
  QStringList files;
  if (!Data || !Data->hasUrls()) return files;
  for (const QUrl& url : Data->urls())
    if (url.isLocalFile()) files.append(url.toLocalFile());
  return files;
}

}  // namespace

TDropTargetInfo::TDropTargetInfo(QWidget* AControl, TDropFileEvent ACallback)
    : FControl(AControl), FEventWidget(EventWidgetOf(AControl)), FCallback(std::move(ACallback)) {
  // A scroll area's viewport may take the drag itself, so both are watched.
  FControlAcceptedDrops = FControl->acceptDrops();
  FEventWidgetAcceptedDrops = FEventWidget->acceptDrops();
  FControl->installEventFilter(this);
  FControl->setAcceptDrops(true);
  // When both pointers name the same widget, one filter is enough; the destructor makes the same
  // distinction.
  if (FEventWidget != FControl) {
    FEventWidget->installEventFilter(this);
    FEventWidget->setAcceptDrops(true);
  }
}

TDropTargetInfo::~TDropTargetInfo() {
  if (FEventWidget && FEventWidget != FControl) {
    FEventWidget->removeEventFilter(this);
    FEventWidget->setAcceptDrops(FEventWidgetAcceptedDrops);
  }
  if (FControl) {
    FControl->removeEventFilter(this);
    FControl->setAcceptDrops(FControlAcceptedDrops);
  }
}

bool TDropTargetInfo::eventFilter(QObject* Watched, QEvent* Event) {
  switch (Event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      auto* drag = static_cast<QDragMoveEvent*>(Event);
      // Returning false leaves the event to the widget, so its own handling of other drags, such
      // as plain text, still works.
      if (LocalFiles(drag->mimeData()).isEmpty()) return false;
      drag->setDropAction(Qt::CopyAction);
      drag->accept();
      return true;
    }
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(Event);
      const QStringList files = LocalFiles(drop->mimeData());
      if (files.isEmpty()) return false;
      // Copy is set whatever the source proposed: after a move the source might delete its
      // originals.
      drop->setDropAction(Qt::CopyAction);
      drop->accept();
      if (FCallback) {
        QWidget* control = FControl;
        RunGuarded(QStringLiteral("DropFiles"), [&] { FCallback(nullptr, control, files); });
      }
      return true;
    }
    default:
      return false;
  }
}

TDropFile::~TDropFile() { FTargets.clear(); }

void TDropFile::Attach(QWidget* Control) {
  // A second entry for the same control would record drops as already accepted, and removing it
  // last would leave them switched on.
  if (!Control || IsAttached(Control)) return;
  FTargets.push_back(std::make_unique<TDropTargetInfo>(Control, OnDropReceived));
}

void TDropFile::Detach(QWidget* Control) {
  for (auto it = FTargets.begin(); it != FTargets.end(); ++it) {
    if ((*it)->Control() == Control) {
      // The erase invalidates the iterator, so the loop must end here. Attach admits a control
      // only once, so no other entry is left to find.
      FTargets.erase(it);
      return;
    }
  }
}

bool TDropFile::IsAttached(QWidget* Control) const {
  for (const auto& info : FTargets)
    if (Control && info->Control() == Control) return true;
  return false;
}
