/*
 * Drives a cell-editing list with real key and mouse events and checks what it leaves behind. An
 * editor opens by Enter, which takes the column from the pointer and the row from the item index,
 * or by EditBegin, which names the column. While it is open the list gives up its popup menu;
 * closing hides the editor and gives the menu back, and an accepted text is also written to the
 * cell and passed to OnChange. The rig records those calls, so an empty record proves that nothing
 * was written.
 */
#include "controls/listviewedit.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>

#include "controls/listvieweditplugin.h"
#include "widgettestutil.h"

namespace {

// The fields stand in the order of OnChange's last three arguments, because the rig fills them by
// position.
struct TChange {
  QString Text;
  int Column;
  int Index;
};

// A cell-editing list of three rows and three columns; the pointer is put
// over a column through the list's seam.
struct TEditRig {
  // Changes and Menu are declared before List, so List is destroyed first, while the record and
  // the menu it refers to still exist.
  QList<TChange> Changes;
  QMenu Menu;
  TListViewEdit List;
  // A negative value puts the pointer at x = 299, past the three columns of 80 that end at 240.
  int PointerColumn = 1;

  explicit TEditRig(TListViewEditFixedStyle Style = TListViewEditFixedStyle::fsVertical) {
    RegisterLibraryEditors();
    List.SetFixedStyle(Style);
    List.AddColumn("name", 80);
    List.AddColumn("value", 80);
    List.AddColumn("note", 80);
    for (int i = 0; i < 3; ++i) {
      // Each row gets a single sub-item, so column 2 starts out empty.
      const int row = List.Items()->Add(QStringLiteral("row%1").arg(i));
      List.Items()->AddSubItem(row, QStringLiteral("v%1").arg(i));
    }
    List.SetPopupMenu(&Menu);
    List.resize(300, 150);
    // PointerColumn is read on each call, so a test can move the pointer after construction. The
    // height stays at 5, near the top of the view, whichever row is selected.
    List.CursorPos = [this] {
      const int x = PointerColumn < 0 ? 299 : List.ColumnLeft(PointerColumn) + 10;
      return List.viewport()->mapToGlobal(QPoint(x, 5));
    };
    List.OnChange = [this](QObject*, const QString& Text, int Column, int Index) {
      Changes.append({Text, Column, Index});
    };
  }
  // Gives null when nothing has been opened yet and also when the current editor is not a line
  // edit.
  QLineEdit* Editor() const { return qobject_cast<QLineEdit*>(List.ComponentEdit()); }
  void PressEnter() { QTest::keyClick(&List, Qt::Key_Return); }
};

}  // namespace

TEST(ListViewEdit, EnterOpensTheCellUnderThePointerAndAcceptWritesIt) {
  TEditRig rig;
  ASSERT_TRUE(ShowActive(rig.List));
  rig.List.SetItemIndex(1);
  rig.PressEnter();
  ASSERT_TRUE(rig.List.Edited());
  QLineEdit* editor = rig.Editor();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->text(), "v1");
  EXPECT_EQ(editor->geometry(), rig.List.CellRect(1, 1));
  EXPECT_EQ(rig.List.PopupMenu(), nullptr);

  editor->setText("新しい値");
  QTest::keyClick(editor, Qt::Key_Return);
  ASSERT_EQ(rig.Changes.size(), 1);
  EXPECT_EQ(rig.Changes[0].Text, "新しい値");
  EXPECT_EQ(rig.Changes[0].Column, 1);
  EXPECT_EQ(rig.Changes[0].Index, 1);
  EXPECT_EQ(rig.List.GetCells(1, 1), "新しい値");
  EXPECT_FALSE(rig.List.Edited());
  // Accepting hides the editor but does not delete it, which is why the pointer taken earlier can
  // still be used here.
  EXPECT_TRUE(editor->isHidden());
  EXPECT_EQ(rig.List.PopupMenu(), &rig.Menu);
  EXPECT_TRUE(rig.List.hasFocus());
}

TEST(ListViewEdit, EscAndScrollingCloseWithoutWriting) {
  for (const bool scroll : {false, true}) {
    TEditRig rig;
    // The extra rows overflow the 150 pixel height. Without them the scroll bar would have no
    // range, setValue(5) would be clamped and nothing would scroll.
    for (int i = 0; i < 40; ++i) rig.List.Items()->Add("more");
    ASSERT_TRUE(ShowActive(rig.List));
    rig.List.SetItemIndex(0);
    rig.List.EditBegin(2);
    ASSERT_TRUE(rig.List.Edited());
    // The text must differ from the cell's, or a wrong write on closing would go unnoticed.
    rig.Editor()->setText("changed");
    if (scroll)
      rig.List.verticalScrollBar()->setValue(5);
    else
      QTest::keyClick(rig.Editor(), Qt::Key_Escape);
    EXPECT_FALSE(rig.List.Edited()) << scroll;
    EXPECT_TRUE(rig.Changes.isEmpty()) << scroll;
    EXPECT_EQ(rig.List.GetCells(2, 0), "") << scroll;
    EXPECT_EQ(rig.List.PopupMenu(), &rig.Menu) << scroll;
    EXPECT_TRUE(rig.List.ComponentEdit()->isHidden()) << scroll;
  }
}

