/*
 * Finds where a control's mouse input arrives; null gives null.
 */
#include "controls/eventwidget.h"

#include <QAbstractScrollArea>

QWidget* EventWidgetOf(QWidget* Control) {
  if (auto* area = qobject_cast<QAbstractScrollArea*>(Control)) return area->viewport();
  return Control;
}
