#pragma once

#include <QComboBox>
#include <QStyledItemDelegate>
#include <functional>

#include "controls/listvieweditplugin.h"

class QLineEdit;

// The plain text editor (ids 0 and 2): a one-line edit box over the cell.
// Enter accepts, Esc and leaving the box cancel.
class TListViewEditPluginEdit : public TListViewEditPlugin {
  Q_OBJECT
 public:
  void BeginEdit(QWidget* Parent, QWidget*& Component, const QRect& Rect, TListViewRowItem& Row) override;
  QLineEdit* Edit() const;

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;
};

// Id 1: draws the value and never edits.
class TListViewEditPluginReadOnly : public TListViewEditPlugin {
  Q_OBJECT
 public:
  void BeginEdit(QWidget*, QWidget*& Component, const QRect&, TListViewRowItem&) override {
    Component = nullptr;
  }
};

// Paints a drop-down entry: the owner decides how, the height is fixed.
class TComboItemDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  using TPaint =
      std::function<void(QPainter& Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index)>;
  explicit TComboItemDelegate(QObject* Parent) : QStyledItemDelegate(Parent) {}

  void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;
  QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;

  int ItemHeight = 0;
  TPaint Paint;
};

// A drop-down list whose entries are as high as the row it edits.
class TListViewEditPluginComboBoxHeight : public QComboBox {
  Q_OBJECT
 public:
  explicit TListViewEditPluginComboBoxHeight(QWidget* Parent = nullptr);
  void SetItemHeight(int Height);
  TComboItemDelegate* ItemDelegate() const { return FDelegate; }

 private:
  TComboItemDelegate* FDelegate;
};

// Base of the choice editors (ids 3 to 7): shows the drop-down over the cell,
// opened, and hands a picked entry to Picked; leaving it cancels.
class TListViewEditPluginCustomComboBox : public TListViewEditPlugin {
  Q_OBJECT
 public:
  TListViewEditPluginComboBoxHeight* Box() const;

 protected:
  // Shows the drop-down on Parent over Rect with Items and Index preselected.
  TListViewEditPluginComboBoxHeight* ShowBox(QWidget* Parent, const QRect& Rect,
                                             const QList<TRowString>& Items, int Index);
  virtual void Picked(int Index) = 0;
  // Whether leaving the drop-down cancels the edit.
  bool FLeaveCancels = true;

  bool eventFilter(QObject* Watched, QEvent* Event) override;
};

// Id 3: a truth value, "False" and "True" (or the row's two strings);
// writes the picked index.
class TListViewEditPluginBool : public TListViewEditPluginCustomComboBox {
  Q_OBJECT
 public:
  void BeginEdit(QWidget* Parent, QWidget*& Component, const QRect& Rect, TListViewRowItem& Row) override;
  void DoDraw(QPainter& Canvas, const QRect& Rect, const TListViewRowItem& Row) override;

 protected:
  void Picked(int Index) override;
};

// Id 4: one of the row's strings, written as text; no strings, no editor.
class TListViewEditPluginComboBoxStr : public TListViewEditPluginCustomComboBox {
  Q_OBJECT
 public:
  void BeginEdit(QWidget* Parent, QWidget*& Component, const QRect& Rect, TListViewRowItem& Row) override;

 protected:
  void Picked(int Index) override;

 private:
  QList<TRowString> FStrings;
};

// Id 5: one of the row's strings, written as its index.
class TListViewEditPluginComboBox : public TListViewEditPluginCustomComboBox {
  Q_OBJECT
 public:
  void BeginEdit(QWidget* Parent, QWidget*& Component, const QRect& Rect, TListViewRowItem& Row) override;
  void DoDraw(QPainter& Canvas, const QRect& Rect, const TListViewRowItem& Row) override;

 protected:
  void Picked(int Index) override;
};

// Id 6: one of the row's strings, written as the integer attached to it.
class TListViewEditPluginComboBoxObject : public TListViewEditPluginCustomComboBox {
  Q_OBJECT
 public:
  void BeginEdit(QWidget* Parent, QWidget*& Component, const QRect& Rect, TListViewRowItem& Row) override;
  void DoDraw(QPainter& Canvas, const QRect& Rect, const TListViewRowItem& Row) override;

 protected:
  void Picked(int Index) override;

 private:
  QList<TRowString> FStrings;
};

// The text the truth-value editor shows for Value: the row's two strings, or
// "False" / "True"; empty when the value maps to neither.
QString BoolCellText(const TListViewRowItem& Row);
