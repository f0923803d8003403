#pragma once

#include <QStyledItemDelegate>

class TListViewEx;

// Hands report rows to their list view's row painting and lays out the
// caption editor over the first column; icon styles keep Qt's own drawing.
class TListViewDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  explicit TListViewDelegate(TListViewEx* AOwner);

  void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;
  QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;
  QWidget* createEditor(QWidget* Parent, const QStyleOptionViewItem& Option,
                        const QModelIndex& Index) const override;
  void updateEditorGeometry(QWidget* Editor, const QStyleOptionViewItem& Option,
                            const QModelIndex& Index) const override;

 protected:
  void initStyleOption(QStyleOptionViewItem* Option, const QModelIndex& Index) const override;

 private:
  TListViewEx* FOwner;
};
