/*
 * Builds a fixed tool bar and appends guarded buttons to it. The width travels from the first
 * function to the second as a dynamic property of the bar, so buttons belong on a bar made here.
 */
#include "serif/ui/serifpagetoolbar.h"

#include <QIcon>
#include <QPixmap>
#include <QToolButton>

#include "controls/actionicons.h"
#include "controls/guardedcall.h"

QToolBar* MakeSerifPageToolBar(QWidget* Parent, int ButtonWidth) {
  auto* bar = new QToolBar(Parent);
  bar->setIconSize(QSize(kActionIconSize, kActionIconSize));
  bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  bar->setMovable(false);
  bar->setFloatable(false);
  bar->setProperty("SerifButtonWidth", ButtonWidth);
  return bar;
}

QAction* AddSerifPageButton(QToolBar* ToolBar, const QString& Caption, const QString& Hint, int ImageIndex,
                            std::function<void()> Proc) {
  QAction* action = ToolBar->addAction(Caption);
  if (ImageIndex >= 0) action->setIcon(QIcon(QPixmap::fromImage(DrawActionIcon(ImageIndex))));
  action->setToolTip(Hint.isEmpty() ? Caption : Hint);
  // The bar is the connection's context: once it is destroyed, Proc is no longer called.
  QObject::connect(action, &QAction::triggered, ToolBar,
                   [Caption, Proc = std::move(Proc)] { RunGuarded(Caption + "Click", Proc); });
  // Without the property, toInt gives 0 and the button would have no width.
  if (auto* button = qobject_cast<QToolButton*>(ToolBar->widgetForAction(action)))
    button->setFixedWidth(ToolBar->property("SerifButtonWidth").toInt());
  return action;
}
