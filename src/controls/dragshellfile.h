#pragma once

#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <memory>

class QMimeData;
class QMouseEvent;
class QWidget;

// Turns a press-and-move of the left button on a control into a drag of
// files out of the program (onto the editor's timeline or a file manager),
// offering only the copy action. The owner is asked for its files at every
// press, whether a drag follows or not. User-interface thread only.
class TDragAgent : public QObject {
  Q_OBJECT
 public:
  // Starts the drag with Data and returns the action the drop reported
  // (Qt::IgnoreAction when the user cancelled). Replaced by tests: a real
  // drag needs a window system.
  using TDragExecutor = std::function<Qt::DropAction(QWidget* Source, std::unique_ptr<QMimeData> Data)>;

  explicit TDragAgent(QObject* AOwner = nullptr);
  ~TDragAgent() override;

  // Watches Control's mouse; a control attached before is detached first.
  // The control's own mouse handling still runs.
  void Attach(QWidget* Control);
  void Detach();
  // Ends the current press and blocks new presses and drags for 1000 ms.
  void CtrlDragCancel(QObject* Sender = nullptr);

  QWidget* Target() const { return FTarget; }
  bool IsDragging() const { return FIsDragging; }
  bool IsMouseDown() const { return FMouseDown; }
  bool IsDragBlocked() const { return FMouseDBClicked; }
  // The files the next drag hands over.
  QList<QUrl> DataObject() const { return FDataObject; }

  void SetDragExecutor(TDragExecutor Executor);

  // Every accepted left-button press, in the event widget's coordinates.
  std::function<void(QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)>
      OnDragTarget;
  // A press ended: released over the control, dropped, or CtrlDragCancel.
  std::function<void(QObject* Sender)> OnDragCancel;
  // Every move at least kDragThreshold pixels away from the press.
  std::function<void(QObject* Sender)> OnDragging;

  static constexpr int kDragThreshold = 16;
  static constexpr int kBlockMs = 1000;

 protected:
  // Makes FDataObject from what RequestFiles collected; Clear forgets that first.
  virtual void BuildDataObject(bool Clear) = 0;
  // Asks the owner which files a drag from this press would carry.
  virtual void RequestFiles() = 0;

  bool eventFilter(QObject* Watched, QEvent* Event) override;

  QList<QUrl> FDataObject;

 private:
  void MouseDown(QMouseEvent* Event);
  // True when a drag ran (the move is then consumed).
  bool MouseMove(QMouseEvent* Event);
  void MouseUp(QMouseEvent* Event);
  void FireDragCancel();

  QTimer FTimer;
  QPoint FDragStartPos;
  bool FIsDragging = false;
  bool FMouseDown = false;
  bool FMouseDBClicked = false;
  bool FForwardingPress = false;
  QPointer<QWidget> FTarget;
  QPointer<QWidget> FEventWidget;
  TDragExecutor FExecutor;
};

// The drag source of the tools: the owner answers OnDragRequest with the full
// paths of the files to drag (all in one folder; the tools give one path).
class TDragShellFile : public TDragAgent {
  Q_OBJECT
 public:
  explicit TDragShellFile(QObject* AOwner = nullptr);

  QString DragFolder() const { return FDragFolder; }
  QStringList DragFiles() const { return FDragFiles; }

  // Receives an empty list; the owner appends the full path of each file.
  std::function<void(QObject* Sender, QStringList& FileNames)> OnDragRequest;

 protected:
  void RequestFiles() override;
  // No names, or a name that is not an existing file: nothing is offered and
  // no drag starts (a shell drag of a missing file would fail at the target).
  void BuildDataObject(bool Clear) override;
  virtual void DoDragRequestFiles(QStringList& FileNames);

 private:
  QString FDragFolder;
  QStringList FDragFiles;
};
