#include "chara/ui/frametoollistbox.h"

#include <QKeyEvent>
#include <QVBoxLayout>

#include "controls/frametoolbaraction.h"
#include "controls/listboxrows.h"
#include "controls/listboxrttiedit.h"

TFrameToolListBox::TFrameToolListBox(QWidget* AOwner) : QWidget(AOwner) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  FPanelTool = new QWidget(this);
  FPanelTool->setObjectName(QStringLiteral("PanelTool"));
  FPanelTool->setFixedHeight(TFrameToolBarAction::kButtonHeight);
  FFrameToolBar = new TFrameToolBarAction(FPanelTool);
  // The animation list shares its splitter with the pattern list and is
  // often narrower than its five buttons.
  FFrameToolBar->SetWrapable(true);
  layout->addWidget(FPanelTool);
}

TFrameToolListBox::~TFrameToolListBox() {
  if (FListBox) FListBox->removeEventFilter(this);
}

void TFrameToolListBox::SetListBox(TListBoxRTTIEditBase* ListBox) {
  FListBox = ListBox;
  FListBox->SetItemHeight(24);
  static_cast<QVBoxLayout*>(layout())->addWidget(FListBox, 1);
  connect(FListBox, &QListWidget::itemDoubleClicked, this, [this] { FListBox->ItemReName(); });
  FListBox->installEventFilter(this);
  FShortcuts.Add(Qt::Key_Up, Qt::ControlModifier, [this] { FListBox->ItemUp(); });
  FShortcuts.Add(Qt::Key_Down, Qt::ControlModifier, [this] { FListBox->ItemDown(); });
}

int TFrameToolListBox::ItemIndex() const { return FListBox->SelectedIndex(); }

void TFrameToolListBox::SetItemIndex(int Value) { SelectOnlyRow(*FListBox, Value); }

void TFrameToolListBox::FitToolBar() {
  const int height = FFrameToolBar->RowsHeight(width());
  FPanelTool->setFixedHeight(height);
  FFrameToolBar->setGeometry(0, 0, qMax(width(), FFrameToolBar->minimumWidth()), height);
}

void TFrameToolListBox::resizeEvent(QResizeEvent* Event) {
  QWidget::resizeEvent(Event);
  FitToolBar();
}

bool TFrameToolListBox::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == FListBox && Event->type() == QEvent::KeyPress && !FListBox->IsEditing())
    if (FShortcuts.HandleKeyEvent(static_cast<QKeyEvent*>(Event))) return true;
  return QWidget::eventFilter(Watched, Event);
}
