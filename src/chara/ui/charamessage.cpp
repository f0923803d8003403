#include "chara/ui/charamessage.h"

#include <QMessageBox>

void ShowCharaMessage(QWidget* Owner, const QString& Message) {
  auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Plenvik"), Message, QMessageBox::Ok,
                              Owner ? Owner->window() : nullptr);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::NonModal);
  box->show();
}
