#pragma once

#include <QWidget>
#include <functional>

class TListBoxExColor;
class TListViewRTTI;
class TSerifWatcherItem;
class TSerifWatcherList;

// The watcher page: the watchers' names above a property grid of the
// selected watcher's folder and delay. Every change in the grid writes
// "Watchers.ini" and is reported; the owner then stops the watchers, so a
// changed setting never runs unnoticed.
class TFrameSerifWatcherList : public QWidget {
  Q_OBJECT
 public:
  explicit TFrameSerifWatcherList(QWidget* AOwner = nullptr);
  ~TFrameSerifWatcherList() override;

  // Lists Watchers (not owned) and shows the first one.
  void ShowList(TSerifWatcherList* Wachers);
  // Shows watcher Index of the list in the grid.
  void ShowWatcher(int Index);
  TSerifWatcherItem* ShownWatcher() const { return FShown; }

  TListBoxExColor* ListBox() const { return FListBox; }
  TListViewRTTI* Grid() const { return FGrid; }

  std::function<void(QObject* Sender)> OnChange;

 private:
  void GridChange();

  QWidget* FPanelList;
  QWidget* FPanelInfo;
  TListBoxExColor* FListBox;
  TListViewRTTI* FGrid;
  TSerifWatcherList* FWatchers = nullptr;
  TSerifWatcherItem* FShown = nullptr;
};
