#pragma once

#include "persistence/rttipersistent.h"

class QWidget;
class TMonitorList;

// Where a tool window was: the monitor's number and the top-left corner of
// the window's client area (inside the frame) measured from that monitor's
// work area; saved and restored as the same corner, so a window reopens where
// it was under any window manager. The tool bar keeps only this; the other
// windows keep TRTTIFormBounds. A window calls LoadFromFile when shown
// (InitializeFromForm when there is no file) and SelfToForm, and FormToSelf
// and SaveToFile when it closes.
class TRTTIFormPosition : public TRTTIPersistentIni {
  Q_OBJECT
  Q_PROPERTY(int Monitor READ Monitor WRITE SetMonitor)
  Q_PROPERTY(int Left READ Left WRITE SetLeft)
  Q_PROPERTY(int Top READ Top WRITE SetTop)
  RTTI_FIELD(int, Monitor, 0)
  RTTI_FIELD(int, Left, 0)
  RTTI_FIELD(int, Top, 0)
 public:
  using TRTTIPersistentIni::TRTTIPersistentIni;

  // The monitors to place windows on; nullptr (the default) means the
  // application's screens. The list is not owned and must outlive this object.
  void SetMonitorList(const TMonitorList* Monitors) { FMonitors = Monitors; }

  // As for every stored object, except that a file that cannot be read is
  // written anew at the next save: it holds nothing the user typed, and the
  // save runs as the window closes.
  bool LoadFromFile() override;

  // Centres Form on the primary screen by its current size (Monitor is kept).
  virtual void InitializeFromForm(const QWidget* Form);
  // Records the monitor nearest to Form and the normal top-left corner of its
  // client area, also while it is maximised or minimised.
  virtual void FormToSelf(const QWidget* Form);
  // Puts Form's client area at the stored place when that point lies on a
  // monitor's work area; otherwise centres it on the primary monitor's work
  // area.
  virtual void SelfToForm(QWidget* Form);

 private:
  const TMonitorList* FMonitors = nullptr;
};

// A tool window's position, size and state (0 normal, 1 minimised,
// 2 maximised). Its keys come first in the file: WindowState, Width, Height,
// then Monitor, Left, Top. Tools derive from it to keep view settings beside.
class TRTTIFormBounds : public TRTTIFormPosition {
  Q_OBJECT
  Q_PROPERTY(int WindowState READ WindowState WRITE SetWindowState)
  Q_PROPERTY(int Width READ Width WRITE SetWidth)
  Q_PROPERTY(int Height READ Height WRITE SetHeight)
  RTTI_FIELD(int, WindowState, 0)
  RTTI_FIELD(int, Width, 0)
  RTTI_FIELD(int, Height, 0)
 public:
  using TRTTIFormPosition::TRTTIFormPosition;

  // Also takes Form's size.
  void InitializeFromForm(const QWidget* Form) override;
  // Also records the state and the normal size.
  void FormToSelf(const QWidget* Form) override;
  // Restores the normal bounds first (a size below 100 becomes 320 by 200),
  // then the state, so a window closed maximised reopens maximised over the
  // normal bounds it had.
  void SelfToForm(QWidget* Form) override;
};
