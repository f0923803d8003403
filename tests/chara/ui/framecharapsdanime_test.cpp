// The animation page: animations made from the popup menu and named after
// the element, the pattern sub-page's lists and settings, every change in
// the costume file at once.
#include "chara/ui/framecharapsdanime.h"

#include <gtest/gtest.h>

#include <QToolBar>
#include <QToolButton>

#include "chara/ui/framecharapsdanimelist.h"
#include "chara/ui/framecharapsdanimepatternlist.h"
#include "controls/configpanel.h"
#include "controls/formconfirmdialog.h"
#include "controls/frametoolbaraction.h"
#include "controls/listviewex.h"
#include "controls/listviewrtti.h"
#include "controls/popupmenubuilder.h"
#include "controls/toolbarpanelmanager.h"
#include "costumepagerig.h"

namespace {

// Fixture for this page: it hooks OnChange to StoreCostume, so an edit made through the page lands
// in the costume file, where SavedAnimes reads it back. The callbacks and the image are set before
// the page is shown and filled, so they are in place from the first event on.
struct TAnimeRig : TCostumeRig {
  TAnimeRig() {
    Page = std::make_unique<TFrameCharaPSDAnime>();
    Page->resize(640, 480);
    Page->SetPSDImage(&Image);
    Page->OnChange = [this](QObject*) { StoreCostume(); };
    Page->OnListClick = [this](QObject*) { ++Previews; };
    EXPECT_TRUE(ShowActive(*Page));
    Page->ShowConfig(Costume, &Elements);
  }
  TFrameCharaPSDAnimeParts* Parts() { return Page->FrameParts(); }
  TFrameCharaPSDAnimePattern* Pattern() { return Page->FramePattern(); }
  TFrameCharaPSDAnimeList* List() { return Pattern()->FrameList(); }
  TFrameCharaPSDAnimePatternList* Patterns() { return Pattern()->FramePattern(); }
  // Selects element Element and its part Part and opens the popup menu.
  QStringList OpenMenu(int Element, int Part) {
    // The element is clicked first because the part index counts within the parts of the selected
    // element. Opening the menu is more than a query: it can create and store an animation for
    // that element.
    ClickRow(Parts()->FrameElement()->ListBox(), Element);
    Parts()->FrameParts()->SetItemIndex(Part);
    Parts()->PopupMenuPopup();
    QStringList items;
    for (QAction* item : Parts()->PopupMenu()->actions()) items << item->text();
    return items;
  }
  // Item is a position in the menu as last filled, so OpenMenu or PopupMenuPopup must come first;
  // at() needs an index inside the list.
  void Choose(int Item) { Parts()->PopupMenu()->actions().at(Item)->trigger(); }
  void OpenPatterns() { Page->TBarManager()->Activate(1); }
  QStringList Rows() {
    QStringList rows;
    TListViewEx* view = Patterns()->ListView();
    for (int i = 0; i < view->Items()->Count(); ++i)
      rows << view->Items()->Caption(i) + "/" + view->Items()->SubItem(i, 0);
    return rows;
  }
  // Gives "caption:pattern numbers" for each animation in the file, so a change made in memory
  // alone does not show up here. An animation without patterns ends at the colon, as in "Mouth:".
  QStringList SavedAnimes() {
    QStringList animes;
    // The local keeps the loaded costume alive while the loop walks the animation pointers inside
    // it.
    const auto costume = SavedCostume();
    for (const TCharaPSDAnimeItem* anime : costume->Animes())
      animes << anime->Caption() + ":" + anime->PatternStr();
    return animes;
  }
  // As a member of the derived rig the page is destroyed before the base members Image, Costume
  // and Elements, to which it was given pointers.
  std::unique_ptr<TFrameCharaPSDAnime> Page;
  int Previews = 0;
};

TEST(FrameCharaPSDAnime, ThePopupMakesTheElementsAnimationAndAppendsParts) {
  TAnimeRig rig;
  QStringList pages;
  for (QAction* action : rig.Page->ToolBar1()->actions()) pages << action->text();
  EXPECT_EQ(pages, QStringList({"表情", "パターン"}));
  EXPECT_EQ(rig.Page->TBarManager()->ActiveIndex(), 0);

  // The menu offers one entry although no animation existed before: opening it created "Mouth" and
  // stored it, still empty, before anything was chosen.
  EXPECT_EQ(rig.OpenMenu(1, 0), QStringList({"Mouthに追加"}));
  EXPECT_EQ(rig.SavedAnimes(), QStringList({"Mouth:"}));
  rig.Choose(0);
  // The menu is not opened again here. Its entry takes the part selected at the moment it is
  // triggered, so the second choice appends part 2 behind part 0.
  rig.Parts()->FrameParts()->SetItemIndex(2);
  rig.Choose(0);
  EXPECT_EQ(rig.SavedAnimes(),
            QStringList({QStringLiteral("Mouth:%1,%2").arg(rig.PartIndex(1, 0)).arg(rig.PartIndex(1, 2))}));

  // Another element gets its own animation; the menu offers both.
  EXPECT_EQ(rig.OpenMenu(0, 1), QStringList({"Mouthに追加", "Eyesに追加"}));
  rig.Choose(1);
  EXPECT_EQ(rig.SavedAnimes().last(), QStringLiteral("Eyes:%1").arg(rig.PartIndex(0, 1)));
  // The same element again makes nothing new.
  EXPECT_EQ(rig.OpenMenu(0, 0).size(), 2);

  // An element without a caption names its animation "新規アニメーション".
  rig.Elements.Items(2)->SetCaption(QString());
  rig.Parts()->FrameElement()->ListBox()->item(2)->setText(QString());
  EXPECT_EQ(rig.OpenMenu(2, 0).last(), "新規アニメーションに追加");

  // A stale tag, or no part, adds nothing.
  const QStringList before = rig.SavedAnimes();
  // Three animations exist by now, so 9 matches none of them. The next two lines test the opposite
  // case, a valid entry with no part selected.
  rig.Parts()->AddToAnime(9);
  rig.Parts()->FrameParts()->SetItemIndex(-1);
  rig.Choose(0);
  EXPECT_EQ(rig.SavedAnimes(), before);

  // The pattern page shows the appended parts when it opens.
  rig.OpenPatterns();
  EXPECT_EQ(rig.Rows(), QStringList({"Mouth/*A", "Mouth/*N"}));
}

TEST(FrameCharaPSDAnime, APreviewedPartIsPutBackBeforeAnAnimationIsStored) {
  TAnimeRig rig;
  // The layer visibility before any preview, which the picture must return to both after an
  // animation is stored and when the page is left.
  const QString own = rig.Image.LayerVisibleString();
  ClickRow(rig.Parts()->FrameElement()->ListBox(), 0);
  ClickRow(rig.Parts()->FrameParts()->ListBox(), 2);
  EXPECT_TRUE(rig.Shown("*Closed"));
  EXPECT_EQ(rig.Previews, 1);
  rig.Parts()->PopupMenuPopup();
  rig.Choose(0);
  EXPECT_EQ(rig.Image.LayerVisibleString(), own);
  // The costume's own layer string must come out of the store unchanged. Had the preview still
  // been applied, "*Closed" could have been saved as part of the dress.
  EXPECT_EQ(rig.SavedCostume()->Dress().LayerStr(), rig.OwnLayerStr);
  EXPECT_EQ(rig.SavedAnimes(), QStringList({QStringLiteral("Eyes:%1").arg(rig.PartIndex(0, 2))}));

  // Opening "パターン" leaves the previewing sub-page: the picture goes back.
  ClickRow(rig.Parts()->FrameParts()->ListBox(), 1);
  EXPECT_TRUE(rig.Shown("*Half"));
  rig.OpenPatterns();
  EXPECT_EQ(rig.Image.LayerVisibleString(), own);
}

TEST(FrameCharaPSDAnime, PatternRowsCopyDeleteAndMoveOnDisk) {
  TAnimeRig rig;
  // The animation is put straight into the costume in memory and no store is triggered, so Changes
  // is still 0 when the first button is pressed. The patterns are set before the page opens
  // because it fills its rows then.
  TCharaPSDAnimeItem* anime = rig.Costume->Animes().AddNew();
  anime->SetCaption("口");
  const int a = rig.PartIndex(1, 0), n = rig.PartIndex(1, 2);
  anime->Patterns() = {a, 999, n};
  rig.OpenPatterns();
  // A value whose part is gone keeps its row and shows its number.
  EXPECT_EQ(rig.Rows(), QStringList({"Mouth/*A", "999/", "Mouth/*N"}));
  QStringList columns;
  for (int c = 0; c < rig.Patterns()->ListView()->ColumnCount(); ++c)
    columns << rig.Patterns()->ListView()->ColumnCaption(c);
  EXPECT_EQ(columns, QStringList({"大分類", "小分類"}));
  // Finds the button by its object name and reports a test failure if there is none, so a renamed
  // button cannot pass as one that does nothing.
  auto press = [&](const char* Name) {
    for (QAction* action : rig.Patterns()->ToolBar1()->actions())
      if (action->objectName() == Name) return action->trigger();
    ADD_FAILURE() << Name;
  };
  // value(0) gives an empty string when no animation is saved, so the comparison fails normally
  // instead of reading past the list.
  auto saved = [&] { return rig.SavedAnimes().value(0); };

  press("tbCopy");  // no selection
  EXPECT_EQ(rig.Changes, 0);
  rig.Patterns()->SetItemIndex(0);
  press("tbCopy");
  EXPECT_EQ(rig.Rows(), QStringList({"Mouth/*A", "Mouth/*A", "999/", "Mouth/*N"}));
  EXPECT_EQ(saved(), QStringLiteral("口:%1,%1,999,%2").arg(a).arg(n));
  // After the copy the selection is still on row 0, so moving up has nowhere to go. Neither this
  // nor the move down from row 3 may store, hence Changes stays at 1.
  press("tbUp");  // the first row stays
  rig.Patterns()->SetItemIndex(3);
  press("tbDown");  // so does the last
  EXPECT_EQ(rig.Changes, 1);
  rig.Patterns()->SetItemIndex(2);
  press("tbDelete");  // no question asked
  EXPECT_EQ(saved(), QStringLiteral("口:%1,%1,%2").arg(a).arg(n));
  EXPECT_EQ(rig.Rows(), QStringList({"Mouth/*A", "Mouth/*A", "Mouth/*N"}));
  rig.Patterns()->SetItemIndex(2);
  press("tbUp");
  EXPECT_EQ(saved(), QStringLiteral("口:%1,%2,%1").arg(a).arg(n));
  // The selection follows the moved row. The two key presses below rely on it: Ctrl+Down takes row
  // 1 back to row 2, and Delete then removes that same row.
  EXPECT_EQ(rig.Patterns()->ItemIndex(), 1);
  QTest::keyClick(rig.Patterns()->ListView(), Qt::Key_Down, Qt::ControlModifier);
  EXPECT_EQ(saved(), QStringLiteral("口:%1,%1,%2").arg(a).arg(n));
  QTest::keyClick(rig.Patterns()->ListView(), Qt::Key_Delete);
  EXPECT_EQ(saved(), QStringLiteral("口:%1,%1").arg(a));
  // Five stores: copy, delete, up, Ctrl+Down and the Delete key. The presses without effect add
  // none.
  EXPECT_EQ(rig.Changes, 5);
}

// On the pattern page, the buttons that act on a selected animation or
// pattern row are enabled only where they act.
TEST(FrameCharaPSDAnime, ThePatternPageEnablesOnlyWhatActs) {
  TAnimeRig rig;
  rig.OpenPatterns();
  const auto enabledAnimes = [&] {
    QStringList captions;
    for (const QToolButton* button : rig.List()->ToolBar()->Buttons())
      if (button->isEnabled()) captions << button->text();
    return captions;
  };
  const auto enabledPatterns = [&] {
    QStringList names;
    for (const QAction* action : rig.Patterns()->ToolBar1()->actions())
      if (action->isEnabled()) names << action->objectName();
    return names;
  };
  EXPECT_EQ(enabledAnimes(), QStringList({"追加"}));  // an empty list
  rig.List()->ItemAdd();
  rig.List()->SetItemIndex(0);
  EXPECT_EQ(enabledAnimes(), QStringList({"追加", "複製", "削除"}));  // one: no move
  rig.List()->ItemCopy();
  rig.List()->SetItemIndex(1);
  EXPECT_EQ(enabledAnimes(), QStringList({"追加", "複製", "削除", "上へ"}));
  rig.List()->SetItemIndex(-1);
  EXPECT_EQ(enabledAnimes(), QStringList({"追加"}));

  TCharaPSDAnimeItem* anime = rig.Costume->Animes().GetAnimes(0);
  anime->Patterns() = {};
  // The patterns were replaced behind the page's back, so ShowList is called by hand to refill the
  // rows and update the buttons.
  rig.Patterns()->ShowList(&anime->Patterns(), &rig.Elements);
  EXPECT_TRUE(enabledPatterns().isEmpty());  // nothing to copy, delete or move
  anime->Patterns() = {rig.PartIndex(1, 0)};
  rig.Patterns()->ShowList(&anime->Patterns(), &rig.Elements);
  EXPECT_TRUE(enabledPatterns().isEmpty());  // nothing selected
  rig.Patterns()->SetItemIndex(0);
  EXPECT_EQ(enabledPatterns(), QStringList({"tbCopy", "tbDelete"}));
  for (QAction* action : rig.Patterns()->ToolBar1()->actions())
    if (action->objectName() == "tbCopy") action->trigger();
  EXPECT_EQ(rig.Patterns()->ItemIndex(), 0);
  // With two rows and the first one selected, moving down becomes possible while moving up does
  // not.
  EXPECT_EQ(enabledPatterns(), QStringList({"tbCopy", "tbDelete", "tbDown"}));
}

TEST(FrameCharaPSDAnime, AnimationsAreAddedCopiedDeletedMovedAndSetOnDisk) {
  TAnimeRig rig;
  rig.OpenPatterns();
  EXPECT_TRUE(rig.List()->isVisible());
  EXPECT_FALSE(rig.Pattern()->PanelAnime()->isVisible());  // nothing to show yet

  // Adding must work without a selection, unlike copying, deleting and moving.
  rig.List()->SetItemIndex(-1);
  rig.List()->ItemAdd();
  EXPECT_EQ(rig.SavedAnimes(), QStringList({"新規アニメーション:"}));
  QApplication::processEvents();
  ClickRow(rig.List()->ListBox(), 0);
  EXPECT_TRUE(rig.Pattern()->PanelAnime()->isVisible());
  EXPECT_EQ(rig.Pattern()->Anime(), rig.Costume->Animes().GetAnimes(0));
  // Patterns are set in memory so that the copy can be seen to carry them along with the caption.
  // The store made by ItemCopy writes both animations.
  rig.Costume->Animes().GetAnimes(0)->Patterns() = {rig.PartIndex(0, 0)};
  rig.List()->ItemCopy();
  EXPECT_EQ(rig.SavedAnimes(),
            QStringList({QStringLiteral("新規アニメーション:%1").arg(rig.PartIndex(0, 0)),
                         QStringLiteral("新規アニメーション（コピー）:%1").arg(rig.PartIndex(0, 0))}));
  rig.List()->SetItemIndex(1);
  rig.List()->ListBox()->ItemUp();
  EXPECT_EQ(rig.SavedAnimes().first().section(':', 0, 0), "新規アニメーション（コピー）");

  // The settings grid of the shown animation.
  TListViewRTTI* grid = rig.Pattern()->PanelConfig()->ListView();
  QStringList rows;
  for (int i = 0; i < grid->RowSettings().Count(); ++i) {
    const TListViewRowItem* row = grid->RowSettings().Rows(i);
    rows << row->PName + "=" + row->Caption + "/" + row->Hint + "/" + QString::number(row->EditType);
  }
  EXPECT_EQ(rows, QStringList({"StyleInt=種類/アニメーションの種類を選択/5",
                               "Interval=間隔/アニメーションの間隔を選択/2",
                               "Speed=速度/アニメーションの速度を選択/2",
                               "Offset=オフセット/アニメーションの開始位置を選択/2"}));
  EXPECT_EQ(grid->RowSettings().Rows(0)->Texts(), QStringList({"なし", "ループ", "ピンポン", "ランダム"}));
  // Which animation is shown after the move is not assumed. The pointer is kept and its index
  // looked up when needed.
  TCharaPSDAnimeItem* shown = rig.Pattern()->Anime();
  ASSERT_NE(shown, nullptr);
  QApplication::processEvents();
  // Places the cursor 10 pixels into column 1, the value column, so that the Return key opens the
  // editor there whatever the real mouse position is.
  grid->CursorPos = [grid] { return grid->viewport()->mapToGlobal(QPoint(grid->ColumnLeft(1) + 10, 5)); };
  // This grid has no hidden rows, so row 3 is "Offset", the fourth entry in the list above.
  grid->SetItemIndex(3);
  QTest::keyClick(grid, Qt::Key_Return);
  auto* edit = qobject_cast<QLineEdit*>(grid->ComponentEdit());
  ASSERT_NE(edit, nullptr);
  edit->setText("7");
  QTest::keyClick(edit, Qt::Key_Return);
  const int index = rig.Costume->Animes().IndexOf(shown);
  EXPECT_EQ(rig.SavedCostume()->Animes().GetAnimes(index)->Offset(), 7);

  // A confirmed delete of the shown animation is stored and leaves nothing shown.
  rig.List()->SetItemIndex(index);
  // Replaces the modal dialog, which would otherwise wait for a user. Cancel must leave the change
  // count as it was; the later replacement answers OK and stays in force for the Delete key too.
  rig.List()->ListBox()->Dialog()->ShowModal = [](TFormConfirmDialog&) {
    return TFormConfirmDialog::kResultCancel;
  };
  const int changes = rig.Changes;
  rig.List()->ItemDelete();
  EXPECT_EQ(rig.Changes, changes);
  rig.List()->ListBox()->Dialog()->ShowModal = [](TFormConfirmDialog&) {
    return TFormConfirmDialog::kResultOk;
  };
  rig.List()->ItemDelete();
  EXPECT_EQ(rig.SavedAnimes().size(), 1);
  EXPECT_EQ(rig.Changes, changes + 1);
  // From here on shown serves as an address to compare with, since its animation has been deleted.
  EXPECT_NE(rig.Pattern()->Anime(), shown);
  rig.List()->SetItemIndex(0);
  QTest::keyClick(rig.List()->ListBox(), Qt::Key_Delete);
  EXPECT_TRUE(rig.SavedAnimes().isEmpty());
  EXPECT_EQ(rig.Pattern()->Anime(), nullptr);
  EXPECT_FALSE(rig.Pattern()->PanelAnime()->isVisible());
}

}  // namespace
