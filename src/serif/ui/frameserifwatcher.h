#pragma once

#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;
class TSerifWatcherList;

// The watch status bar at the top of the dialogue window: what the watchers
// do and the button that cycles the watch state (0 waiting, 1 watching,
// 2 inflow: each import goes to the editor at once; 2 exists only inside the
// editor). The owner starts and stops the watchers on OnChange and then
// calls ShowStatus. The status says "監視中" or "流入中" only while a watcher
// really watches: ShowStatus drops the state to 0 (reporting it) otherwise,
// so a stopped watcher list is never shown as watching.
class TFrameSerifWatcher : public QWidget {
  Q_OBJECT
 public:
  explicit TFrameSerifWatcher(QWidget* AOwner = nullptr);
  ~TFrameSerifWatcher() override;

  // Shows the state of Watchers (not owned; null when no project is open).
  void ShowStatus(TSerifWatcherList* Watchers);
  void ShowWatch(const QString& Text);
  void btnStartStopClick();

  int WatchState() const { return FWatchState; }
  void SetInEditor(bool Value) { FInEditor = Value; }
  bool InEditor() const { return FInEditor; }

  QPushButton* btnStartStop() const { return FbtnStartStop; }
  QLabel* LabelStatus() const { return FLabelStatus; }
  QLabel* LabelWatch() const { return FLabelWatch; }

  // The new state after a click, or 0 when ShowStatus found nothing watching.
  std::function<void(QObject* Sender, int State)> OnChange;

 private:
  void SetStatus(const QString& Text, const QColor& Color, bool Bold);
  void RaiseChange();

  QPushButton* FbtnStartStop;
  QLabel* FLabelStatus;
  QLabel* FLabelWatch;
  int FWatchState = 0;
  bool FInEditor = false;
  TSerifWatcherList* FWatchers = nullptr;
};
