/*
 * Tests a tool bar whose buttons take caption, hint and picture from a table indexed by action
 * kind, together with the drawn pictures and a popup menu builder. Add looks up the table entry,
 * places the button to the right of what is already there and ties its click to the given
 * procedure; Clear empties the bar so that placement starts over.
 */
#include "controls/frametoolbaraction.h"

#include <gtest/gtest.h>

#include <QToolButton>

#include "controls/actionicons.h"
#include "controls/popupmenubuilder.h"

TEST(FrameToolBarAction, ButtonsFollowTheTableAndRunTheirProcedures) {
  TFrameToolBarAction bar;
  QStringList ran;
  // Without a procedure no button is made: Add returns null and the count stays 0.
  EXPECT_EQ(bar.Add(TToolBarActionKind::taDelete, nullptr), nullptr);
  EXPECT_EQ(bar.Count(), 0);
  EXPECT_TRUE(bar.Buttons().isEmpty());

  QToolButton* up = bar.Add(TToolBarActionKind::taUp, [&] { ran << "p"; });
  bar.AddSeparator(10);
  QToolButton* del = bar.Add(TToolBarActionKind::taDelete, [&] { ran << "q"; });
  ASSERT_EQ(bar.Count(), 2);
  ASSERT_EQ(bar.Buttons(), (QList<QToolButton*>{up, del}));
  EXPECT_EQ(up->text(), "上へ");
  EXPECT_EQ(up->toolTip(), "選択した要素を上へ移動");
  EXPECT_EQ(del->text(), "削除");
  EXPECT_EQ(del->toolTip(), "要素を削除");
  EXPECT_EQ(del->property("ImageIndex").toInt(), 5);
  EXPECT_EQ(del->icon().pixmap(32).toImage(), bar.ImageList()[5].pixmap(32).toImage());
  EXPECT_EQ(up->geometry().left(), 1);
  // The left margin is 1 and the separator adds its 10 to the running position, but it is not
  // counted as a button.
  EXPECT_EQ(del->geometry().left(), 1 + up->width() + 10);
  EXPECT_GE(up->width(), TFrameToolBarAction::kButtonWidth);
  EXPECT_EQ(up->height(), TFrameToolBarAction::kButtonHeight);

  // Clicked in the reverse of the order they were added, so the log proves that each button runs
  // its own procedure.
  del->click();
  up->click();
  EXPECT_EQ(ran, (QStringList{"q", "p"}));
}

TEST(FrameToolBarAction, ClearFromAButtonsOwnProcedure) {
  TFrameToolBarAction bar;
  // The procedure clears the bar while the click of the button being removed is still under way,
  // so that button has to outlive its own click. The replacement added here must be the sole
  // button and start at the left margin again.
  bar.Add(TToolBarActionKind::taRefresh, [&] {
    bar.Clear();
    bar.Add(TToolBarActionKind::taRead, [] {});
  });
  bar.Buttons()[0]->click();
  ASSERT_EQ(bar.Count(), 1);
  ASSERT_EQ(bar.Buttons().size(), 1);
  EXPECT_EQ(bar.Buttons()[0]->text(), "読込");
  EXPECT_EQ(bar.Buttons()[0]->geometry().left(), 1);
}

TEST(FrameToolBarAction, TableAndPictures) {
  EXPECT_EQ(ToolBarActionDef(TToolBarActionKind::taWrite).Caption, "書込");
  EXPECT_EQ(ToolBarActionDef(TToolBarActionKind::taWrite).Hint, "AviUtl2へ書き込み");
  EXPECT_EQ(ToolBarActionDef(TToolBarActionKind::taMusic).ImageIndex, 7);
  QList<QImage> pictures;
  for (int i = 0; i < kActionIconCount; ++i) {
    const QImage image = DrawActionIcon(i);
    EXPECT_EQ(image.size(), QSize(32, 32));
    // Counts pixels that are not fully transparent. More than 40 of the 1024 rules out an empty
    // picture, and the comparison below rules out two equal ones.
    int inked = 0;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) inked += qAlpha(image.pixel(x, y)) > 0;
    EXPECT_GT(inked, 40) << i;
    for (const QImage& earlier : pictures) EXPECT_NE(image, earlier) << i;
    pictures.append(image);
  }
}

TEST(PopupMenuBuilder, ItemsCarryTagStateAndHandler) {
  TPopupMenuBuilder menu;
  QList<int> clicked;
  auto onClick = [&](QAction* Item) { clicked.append(MenuItemTag(Item)); };
  QAction* send = menu.AddMenuItem("送る", 7, onClick);
  QAction* off = menu.AddMenuItem("無効", 8, onClick, false);
  EXPECT_EQ(menu.actions(), (QList<QAction*>{send, off}));
  EXPECT_EQ(send->text(), "送る");
  EXPECT_FALSE(off->isEnabled());
  // One handler serves both items and tells them apart by the tag read back from the action.
  send->trigger();
  EXPECT_EQ(clicked, QList<int>{7});
  menu.Clear();
  EXPECT_TRUE(menu.actions().isEmpty());
}
