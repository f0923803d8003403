#include "explorer/ui/explorertoolbar.h"

#include <QAction>
#include <QImage>
#include <QLayout>
#include <QPixmap>
#include <QToolBar>

namespace {

constexpr int kButtonWidth = 39;
constexpr int kButtonHeight = 54;

}  // namespace

void SetupExplorerToolBar(QToolBar& Bar) {
  Bar.setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  Bar.setIconSize(QSize(32, 32));
  Bar.setMovable(false);
  // The style's item margin and frame would add eight pixels to every bar,
  // a third of a row of the lists below. A change of style sets them again.
  if (QLayout* layout = Bar.layout()) layout->setContentsMargins(0, 0, 0, 0);
}

QAction* AddExplorerButton(QToolBar& Bar, const QString& Caption, const QString& Hint, const QImage& Image) {
  QAction* action = Bar.addAction(QIcon(QPixmap::fromImage(Image)), Caption);
  if (!Hint.isEmpty()) action->setToolTip(Hint);
  if (QWidget* button = Bar.widgetForAction(action)) {
    button->setMinimumWidth(kButtonWidth);
    button->setFixedHeight(kButtonHeight);
  }
  return action;
}
