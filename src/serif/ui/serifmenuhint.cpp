#include "serif/ui/serifmenuhint.h"

#include <QAction>
#include <QMenu>

#include "persistence/clipboard.h"

void ShowItemState(QAction* Item, const QString& Why) {
  if (!Item) return;
  Item->setEnabled(Why.isEmpty());
  Item->setToolTip(Why);
}

void ShowMenuHints(QMenu* Menu) {
  if (Menu) Menu->setToolTipsVisible(true);
}

QString ClipboardTextRefusal() {
  QString text;
  if (GetClipboardText(text) && !text.trimmed().isEmpty()) return QString();
  return QStringLiteral("クリップボードに文字がありません。脚本をコピーしてから貼り付けてください");
}
