/*
 * Edits a costume's animations through a list box with a tool bar and two shortcut keys. ShowList
 * sets the list that later operations work on and rebuilds the buttons. Changes reach the owner
 * through DoChange, either from the list box's own report or, for a delete, from a comparison of
 * counts; nothing is saved here.
 */
#include "chara/ui/framecharapsdanimelist.h"

#include "controls/frametoolbaraction.h"
#include "controls/guardedcall.h"

TFrameCharaPSDAnimeList::TFrameCharaPSDAnimeList(QWidget* AOwner) : TFrameToolListBox(AOwner) {
  FListBox = new TListBoxRTTIEditColor<TCharaPSDAnimeItem>(this);
  FListBox->SetDefaultCaption(QStringLiteral("新規アニメーション"));
  SetListBox(FListBox);

  connect(FListBox, &QListWidget::clicked, this,
          [this] { RunGuarded(QStringLiteral("Animation list click"), [this] { DoListClick(); }); });
  // New, copy, move and rename report here (the list editor writes no file
  // for a list kept inside the costume file).
  FListBox->OnDataChange = [this](QObject*) { DoChange(); };
  Shortcuts().Add(Qt::Key_Delete, Qt::NoModifier, [this] { ItemDelete(); });
  Shortcuts().Add(Qt::Key_F2, Qt::NoModifier, [this] { FListBox->ItemReName(); });
}

// The list box is a child and outlives this body, so its callback into this object is removed
// here.
TFrameCharaPSDAnimeList::~TFrameCharaPSDAnimeList() {
  FDestroying = true;
  FListBox->OnDataChange = nullptr;
}

void TFrameCharaPSDAnimeList::ShowList(TCharaPSDAnimeList* Animes) {
  FAnimes = Animes;
  FListBox->ShowList(Animes);
  ShowToolBar();
}

void TFrameCharaPSDAnimeList::ShowToolBar() {
  // Runs again with every ShowList; without clearing, each call would add another set of buttons.
  ToolBar()->Clear();
  ToolBar()->Add(TToolBarActionKind::taAdd, [this] { ItemAdd(); });
  ToolBar()->Add(TToolBarActionKind::taCopy, [this] { ItemCopy(); });
  ToolBar()->Add(TToolBarActionKind::taDelete, [this] { ItemDelete(); });
  ToolBar()->AddSeparator(6);
  ToolBar()->Add(TToolBarActionKind::taUp, [this] { FListBox->ItemUp(); });
  ToolBar()->Add(TToolBarActionKind::taDown, [this] { FListBox->ItemDown(); });
  FitToolBar();
}

TCharaPSDAnimeItem* TFrameCharaPSDAnimeList::SelectedAnime() const {
  // The cast is unchecked and relies on ShowList being the one place that fills the list box, with
  // animations.
  return static_cast<TCharaPSDAnimeItem*>(FListBox->RowItem(FListBox->SelectedIndex()));
}

void TFrameCharaPSDAnimeList::ItemAdd() {
  if (FAnimes) FListBox->ItemNew();
}

void TFrameCharaPSDAnimeList::ItemCopy() { FListBox->ItemCopy(); }

// Judges by the count whether something was deleted: going from 3 to 2 reports a change, while a
// declined delete leaves 3 and stays silent.
void TFrameCharaPSDAnimeList::ItemDelete() {
  if (!FAnimes) return;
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
