/*
 * Joins a list box to a tool bar and keeps the two in step. The constructor builds only the bar;
 * the derived frame then hands over its list with SetListBox and calls FitToolBar once its buttons
 * are in. From then on a resize lays the bar out again, and changes of rows or selection refresh
 * the buttons. ItemIndex and SetItemIndex need the list to be set.
 */
#include "chara/ui/frametoollistbox.h"

#include <QKeyEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include "controls/frametoolbaraction.h"
#include "controls/listboxrows.h"
#include "controls/listboxrttiedit.h"
#include "controls/rowswatch.h"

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
  // Without a list nothing was connected, so there is nothing to undo.
  if (!FListBox) return;
  FListBox->removeEventFilter(this);
  // The list empties its model as it goes, after this frame's part is gone.
  FListBox->model()->disconnect(this);
  FListBox->selectionModel()->disconnect(this);
}

void TFrameToolListBox::SetListBox(TListBoxRTTIEditBase* ListBox) {
  FListBox = ListBox;
  FListBox->SetItemHeight(24);
  // The stretch gives the list all the height that the fixed-height tool panel leaves.
  static_cast<QVBoxLayout*>(layout())->addWidget(FListBox, 1);
  connect(FListBox, &QListWidget::itemDoubleClicked, this, [this] { FListBox->ItemReName(); });
  // The filter sees the keys before the list does, so Ctrl+Up and Ctrl+Down move the row instead
  // of reaching the list's own key handling.
  FListBox->installEventFilter(this);
  // The model and its selection are the list's own for its whole life.
  WatchRowsAndSelection(*FListBox, this, [this] { UpdateToolButtons(); });
  FShortcuts.Add(Qt::Key_Up, Qt::ControlModifier, [this] { FListBox->ItemUp(); });
  FShortcuts.Add(Qt::Key_Down, Qt::ControlModifier, [this] { FListBox->ItemDown(); });
}

int TFrameToolListBox::ItemIndex() const { return FListBox->SelectedIndex(); }

void TFrameToolListBox::SetItemIndex(int Value) { SelectOnlyRow(*FListBox, Value); }

void TFrameToolListBox::FitToolBar() {
  const int height = FFrameToolBar->RowsHeight(width());
  FPanelTool->setFixedHeight(height);
  // The bar never gets narrower than its minimum width; in a narrower frame the panel cuts it off.
  FFrameToolBar->setGeometry(0, 0, qMax(width(), FFrameToolBar->minimumWidth()), height);
  // Buttons just added have not been matched to the selection yet.
  UpdateToolButtons();
}

void TFrameToolListBox::UpdateToolButtons() {
  // A resize can come before SetListBox.
  if (!FListBox) return;
  const int count = FListBox->count();
  const int index = ItemIndex();
  const bool selected = index >= 0 && index < count;
  const auto caption = [](TToolBarActionKind Kind) { return ToolBarActionDef(Kind).Caption; };
  for (QToolButton* button : FFrameToolBar->Buttons()) {
    // Buttons are recognised by their caption, and one with another text keeps its state. With
    // three rows, row 0 cannot go up and row 2 cannot go down (2 + 1 < 3 fails); without a
    // selection all four are disabled.
    const QString text = button->text();
    if (text == caption(TToolBarActionKind::taCopy) || text == caption(TToolBarActionKind::taDelete))
      button->setEnabled(selected);
    else if (text == caption(TToolBarActionKind::taUp))
      button->setEnabled(selected && index > 0);
    else if (text == caption(TToolBarActionKind::taDown))
      button->setEnabled(selected && index + 1 < count);
  }
}

void TFrameToolListBox::resizeEvent(QResizeEvent* Event) {
  QWidget::resizeEvent(Event);
  FitToolBar();
}

bool TFrameToolListBox::eventFilter(QObject* Watched, QEvent* Event) {
  // While a rename is open the keys are left alone.
  if (Watched == FListBox && Event->type() == QEvent::KeyPress && !FListBox->IsEditing())
    if (FShortcuts.HandleKeyEvent(static_cast<QKeyEvent*>(Event))) return true;
  return QWidget::eventFilter(Watched, Event);
}
