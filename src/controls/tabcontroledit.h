#pragma once

#include <QTabBar>
#include <functional>

#include "controls/popupmenuslot.h"

class QLineEdit;

// A strip of tabs drawn as striped buttons. A double click renames the
// selected tab in place (Enter applies; leaving the box, a change of tab, a
// resize, a scroll or a removed tab cancel); the mouse wheel steps between
// tabs. The dialogue tool's scene tabs.
class TTabControlEdit : public QTabBar {
  Q_OBJECT
 public:
  explicit TTabControlEdit(QWidget* AOwner = nullptr);
  ~TTabControlEdit() override;

  // Opens the edit box over the selected tab; nothing without one.
  void EditStart();
  bool Editing() const { return FEditing; }
  QLineEdit* EditBox() const { return FEdit; }

  QMenu* PopupMenu() const { return FPopup.Menu(); }
  void SetPopupMenu(QMenu* Menu) { FPopup.SetMenu(Menu); }

  std::function<void(QObject* Sender, QString& EditStr)> OnEditStart;
  std::function<void(QObject* Sender, const QString& EditStr)> OnEditOk;
  std::function<void(QObject* Sender)> OnEditNg;
  // The selected tab changed (by any means).
  std::function<void(QObject* Sender)> OnTabClick;
  // The wheel moved to another tab.
  std::function<void(QObject* Sender)> OnTabSelect;
  std::function<void(QObject* Sender)> OnDblClick;

  // One notch of a mouse wheel.
  static constexpr int kWheelStep = 120;

 protected:
  virtual void DoEditStart(QString& EditStr);
  virtual void DoEditOk(const QString& EditStr);
  virtual void DoEditNg();
  virtual void DoTabClick();
  virtual void DoTabSelect();

  void Accept();
  // Hides the box and reports a cancel, also when no edit was open.
  void Cancel();

  void paintEvent(QPaintEvent* Event) override;
  void mouseDoubleClickEvent(QMouseEvent* Event) override;
  void wheelEvent(QWheelEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  void tabRemoved(int Index) override;
  void contextMenuEvent(QContextMenuEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  QLineEdit* FEdit;
  bool FEditing = false;
  int FWheelRest = 0;
  TPopupMenuSlot FPopup;
};

// The five corners of a tab whose top corners are cut by 2 pixels.
QPolygon TabOutline(const QRect& R);
