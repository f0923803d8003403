/*
 * Runs the project list page: an action bar above a list box, both working on the project list
 * handed to SetProjects. Copy, delete and move are carried out by the list box, and the page
 * compares the count or the selected index before and after to decide whether to raise
 * OnProjectChange. Opening, replacing and refreshing only go out as events. ShowList fills the
 * rows and rebuilds the bar, and later selection changes update which buttons are enabled.
 */
#include "music/ui/framemusicproject.h"

#include <QToolButton>
#include <QVBoxLayout>

#include "controls/frametoolbaraction.h"
#include "controls/listboxrows.h"

// FPanelTool is the tool bar's parent, so it must stay declared before FFrameToolBar in the class:
// members are initialised in declaration order.
TFrameMusicProject::TFrameMusicProject(QWidget* AOwner)
    : QWidget(AOwner),
      FPanelTool(new QWidget(this)),
      FFrameToolBar(new TFrameToolBarAction(FPanelTool)),
      FListBox(new TProjectManagerListBox<TMusicProjectItem>(this)) {
  resize(640, 480);
  // As high as the bar's buttons: lower, it cuts their captions.
  FPanelTool->setFixedHeight(TFrameToolBarAction::kButtonHeight);
  auto* toolLayout = new QVBoxLayout(FPanelTool);
  toolLayout->setContentsMargins(0, 0, 0, 0);
  toolLayout->addWidget(FFrameToolBar);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(FPanelTool);
  layout->addWidget(FListBox, 1);
  FListBox->SetItemHeight(24);
  // A button that would do nothing for the selection is not offered.
  connect(FListBox, &QListWidget::itemSelectionChanged, this, [this] { UpdateActions(); });
  // The move buttons depend on the row's position as well as on a selection, so both signals are
  // heard.
  connect(FListBox, &QListWidget::currentRowChanged, this, [this] { UpdateActions(); });
  connect(FListBox, &QListWidget::itemDoubleClicked, this, [this] {
    const int index = ItemIndex();
    if (index >= 0 && OnProjectOpen) OnProjectOpen(this, index);
  });
  // Only the pointer is compared: the project it named is freed.
  FListBox->OnProjectDelete = [this](QObject*, const TProjectInfo* Project, const QString&) {
    if (!FOpenProject || Project != FOpenProject) return;
    // Cleared before the event, so a handler that asks for OpenProject already gets null and not
    // the freed project.
    FOpenProject = nullptr;
    if (OnProjectClose) OnProjectClose(this);
  };
}

// The list box is a child and outlives this object's members, so its handler, which captures this
// object, is dropped first.
TFrameMusicProject::~TFrameMusicProject() { FListBox->OnProjectDelete = nullptr; }

void TFrameMusicProject::SetProjects(TMusicProjectList* Value) {
  FProjects = Value;
  FListBox->SetProjects(Value);
}

int TFrameMusicProject::ItemIndex() const { return FListBox->SelectedIndex(); }

void TFrameMusicProject::SetItemIndex(int Value) { SelectOnlyRow(*FListBox, Value); }

void TFrameMusicProject::ShowList() {
  FListBox->clear();
  if (FProjects)
    for (TMusicProjectItem* project : *FProjects) FListBox->AddRow(project);
  // Selecting before the bar is built lets the UpdateActions call at the end of BuildToolBar see
  // the first line as selected.
  if (FListBox->count() > 0) SetItemIndex(0);
  BuildToolBar();
}

// The order of the Add calls is a contract with UpdateActions, which enables buttons by position.
// An action added, removed or moved here needs the same change in its table and in its count of 7.
void TFrameMusicProject::BuildToolBar() {
  using K = TToolBarActionKind;
  FFrameToolBar->Clear();
  FFrameToolBar->Add(K::taOpen, [this] {
    if (OnFileOpenClick) OnFileOpenClick(this);
  });
  FFrameToolBar->Add(K::taMusic, [this] {
    if (OnFileCopyOpenClick) OnFileCopyOpenClick(this);
  });
  FFrameToolBar->Add(K::taCopy, [this] { Copy(); });
  FFrameToolBar->Add(K::taDelete, [this] { Delete(); });
  FFrameToolBar->Add(K::taRefresh, [this] { Refresh(); });
  FFrameToolBar->AddSeparator(8);
  FFrameToolBar->Add(K::taUp, [this] { Move(true); });
  FFrameToolBar->Add(K::taDown, [this] { Move(false); });
  UpdateActions();
}

void TFrameMusicProject::UpdateActions() {
  const QList<QToolButton*> buttons = FFrameToolBar->Buttons();
  if (buttons.size() != 7) return;
  // With three rows, index 0 leaves "up" off and "down" on (0 < 2), and index 2 the reverse. With
  // index -1 only "open" stays enabled.
  const int index = ItemIndex();
  const bool selected = index >= 0;
  // In the bar's order: open, replace, copy, delete, refresh, up, down.
  const bool enabled[] = {
      true, selected, selected, selected, selected, index > 0, selected && index < FListBox->count() - 1};
  for (int i = 0; i < 7; ++i) buttons[i]->setEnabled(enabled[i]);
}

void TFrameMusicProject::Copy() {
  if (!FProjects) return;
  const int count = FProjects->Count();
  FListBox->ItemCopy();
  // An unchanged count means nothing was copied, so no change is reported.
  if (FProjects->Count() != count) ProjectChanged();
}

void TFrameMusicProject::Delete() {
  if (!FProjects) return;
  const int count = FProjects->Count();
  FListBox->ItemDelete();
  if (FProjects->Count() != count) ProjectChanged();
}

void TFrameMusicProject::Refresh() {
  const int index = ItemIndex();
  if (index >= 0 && OnProjectDeleteIni) OnProjectDeleteIni(this, index);
}

// At the first or last line a move has nowhere to go, the index stays the same and no event is
// raised. This relies on the selection following the moved project: row 2 moved up is then
// selected as row 1.
void TFrameMusicProject::Move(bool Up) {
  const int index = ItemIndex();
  if (Up)
    FListBox->ItemUp();
  else
    FListBox->ItemDown();
  if (ItemIndex() != index) ProjectChanged();
}

void TFrameMusicProject::ProjectChanged() {
  if (OnProjectChange) OnProjectChange(this);
}
