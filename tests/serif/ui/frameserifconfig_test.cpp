/*
 * Checks two pages through their grids: one edits a settings item and reports changes, the other
 * hands over a display object as a file when its row is pressed. The first test records both
 * callbacks in one list, so their order is tested along with their number. The second follows a
 * chosen layer from the grid into the text of the file offered for dragging.
 */
#include "serif/ui/frameserifconfig.h"

#include <gtest/gtest.h>

#include "controls/dragshellfile.h"
#include "controls/listboxedit.h"
#include "host/alias/aliasmanager.h"
#include "persistence/filebytes.h"
#include "serif/aviutl2serif.h"
#include "serif/serifconfigitem.h"
#include "serif/serifhosteditor.h"
#include "serif/ui/frameserifalias.h"
#include "serifuitest.h"
#include "support/testdatafolder.h"

namespace {

TEST(SettingsPage, TheLineBreakRowReportsItsOwnChangeFirst) {
  RegisterLibraryEditors();
  TSerifConfigItem config;
  // Starting at 5 makes the later pick of 0 a real change.
  config.SetEnterPos(5);
  TFrameSerifConfig page;
  page.resize(300, 300);
  QStringList events;
  page.OnChange = [&](QObject*) { events << "change"; };
  page.OnEnterPosChange = [&](QObject*) { events << "enter"; };
  page.ShowItem(&config);
  ASSERT_TRUE(ShowActive(page));
  EXPECT_EQ(GridRows(*page.Grid()), QStringList({"SecStart=0", "SecEnd=0.05", "EnterPos=5"}));

  ASSERT_TRUE(PickGridChoice(*page.Grid(), 2, 0));  // "自動改行なし"
  EXPECT_EQ(config.EnterPos(), 0);
  // The position in the drop-down equals the stored value: entry 0 turns breaking off and entry 10
  // stores 10.
  ASSERT_TRUE(PickGridChoice(*page.Grid(), 2, 10));  // "10"
  EXPECT_EQ(config.EnterPos(), 10);
  ASSERT_TRUE(TypeGridText(*page.Grid(), 0, QStringLiteral("0.25")));
  EXPECT_DOUBLE_EQ(config.SecStart(), 0.25);
  // Each of the two EnterPos picks gives "enter" and then "change", while the SecStart edit gives
  // "change" alone: 2 + 2 + 1 = 5 events. Showing the item adds none.
  EXPECT_EQ(events, QStringList({"enter", "change", "enter", "change", "change"}));

  page.ShowItem(nullptr);
  EXPECT_EQ(page.Grid()->Items()->Count(), 0);
}

TEST(DisplayPage, APressHandsOverADisplayObjectOfTheChosenLayer) {
  RegisterLibraryEditors();
  TTestDataFolder dataFolder;
  TAliasManager alias;
  THostSerifEditor editor;
  // Takes the alias manager and the editor declared above it, and the page below points to it, so
  // this order destroys each user before what it uses.
  TAviUtl2Serif serif(alias, editor);
  TFrameSerifAlias page;
  page.resize(300, 400);
  page.SetSerif(&serif);
  page.ShowList();
  ASSERT_TRUE(ShowActive(page));
  ASSERT_EQ(page.ListBox()->count(), 1);
  EXPECT_EQ(page.ListBox()->item(0)->text(), QStringLiteral("セリフ表示"));
  // Every new window starts at "レイヤー 1".
  EXPECT_EQ(GridRows(*page.Grid()), QStringList({"LayerSerif=1"}));

  ASSERT_TRUE(PickGridChoice(*page.Grid(), 0, 2));  // "レイヤー 3"
  // The layer is held counting from 1 here, unlike on the cast page: position 2 gives 3.
  EXPECT_EQ(page.AliasItem().LayerSerif(), 3);
  const QPoint row = page.ListBox()->visualItemRect(page.ListBox()->item(0)).center();
  QTest::mousePress(page.ListBox()->viewport(), Qt::LeftButton, {}, row);
  QTest::mouseRelease(page.ListBox()->viewport(), Qt::LeftButton, {}, row);
  ASSERT_EQ(page.DragSource()->DragFiles().size(), 1);
  // The two parts are joined as they are, so the folder must end with a separator.
  const QString path = page.DragSource()->DragFolder() + page.DragSource()->DragFiles().first();
  const QString text = QString::fromUtf8(FileBytes(path));
  // The object's own layer counts from 0, so layer 3 becomes layer=2, while the script text below
  // keeps 3.
  EXPECT_TRUE(text.startsWith(QStringLiteral("[0]\r\nlayer=2\r\n"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("effect.name=テキスト\r\n"))) << text.toStdString();
  // The doubled backslash expects a literal backslash and n: the script's line break is escaped
  // inside the value.
  EXPECT_TRUE(text.contains(QStringLiteral("local layer=3\\n"))) << text.toStdString();

  // Nothing to hand over without a sender.
  page.SetSerif(nullptr);
  QTest::mousePress(page.ListBox()->viewport(), Qt::LeftButton, {}, row);
  QTest::mouseRelease(page.ListBox()->viewport(), Qt::LeftButton, {}, row);
  // The earlier press left one file in the list, so an empty list shows that this press cleared
  // it.
  EXPECT_TRUE(page.DragSource()->DragFiles().isEmpty());
}

}  // namespace
