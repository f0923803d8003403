#pragma once

#include <QWidget>
#include <functional>

class TListViewRTTI;
class TRTTIPersistentIni;

// A panel holding one property grid, as high as the grid's rows. The tool
// declares the rows on ListView(), shows its settings object and saves it
// when OnChange reports an edit.
class TConfigPanel : public QWidget {
  Q_OBJECT
 public:
  explicit TConfigPanel(QWidget* AOwner = nullptr);

  TListViewRTTI* ListView() const { return FListView; }
  TRTTIPersistentIni* Config() const { return FConfig; }
  // Shows Config (not owned) and fits the panel to its rows.
  void ShowConfig(TRTTIPersistentIni* Config);
  // Shows the object's current values again.
  void View();

  std::function<void(QObject* Sender)> OnChange;

 private:
  TListViewRTTI* FListView;
  TRTTIPersistentIni* FConfig = nullptr;
};
