/*
 * Fills a menu with actions that carry a tag and run their click handler through RunGuarded.
 */
#include "controls/popupmenubuilder.h"

#include "controls/guardedcall.h"

TPopupMenuBuilder::TPopupMenuBuilder(QWidget* AOwner) : QMenu(AOwner) {}

QAction* TPopupMenuBuilder::AddMenuItem(const QString& Caption, int Tag,
                                        std::function<void(QAction* Sender)> OnClick, bool Enabled) {
  auto* item = new QAction(Caption, this);
  item->setData(Tag);
  item->setEnabled(Enabled);
  // Calling an empty std::function would throw. The item is also the connection's context, so the
  // captured pointer cannot outlive it.
  if (OnClick)
    connect(item, &QAction::triggered, item, [item, OnClick = std::move(OnClick)] {
      RunGuarded(QStringLiteral("PopupMenu ") + item->text(), [&] { OnClick(item); });
    });
  addAction(item);
  return item;
}

int MenuItemTag(const QAction* Item) { return Item ? Item->data().toInt() : 0; }
