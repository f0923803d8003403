/*
 * Holds a list of state texts and a current position, which the wheel or SetIndex moves. Every
 * move goes through SetIndex, which clamps it, shows the text and calls OnIndexChanged.
 */
#include "chara/ui/framecharapsdtest.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QWheelEvent>

#include "controls/guardedcall.h"

TFrameCharaPSDTest::TFrameCharaPSDTest(QWidget* AOwner) : QFrame(AOwner) {
  resize(111, 23);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  FPanel1 = new QLabel(QStringLiteral("テスト"), this);
  FPanel1->setObjectName(QStringLiteral("Panel1"));
  FPanel1->setFixedWidth(50);
  FPanel1->setAlignment(Qt::AlignCenter);
  FPanelList = new QLabel(this);
  FPanelList->setObjectName(QStringLiteral("PanelList"));
  FPanelList->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  FPanelList->setAlignment(Qt::AlignCenter);
  layout->addWidget(FPanel1);
  layout->addWidget(FPanelList, 1);
}

void TFrameCharaPSDTest::Add(const QStringList& Values) {
  FItems = Values;
  // Makes position 0 count as new, so SetIndex reports it even if the strip stood there before.
  FIndex = -1;
  FPanelList->clear();
  SetIndex(0);
}

// Gives an empty string at position -1.
QString TFrameCharaPSDTest::Text() const { return FItems.value(FIndex); }

void TFrameCharaPSDTest::SetIndex(int Value) {
  if (FItems.isEmpty()) return;
  // With five states, 7 becomes 4 and -1 becomes 0, so the wheel stops at the ends without
  // wrapping or reporting.
  const int index = qBound(0, Value, int(FItems.size()) - 1);
  if (index == FIndex) return;
  FIndex = index;
  FPanelList->setText(FItems[index]);
  if (OnIndexChanged) RunGuarded(QStringLiteral("Test strip"), [&] { OnIndexChanged(this, index); });
}

void TFrameCharaPSDTest::SetCaption(const QString& Value) { FPanel1->setText(Value); }

void TFrameCharaPSDTest::wheelEvent(QWheelEvent* Event) {
  Event->accept();
  if (FItems.isEmpty()) return;
  const int delta = Event->angleDelta().y();
  if (delta < 0)
    SetIndex(FIndex - 1);
  else if (delta > 0)
    SetIndex(FIndex + 1);
}
