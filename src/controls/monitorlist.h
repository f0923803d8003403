#pragma once

#include <QRect>

// The monitors a window can be placed on, numbered as the platform lists
// them. Window bounds read it through this interface so that tests can give
// one or two monitors of their own.
class TMonitorList {
 public:
  virtual ~TMonitorList() = default;
  virtual int Count() const = 0;
  virtual int PrimaryIndex() const = 0;
  // The whole screen of monitor Index.
  virtual QRect Bounds(int Index) const = 0;
  // The part of the screen a window may use (without task bars and panels).
  virtual QRect WorkArea(int Index) const = 0;
};

// The screens of the running application, primary screen included.
class TScreenMonitorList : public TMonitorList {
 public:
  int Count() const override;
  int PrimaryIndex() const override;
  QRect Bounds(int Index) const override;
  QRect WorkArea(int Index) const override;
};

// The monitor that shares the most area with Rect or, when none does, the
// one closest to it; the primary monitor for an empty list entry or rect.
int NearestMonitor(const TMonitorList& Monitors, const QRect& Rect);
