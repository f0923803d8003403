/*
 * Connects one callback to the row signals of a view's model and to its selection signal, with
 * Context as the receiver that ends them.
 */
#include "controls/rowswatch.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QItemSelectionModel>

void WatchRowsAndSelection(QAbstractItemView& View, QObject* Context, const std::function<void()>& Changed) {
  QAbstractItemModel* model = View.model();
  QObject::connect(model, &QAbstractItemModel::rowsInserted, Context, Changed);
  QObject::connect(model, &QAbstractItemModel::rowsRemoved, Context, Changed);
  QObject::connect(model, &QAbstractItemModel::rowsMoved, Context, Changed);
  QObject::connect(model, &QAbstractItemModel::modelReset, Context, Changed);
  QObject::connect(model, &QAbstractItemModel::layoutChanged, Context, Changed);
  // Removing a selected row can run Changed twice, first for the selection while the row still
  // exists.
  QObject::connect(View.selectionModel(), &QItemSelectionModel::selectionChanged, Context, Changed);
}
