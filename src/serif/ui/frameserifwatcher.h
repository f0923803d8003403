#pragma once

#include <QTimer>
#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;
class QToolButton;
class TSerifWatcherList;

// The watch status bar at the top of the dialogue window: what the watchers
// do and the button that cycles the watch state (0 waiting, 1 watching,
// 2 inflow: each import goes to the editor at once; 2 exists only inside the
// editor). The owner starts and stops the watchers on OnChange and then
// calls ShowStatus. The status says "監視中" or "流入中" only while a watcher
// really watches: ShowStatus drops the state to 0 (reporting it) otherwise,
// so a stopped watcher list is never shown as watching. While it watches,
// the bar looks at the watched folder every second and says when it is gone
// (the watch takes it up again when it is made again). The bar keeps one
// height whatever it says, so the page below never moves: a watch text too
// long for its row ends in "…" and its hint holds it whole.
class TFrameSerifWatcher : public QWidget {
  Q_OBJECT
 public:
  explicit TFrameSerifWatcher(QWidget* AOwner = nullptr);
  ~TFrameSerifWatcher() override;

  // Shows the state of Watchers (not owned; null when no project is open).
  void ShowStatus(TSerifWatcherList* Watchers);
  void ShowWatch(const QString& Text);
  // The whole watch text, as it was given (the label may show it cut).
  QString WatchText() const { return FWatchText; }
  void btnStartStopClick();

  int WatchState() const { return FWatchState; }
  void SetInEditor(bool Value) { FInEditor = Value; }
  bool InEditor() const { return FInEditor; }

  QPushButton* btnStartStop() const { return FbtnStartStop; }
  QLabel* LabelStatus() const { return FLabelStatus; }
  QLabel* LabelWatch() const { return FLabelWatch; }
  QToolButton* btnDismiss() const { return FbtnDismiss; }
  QTimer& FolderCheck() { return FFolderCheck; }

  // The new state after a click, or 0 when ShowStatus found nothing watching.
  std::function<void(QObject* Sender, int State)> OnChange;
  // The user closed the watch text's problems (its "×").
  std::function<void(QObject* Sender)> OnDismiss;

 protected:
  void resizeEvent(QResizeEvent* Event) override;

 private:
  void SetStatus(const QString& Text, const QColor& Color, bool Bold);
  void RaiseChange();
  void FitWatchText();

  QPushButton* FbtnStartStop;
  QLabel* FLabelStatus;
  QLabel* FLabelWatch;
  QToolButton* FbtnDismiss;
  QTimer FFolderCheck;
  QString FWatchText;
  int FWatchState = 0;
  bool FInEditor = false;
  TSerifWatcherList* FWatchers = nullptr;
};
