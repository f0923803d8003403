/*
 * Builds a small window with one button, which the window owns as its Qt child; a click reaches
 * Button1Click, which does nothing.
 */
#include "host/ui/formdebug.h"

#include <QPushButton>

TFormDebug::TFormDebug(QWidget* Parent) : QWidget(Parent, Qt::Window), FButton1(new QPushButton(this)) {
  setObjectName(QStringLiteral("FormDebug"));
  setWindowTitle(QStringLiteral("FormDebug"));
  resize(624, 441);
  FButton1->setObjectName(QStringLiteral("Button1"));
  FButton1->setText(QStringLiteral("Button1"));
  FButton1->move(8, 8);
  connect(FButton1, &QPushButton::clicked, this, [this] { Button1Click(); });
}
