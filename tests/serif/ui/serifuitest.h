#pragma once

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QToolTip>
#include <QtTest/QTest>
#include <functional>

#include "controls/listvieweditplugin.h"
#include "controls/listviewrtti.h"
#include "support/showactive.h"

// Helpers of the dialogue window's offscreen tests.

// Opens the value editor of grid row Row as a user does: select it, Enter
// with the pointer over the value column.
inline QWidget* OpenGridCell(TListViewRTTI& Grid, int Row) {
  Grid.CursorPos = [&Grid] { return Grid.viewport()->mapToGlobal(QPoint(Grid.ColumnLeft(1) + 10, 5)); };
  Grid.SetItemIndex(Row);
  QTest::keyClick(&Grid, Qt::Key_Return);
  return Grid.ComponentEdit();
}

// Picks choice Index in the open choice editor of grid row Row; false when
// no choice editor opened.
inline bool PickGridChoice(TListViewRTTI& Grid, int Row, int Index) {
  auto* box = qobject_cast<QComboBox*>(OpenGridCell(Grid, Row));
  if (!box || Index >= box->count()) return false;
  box->view()->setCurrentIndex(box->view()->model()->index(Index, 0));
  QTest::keyClick(box->view(), Qt::Key_Return);
  return true;
}

// Types Text into the text editor of grid row Row and applies it.
inline bool TypeGridText(TListViewRTTI& Grid, int Row, const QString& Text) {
  auto* edit = qobject_cast<QLineEdit*>(OpenGridCell(Grid, Row));
  if (!edit) return false;
  edit->setText(Text);
  QTest::keyClick(edit, Qt::Key_Return);
  return true;
}

// The grid's rows as "property=value".
inline QStringList GridRows(TListViewRTTI& Grid) {
  QStringList rows;
  for (int i = 0; i < Grid.Items()->Count(); ++i)
    rows << Grid.Items()->Caption(i) + "=" + Grid.Items()->SubItem(i, 0);
  return rows;
}

// The hint the open Menu shows with the pointer resting on Item, as a user
// sees it; empty when none shows.
// Takes any hint off the screen at once (QToolTip::hideText lets the last
// one linger), so that a hint seen afterwards is a new one.
inline void HideHintNow() {
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->inherits("QTipLabel")) top->hide();
}

inline QString MenuItemHint(QMenu& Menu, QAction* Item) {
  HideHintNow();
  const QPoint at = Menu.actionGeometry(Item).center();
  QHelpEvent help(QEvent::ToolTip, at, Menu.mapToGlobal(at));
  QApplication::sendEvent(&Menu, &help);
  return QToolTip::isVisible() ? QToolTip::text() : QString();
}

// The items of the open Menu (and its submenus) that are grey and show no
// hint saying why, each with the hint it shows, as "caption=hint" of all
// grey items.
inline QStringList GreyItemHints(QMenu& Menu) {
  QStringList grey;
  for (QAction* action : Menu.actions())
    if (!action->isSeparator() && !action->isEnabled())
      grey << action->text() + u'=' + MenuItemHint(Menu, action);
  return grey;
}

// Opens the popup menu of Widget as a right click at At does; null when
// none opened.
inline QMenu* RightClickMenu(QWidget* Widget, const QPoint& At) {
  QContextMenuEvent event(QContextMenuEvent::Mouse, At, Widget->mapToGlobal(At));
  QApplication::sendEvent(Widget, &event);
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* menu = qobject_cast<QMenu*>(top); menu && menu->isVisible()) return menu;
  return nullptr;
}

// How many pixels of Rect in Image are of a kind.
inline int CountPixels(const QImage& Image, const QRect& Rect,
                       const std::function<bool(const QColor&)>& Kind) {
  int n = 0;
  for (int y = Rect.top(); y <= Rect.bottom() && y < Image.height(); ++y)
    for (int x = Rect.left(); x <= Rect.right() && x < Image.width(); ++x)
      if (Kind(Image.pixelColor(x, y))) ++n;
  return n;
}

// The pieces of a page: its direct children, and the children of those that
// are plain panels.
inline QList<QObject*> PagePieces(QWidget& Page) {
  QList<QObject*> pieces;
  for (QObject* child : Page.findChildren<QObject*>(QString(), Qt::FindDirectChildrenOnly)) {
    pieces << child;
    if (QString::fromLatin1(child->metaObject()->className()) == u"QWidget")
      pieces << child->findChildren<QObject*>(QString(), Qt::FindDirectChildrenOnly);
  }
  return pieces;
}

// Makes a page with Make, deletes one of its pieces, then the page; once for
// every piece. Under AddressSanitizer a page that still reaches a piece that
// went first fails here.
template <typename TMake>
void DestroyEveryPieceFirst(TMake Make) {
  for (int piece = 0;; ++piece) {
    auto page = Make();
    const QList<QObject*> pieces = PagePieces(*page);
    if (piece >= pieces.size()) break;
    delete pieces[piece];
    page.reset();
  }
}
