#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

#include "controls/listviewrtti.h"

class TSerifConfigItem;

// The settings page ("設定"): the open project's settings in the property
// grid. The settings are the window's (not owned). User-interface thread only.
class TFrameSerifConfig : public QWidget {
  Q_OBJECT
 public:
  explicit TFrameSerifConfig(QWidget* AOwner = nullptr);
  ~TFrameSerifConfig() override;

  // Declares the three rows and shows Config (null: an empty grid).
  void ShowItem(TSerifConfigItem* Config);

  TListViewRTTI* Grid() const { return FGrid; }

  // After every grid change: OnEnterPosChange first when the line-break row
  // is the current one, then OnChange.
  std::function<void(QObject* Sender)> OnChange;
  std::function<void(QObject* Sender)> OnEnterPosChange;

  static constexpr int kEnterPosRow = 2;

 private:
  QPointer<TListViewRTTI> FGrid;
};
