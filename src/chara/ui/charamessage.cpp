#include "chara/ui/charamessage.h"

#include <QMessageBox>

void ShowCharaMessage(QWidget* Owner, const QString& Message, bool Notice) {
  auto* box =
      new QMessageBox(Notice ? QMessageBox::Warning : QMessageBox::Critical, QStringLiteral("Plenvik"),
                      Message, QMessageBox::Ok, Owner ? Owner->window() : nullptr);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::NonModal);
  // Over a window that stays on top (and its preview), the message must too,
  // or it opens behind them.
  if (Owner && Owner->window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
    box->setWindowFlag(Qt::WindowStaysOnTopHint);
  box->show();
}
