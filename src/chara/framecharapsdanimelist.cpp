/*
 * Lets the user add, copy, rename, reorder and delete the animations of a list that the owner
 * passes to ShowList. Tool bar, mouse and shortcut keys all end in calls on the same list box. Its
 * OnDataChange leads to DoChange, while deletes are detected here by count, and both reach the
 * owner through OnChange. Clicks go out through OnListClick, after which the owner can ask for
 * SelectedAnime.
 */
#include "chara/framecharapsdanimelist.h"

#include <QKeyEvent>
#include <QVBoxLayout>

#include "controls/frametoolbaraction.h"
#include "controls/guardedcall.h"
#include "controls/listboxrows.h"

TFrameCharaPSDAnimeList::TFrameCharaPSDAnimeList(QWidget* AOwner) : QWidget(AOwner) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  FPanelTool = new QWidget(this);
  FPanelTool->setObjectName(QStringLiteral("PanelTool"));
  FPanelTool->setFixedHeight(TFrameToolBarAction::kButtonHeight);
  FFrameToolBar = new TFrameToolBarAction(FPanelTool);
  FListBox = new TListBoxRTTIEditColor<TCharaPSDAnimeItem>(this);
  FListBox->SetItemHeight(24);
  FListBox->SetDefaultCaption(QStringLiteral("新規アニメーション"));
  layout->addWidget(FPanelTool);
  layout->addWidget(FListBox, 1);

  connect(FListBox, &QListWidget::clicked, this,
          [this] { RunGuarded(QStringLiteral("Animation list click"), [this] { DoListClick(); }); });
  connect(FListBox, &QListWidget::itemDoubleClicked, this, [this] { FListBox->ItemReName(); });
  // New, copy, move and rename report here (the list editor writes no file
  // for a list kept inside the costume file).
  FListBox->OnDataChange = [this](QObject*) { DoChange(); };
  // The filter sees key presses before the list box does, so the shortcuts take precedence over
  // its own key handling.
  FListBox->installEventFilter(this);
  FShortcuts.Add(Qt::Key_Up, Qt::ControlModifier, [this] { FListBox->ItemUp(); });
  FShortcuts.Add(Qt::Key_Down, Qt::ControlModifier, [this] { FListBox->ItemDown(); });
  FShortcuts.Add(Qt::Key_Delete, Qt::NoModifier, [this] { ItemDelete(); });
  FShortcuts.Add(Qt::Key_F2, Qt::NoModifier, [this] { FListBox->ItemReName(); });
}

TFrameCharaPSDAnimeList::~TFrameCharaPSDAnimeList() {
  // The list box is a child widget and outlives this destructor body. The flag and the cleared
  // handler keep late signals from reaching an owner that may be going too.
  FDestroying = true;
  FListBox->OnDataChange = nullptr;
  FListBox->removeEventFilter(this);
}

void TFrameCharaPSDAnimeList::ShowList(TCharaPSDAnimeList* Animes) {
  FAnimes = Animes;
  FListBox->ShowList(Animes);
  ShowToolBar();
}

void TFrameCharaPSDAnimeList::ShowToolBar() {
  // ShowList comes here for each new list; without the Clear the buttons would pile up.
  FFrameToolBar->Clear();
  FFrameToolBar->Add(TToolBarActionKind::taAdd, [this] { ItemAdd(); });
  FFrameToolBar->Add(TToolBarActionKind::taCopy, [this] { ItemCopy(); });
  FFrameToolBar->Add(TToolBarActionKind::taDelete, [this] { ItemDelete(); });
  FFrameToolBar->AddSeparator(6);
  FFrameToolBar->Add(TToolBarActionKind::taUp, [this] { FListBox->ItemUp(); });
  FFrameToolBar->Add(TToolBarActionKind::taDown, [this] { FListBox->ItemDown(); });
  FFrameToolBar->resize(FFrameToolBar->minimumWidth(), TFrameToolBarAction::kButtonHeight);
}

int TFrameCharaPSDAnimeList::ItemIndex() const { return FListBox->SelectedIndex(); }

void TFrameCharaPSDAnimeList::SetItemIndex(int Value) { SelectOnlyRow(*FListBox, Value); }

// The cast relies on the rows coming from the TCharaPSDAnimeList given to ShowList.
TCharaPSDAnimeItem* TFrameCharaPSDAnimeList::SelectedAnime() const {
  return static_cast<TCharaPSDAnimeItem*>(FListBox->RowItem(FListBox->SelectedIndex()));
}

void TFrameCharaPSDAnimeList::ItemAdd() {
  if (FAnimes) FListBox->ItemNew();
}

void TFrameCharaPSDAnimeList::ItemCopy() { FListBox->ItemCopy(); }

void TFrameCharaPSDAnimeList::ItemDelete() {
  if (!FAnimes) return;
  // Going from 3 items to 2 is reported; a delete that leaves 3 is not, so the owner does not save
  // for nothing.
  const int before = FAnimes->Count();
  FListBox->ItemDelete();
  // The list editor reports no delete; the costume file must still lose it.
  if (FAnimes->Count() != before) DoChange();
}

void TFrameCharaPSDAnimeList::DoChange() {
  if (OnChange && !FDestroying) OnChange(this);
}

void TFrameCharaPSDAnimeList::DoListClick() {
  if (OnListClick && !FDestroying) OnListClick(this);
}

bool TFrameCharaPSDAnimeList::eventFilter(QObject* Watched, QEvent* Event) {
  // While a name is being typed the keys belong to its editor: Delete must remove a character
  // there, not the animation. A handled shortcut returns true and goes no further.
  if (Watched == FListBox && Event->type() == QEvent::KeyPress && !FListBox->IsEditing())
    if (FShortcuts.HandleKeyEvent(static_cast<QKeyEvent*>(Event))) return true;
  return QWidget::eventFilter(Watched, Event);
}