TEST(ListViewEdit, NothingOpensAndNothingChangesWhenThereIsNoEditor) {
  struct TCase {
    const char* Name;
    std::function<void(TEditRig&)> Act;
  };
  const TCase cases[] = {
      {"caption column of a fixed grid",
       [](TEditRig& R) {
         R.PointerColumn = 0;
         R.PressEnter();
       }},
      {"pointer right of the last column",
       [](TEditRig& R) {
         R.PointerColumn = -1;
         R.PressEnter();
       }},
      {"read-only cell",
       [](TEditRig& R) {
         // In the vertical styles a setting belongs to a row. The loop below selects row 1, so
         // Settings(1) governs the cell that Enter would open.
         R.List.Settings(1)->EditType = EditIdReadOnly;
         R.PressEnter();
       }},
      {"unknown editor id",
       [](TEditRig& R) {
         R.List.Settings(1)->EditType = 99;
         R.PressEnter();
       }},
      {"text choice without choices",
       [](TEditRig& R) {
         R.List.Settings(1)->EditType = EditIdComboBoxStr;
         R.PressEnter();
       }},
      {"double click on the caption column",
       [](TEditRig& R) {
         R.PointerColumn = 0;
         const QPoint p(10, R.List.visualRect(R.List.Items()->index(1)).center().y());
         SendMouse(R.List.viewport(), QEvent::MouseButtonDblClick, p, Qt::LeftButton, Qt::LeftButton);
       }},
  };
  for (const TCase& c : cases) {
    // This style makes column 0 a caption column. A new rig for each case keeps a changed setting
    // or pointer from reaching the next one.
    TEditRig rig(TListViewEditFixedStyle::fsVerticalFixedColumn);
    ASSERT_TRUE(ShowActive(rig.List));
    rig.List.SetItemIndex(1);
    c.Act(rig);
    EXPECT_FALSE(rig.List.Edited()) << c.Name;
    EXPECT_EQ(rig.List.PopupMenu(), &rig.Menu) << c.Name;
    // Both outcomes count as no editor: none was ever created, or one exists but is hidden.
    EXPECT_TRUE(rig.List.ComponentEdit() == nullptr || rig.List.ComponentEdit()->isHidden()) << c.Name;
  }
}

TEST(ListViewEdit, ChangingHookSetsTheStartTextAndSettingsFollowTheStyle) {
  TEditRig rig(TListViewEditFixedStyle::fsHorizontal);
  ASSERT_TRUE(ShowActive(rig.List));
  // The hook gets the text by reference before the editor shows it, so row 2 starts as "<2>"
  // instead of its cell text "v2".
  rig.List.OnChanging = [](QObject*, QString& Text, int, int Index) {
    Text = QStringLiteral("<%1>").arg(Index);
  };
  rig.List.SetItemIndex(2);
  rig.List.EditBegin(1);
  ASSERT_NE(rig.Editor(), nullptr);
  EXPECT_EQ(rig.Editor()->text(), "<2>");
  // One setting per column: every row of column 1 uses setting 1.
  EXPECT_EQ(rig.List.CellSetting(1, 0), rig.List.Settings(1));
  EXPECT_EQ(rig.List.CellSetting(1, 2), rig.List.Settings(1));
  EXPECT_EQ(rig.List.Settings(1)->Value, "<2>");

  TEditRig vertical;
  EXPECT_EQ(vertical.List.CellSetting(2, 1), vertical.List.Settings(1));
  // VisibleIndexes maps a row to its setting: with {4, 0, 2}, row 0 uses setting 4. Without a
  // mapping, row 1 uses setting 1, as checked above. A negative index has no setting and gives
  // null.
  vertical.List.VisibleIndexes() = {4, 0, 2};
  EXPECT_EQ(vertical.List.CellSetting(2, 0), vertical.List.Settings(4));
  EXPECT_EQ(vertical.List.Settings(-1), nullptr);
}

TEST(ListViewEdit, HintsComeFromTheCellsSetting) {
  TEditRig rig;
  ASSERT_TRUE(ShowActive(rig.List));
  rig.List.Settings(0)->Hint = "幅をピクセルで";
  const QRect row0 = rig.List.visualRect(rig.List.Items()->index(0));
  const QRect row1 = rig.List.visualRect(rig.List.Items()->index(1));
  // x = 100 lies in column 1, which spans 80 to 160. Moving down to row 1, whose setting has no
  // hint, must also clear the old text.
  SendMouse(rig.List.viewport(), QEvent::MouseMove, QPoint(100, row0.center().y()), Qt::NoButton,
            Qt::NoButton);
  EXPECT_EQ(rig.List.CellHint(), "幅をピクセルで");
  SendMouse(rig.List.viewport(), QEvent::MouseMove, QPoint(100, row1.center().y()), Qt::NoButton,
            Qt::NoButton);
  EXPECT_EQ(rig.List.CellHint(), "");
}

TEST(ListViewEdit, DestroyingTheListWithAnEditorOpenFreesItOnce) {
  auto rig = std::make_unique<TEditRig>();
  ASSERT_TRUE(ShowActive(rig->List));
  rig->List.SetItemIndex(0);
  rig->List.EditBegin(1);
  // QPointer turns null when the widget is destroyed, so the test can see the deletion without
  // touching freed memory.
  QPointer<QWidget> editor = rig->List.ComponentEdit();
  ASSERT_FALSE(editor.isNull());
  rig.reset();
  EXPECT_TRUE(editor.isNull());
  // The registry's editor outlives the list; closing it later touches nothing freed.
  ListViewEditPluginList().ClearInstances();
  // Runs pending deleteLater calls now, so that a second deletion of the editor would strike
  // inside this test and not in a later one.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  // A second list opening an editor closes the first one's.
  TEditRig first, second;
  ASSERT_TRUE(ShowActive(first.List));
  first.List.SetItemIndex(0);
  first.List.EditBegin(1);
  second.List.show();
  second.List.SetItemIndex(0);
  second.List.EditBegin(1);
  EXPECT_FALSE(first.List.Edited());
  EXPECT_EQ(first.List.PopupMenu(), &first.Menu);
  EXPECT_TRUE(second.List.Edited());
}
