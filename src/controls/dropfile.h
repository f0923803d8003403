#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QWidget;

// Files dropped on a control: Sender is null, Control the control that took
// the drop, FileNames the full local paths in the order the source gave them.
using TDropFileEvent = std::function<void(QObject* Sender, QWidget* Control, const QStringList& FileNames)>;

// One attached control: its drop acceptance from before attaching and the
// handler that was current when it was attached.
class TDropTargetInfo : public QObject {
  Q_OBJECT
 public:
  TDropTargetInfo(QWidget* AControl, TDropFileEvent ACallback);
  ~TDropTargetInfo() override;

  QWidget* Control() const { return FControl; }

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  QPointer<QWidget> FControl;
  QPointer<QWidget> FEventWidget;
  bool FControlAcceptedDrops = false;
  bool FEventWidgetAcceptedDrops = false;
  TDropFileEvent FCallback;
};

// Lets any number of controls accept files dragged from a file manager and
// reports them to one handler. Assign OnDropReceived before Attach: each
// control keeps the handler it was attached with. User-interface thread only.
class TDropFile {
 public:
  TDropFile() = default;
  ~TDropFile();
  TDropFile(const TDropFile&) = delete;
  TDropFile& operator=(const TDropFile&) = delete;

  // A control already attached is left alone.
  void Attach(QWidget* Control);
  // Gives the control back its own drop handling; nothing when not attached.
  void Detach(QWidget* Control);
  bool IsAttached(QWidget* Control) const;

  TDropFileEvent OnDropReceived;

 private:
  std::vector<std::unique_ptr<TDropTargetInfo>> FTargets;
};
