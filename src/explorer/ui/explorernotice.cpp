/*
 * Turns a notice into a message box titled "Explorer"; any kind but enFailure shows as
 * information.
 */
#include "explorer/ui/explorernotice.h"

#include <QMessageBox>

void ShowExplorerNotice(QWidget* Parent, const QString& Message, TExplorerNotice Kind) {
  if (Kind == TExplorerNotice::enFailure)
    QMessageBox::critical(Parent, QStringLiteral("Explorer"), Message);
  else
    QMessageBox::information(Parent, QStringLiteral("Explorer"), Message);
}
