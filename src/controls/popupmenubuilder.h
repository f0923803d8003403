#pragma once

#include <QMenu>
#include <functional>

// A popup menu filled in code. Its items belong to the menu.
class TPopupMenuBuilder : public QMenu {
  Q_OBJECT
 public:
  explicit TPopupMenuBuilder(QWidget* AOwner = nullptr);

  // Removes and frees every item.
  void Clear() { clear(); }
  // Appends an item; Tag travels in the action's data, OnClick receives the item.
  QAction* AddMenuItem(const QString& Caption, int Tag, std::function<void(QAction* Sender)> OnClick,
                       bool Enabled = true);
};

// The tag an item was made with (0 for an item made elsewhere).
int MenuItemTag(const QAction* Item);
