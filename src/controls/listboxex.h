#pragma once

#include <QListWidget>
#include <QTimer>
#include <functional>

#include "controls/listboxdelegate.h"
#include "controls/popupmenuslot.h"

class QLineEdit;

// The older editable list box: a double click asks the owner for the text to
// edit, Enter reports it back, Esc, a click on the list or leaving the edit
// box cancel. Clicks arriving within 10 ms of one another count once.
class TListBoxEx : public QListWidget, public TOwnerDrawList {
  Q_OBJECT
 public:
  explicit TListBoxEx(QWidget* AOwner = nullptr);
  ~TListBoxEx() override;

  // Opens the edit box over the selected row (nothing without one); an edit
  // already open is accepted first.
  void EditStart();
  bool IsEditing() const { return FEditOpen; }
  QLineEdit* EditBox() const { return FEdit; }
  // The row of the last double click.
  int ClickIndex() const { return FClickIndex; }

  // No editing starts, and keys no longer end an open edit.
  bool EditDisabled() const { return FEditDisabled; }
  void SetEditDisabled(bool Value) { FEditDisabled = Value; }

  QMenu* PopupMenu() const { return FPopup.Menu(); }
  void SetPopupMenu(QMenu* Menu) { FPopup.SetMenu(Menu); }

  std::function<void(QObject* Sender, QString& EditStr)> OnEditStart;
  std::function<void(QObject* Sender, const QString& EditStr)> OnEditOk;
  std::function<void(QObject* Sender)> OnEditNg;
  std::function<void(QObject* Sender)> OnListClick;

  void DrawListItem(QPainter& Painter, int Index, const QRect& Rect, TOwnerDrawState State) override;
  int ListItemHeight() const override { return kRowHeight; }

  static constexpr int kRowHeight = 24;
  static constexpr int kClickGuardMs = 10;

 protected:
  virtual void DoEditStart(QString& EditStr);
  virtual void DoEditOk(const QString& EditStr);
  virtual void DoEditNg();
  virtual void DoListClick();
  virtual void DrawItem(QPainter& Painter, int Index, const QRect& Rect, TOwnerDrawState State);

  void Accept();
  void Cancel();
  // A click on the list: swallowed while the guard is set.
  void GuardedClick();

  bool eventFilter(QObject* Watched, QEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseDoubleClickEvent(QMouseEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
  void contextMenuEvent(QContextMenuEvent* Event) override;

 private:
  void CloseEditBox();

  QTimer FTimer;
  bool FEnabled = false;
  QLineEdit* FEdit;
  bool FEditOpen = false;
  int FClickIndex = -1;
  bool FEditDisabled = false;
  TPopupMenuSlot FPopup;
};

// The striped variant, text on a transparent background.
class TListBoxExColor : public TListBoxEx {
  Q_OBJECT
 public:
  using TListBoxEx::TListBoxEx;

 protected:
  void DrawItem(QPainter& Painter, int Index, const QRect& Rect, TOwnerDrawState State) override;
};
