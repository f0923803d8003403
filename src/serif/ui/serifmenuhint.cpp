/*
 * Works on one convention: an empty reason lets an action go ahead, and any other text both blocks
 * it and is what the user reads.
 */
#include "serif/ui/serifmenuhint.h"

#include <QAction>
#include <QMenu>
#include <QToolTip>
#include <QWidget>

#include "persistence/clipboard.h"

void ShowItemState(QAction* Item, const QString& Why) {
  if (!Item) return;
  Item->setEnabled(Why.isEmpty());
  Item->setToolTip(Why);
}

void ShowMenuHints(QMenu* Menu) {
  if (Menu) Menu->setToolTipsVisible(true);
}

bool SayRefusal(QWidget* Where, const QString& Why) {
  if (Why.isEmpty() || !Where) return !Why.isEmpty();
  const QRect room = Where->rect();
  // In a widget of 400 x 200 pixels the hint opens at (100, 100).
  QToolTip::showText(Where->mapToGlobal(QPoint(room.width() / 4, room.height() / 2)), Why, Where);
  return true;
}

QString ClipboardTextRefusal() {
  QString text;
  if (GetClipboardText(text) && !text.trimmed().isEmpty()) return QString();
  return QStringLiteral("クリップボードに文字がありません。脚本をコピーしてから貼り付けてください");
}
