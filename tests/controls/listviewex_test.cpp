/*
 * Checks the report list that the cell-editing list's rows and columns also rely on: row and cell
 * access, column widths, caption editing, painting, selection, heights, wheel and hints. Fill
 * gives each row values derived from its number, so a row that was moved or copied only in part
 * shows up in a comparison. Tests that depend on layout, painting or focus show the list first and
 * wait, because sizes and scroll ranges are settled only then. Row calls with a bad index are
 * expected to leave the list unchanged.
 */
#include "controls/listviewex.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QWheelEvent>

#include "support/debugcapture.h"
#include "widgettestutil.h"

namespace {

// A report list of Count rows "r0".."rN" with two cells each.
void Fill(TListViewEx& List, int Count) {
  // Row 2 becomes "r2" with sub-item "a2", image 2 and data 20.
  for (int i = 0; i < Count; ++i) {
    const int row = List.Items()->Add(QStringLiteral("r%1").arg(i));
    List.Items()->AddSubItem(row, QStringLiteral("a%1").arg(i), i);
    List.Items()->SetImageIndex(row, i);
    List.Items()->SetData(row, i * 10);
  }
}

QStringList Captions(const TListViewEx& List) {
  QStringList captions;
  for (int i = 0; i < List.Items()->Count(); ++i) captions << List.Items()->Caption(i);
  return captions;
}

// Compares the objects attached to sub-items as well as the texts. The sizes are compared first,
// so the loop cannot index past the end of B's sub-items.
bool SameItem(const TListViewItem& A, const TListViewItem& B) {
  if (A.Caption != B.Caption || A.ImageIndex != B.ImageIndex || A.Data != B.Data ||
      A.SubItems.size() != B.SubItems.size())
    return false;
  for (int i = 0; i < A.SubItems.size(); ++i)
    if (A.SubItems[i].Text != B.SubItems[i].Text || A.SubItems[i].Object != B.SubItems[i].Object)
      return false;
  return true;
}

}  // namespace

TEST(ListViewEx, InsertPlacesAnEmptyRowAndChecksTheIndex) {
  TListViewEx list;
  Fill(list, 3);
  EXPECT_EQ(list.Insert(0), 0);
  EXPECT_EQ(Captions(list), (QStringList{"", "r0", "r1", "r2"}));
  EXPECT_EQ(list.Items()->SubItemCount(0), 0);
  // An index equal to the row count appends. There are four rows here, so 4 is accepted;
  // afterwards there are five, so 6 is out of range and yields -1 without adding a row.
  EXPECT_EQ(list.Insert(4), 4);
  EXPECT_EQ(list.Insert(6), -1);
  EXPECT_EQ(list.Insert(-1), -1);
  EXPECT_EQ(list.Items()->Count(), 5);
}

TEST(ListViewEx, ExchangeSwapsWholeRowsInEitherOrder) {
  TListViewEx a, b;
  Fill(a, 3);
  Fill(b, 3);
  // The two lists get the same pair in opposite order and must end up equal, whichever index is
  // the larger.
  a.Exchange(2, 0);
  b.Exchange(0, 2);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(SameItem(a.Items()->Item(i), b.Items()->Item(i))) << i;
  EXPECT_EQ(Captions(a), (QStringList{"r2", "r1", "r0"}));
  EXPECT_EQ(a.Items()->Data(0), QVariant(20));
  EXPECT_EQ(a.Items()->ImageIndex(0), 2);
  EXPECT_EQ(a.Items()->SubItem(0, 0), "a2");

  const TListViewItem before = a.Items()->Item(0);
  // One bad index on either side is enough to refuse the whole exchange.
  a.Exchange(0, 5);
  a.Exchange(-1, 0);
  EXPECT_TRUE(SameItem(a.Items()->Item(0), before));
}

TEST(ListViewEx, CellsAppendMissingSubItemsAndIgnoreBadColumns) {
  TListViewEx list;
  for (const char* caption : {"名称", "値", "三", "四"}) list.AddColumn(caption, 50);
  Fill(list, 1);
  // Reading column 3 of a row with one sub-item fills the gap: four columns less the caption make
  // three sub-items. Column 4 does not exist and row 1 is missing, so those reads give an empty
  // string.
  EXPECT_EQ(list.GetCells(3, 0), QString());
  EXPECT_EQ(list.Items()->SubItemCount(0), 3);
  EXPECT_EQ(list.GetCells(0, 0), "r0");
  EXPECT_EQ(list.GetCells(1, 0), "a0");
  EXPECT_EQ(list.GetCells(4, 0), QString());
  EXPECT_EQ(list.GetCells(1, 1), QString());
  list.SetCells(2, 0, "x");
  list.SetCells(0, 0, "caption");
  list.SetCells(9, 0, "ignored");
  // Column 0 is the caption, so column 2 is stored as sub-item 1.
  EXPECT_EQ(list.Items()->SubItem(0, 1), "x");
  EXPECT_EQ(list.Items()->Caption(0), "caption");
  EXPECT_EQ(list.Items()->SubItemCount(0), 3);

  EXPECT_EQ(list.ColumnLeft(0), 0);
  // The left edge is the sum of the widths before it, 50 + 50 for column 2, and equals the right
  // edge of column 1. A column that does not exist gives 0.
  EXPECT_EQ(list.ColumnLeft(2), 100);
  EXPECT_EQ(list.ColumnRight(1), 100);
  EXPECT_EQ(list.ColumnRight(4), 0);
}

TEST(ListViewEx, StretchedColumnTakesTheFreeWidth) {
  TListViewEx list;
  list.SetVertScrollBarVisible(false);
  list.AddColumn("a", 80);
  list.AddColumn("b", 100);
  list.resize(400, 200);
  list.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
  // Read after the window is exposed, when the viewport has its real width. The stretched column
  // gets what the other one, 80 wide, leaves over.
  const int client = list.viewport()->width();
  list.AutoAdjustColumnWidth(1);
  EXPECT_EQ(list.ColumnWidth(1), client - 80);
  list.AutoAdjustColumnWidth(2);  // no such column
  EXPECT_EQ(list.ColumnWidth(0), 80);

  // A resize stretches the second column once it has settled.
  list.resize(500, 200);
  // The stretch does not have to happen inside resize, so the event loop runs briefly before the
  // width is read.
  QTest::qWait(1);
  QCoreApplication::processEvents();
  EXPECT_EQ(list.ColumnWidth(1), list.viewport()->width() - 80);
}

TEST(ListViewEx, CaptionEditReportsCancelAndAccept) {
  struct TCase {
    const char* Name;
    int Key;
    bool OwnerAccepts;
    QString Caption;
    QStringList Debug;
  };
  // Esc reports an empty text and leaves the caption at "r1" even though the owner's handler sets
  // Accept to true. A refused Enter gives the same debug lines as an accepted one; just the
  // caption differs.
  const TCase cases[] = {
      {"Esc",
       Qt::Key_Escape,
       true,
       "r1",
       {"LVN_BEGINLABELEDIT 発生", "LVN_ENDLABELEDIT 発生", "pszText = nil → キャンセル判定"}},
      {"Enter",
       Qt::Key_Return,
       true,
       "新しい名前",
       {"LVN_BEGINLABELEDIT 発生", "LVN_ENDLABELEDIT 発生", "New Caption = 新しい名前"}},
      {"Enter refused by the owner",
       Qt::Key_Return,
       false,
       "r1",
       {"LVN_BEGINLABELEDIT 発生", "LVN_ENDLABELEDIT 発生", "New Caption = 新しい名前"}},
  };
  for (const TCase& c : cases) {
    QStringList edited;
    QMenu menu;
    TListViewEx list;
    list.AddColumn("name", 100);
    Fill(list, 3);
    list.SetPopupMenu(&menu);
    list.resize(200, 200);
    ASSERT_TRUE(ShowActive(list));
    bool acceptSeen = false;
    list.OnCaptionEdited = [&](QObject*, int Item, const QString& Text, bool& Accept) {
      edited << QStringLiteral("%1:%2").arg(Item).arg(Text);
      // Accept arrives preset, true for Enter and false for Esc. It must be noted before the
      // handler overwrites it.
      acceptSeen = Accept;
      Accept = c.OwnerAccepts;
    };
    // Starts after the rows are filled, so that only output from the edit itself is compared.
    TDebugOutputCapture capture;
    list.BeginEdit(1);
    ASSERT_TRUE(list.CaptionEditing()) << c.Name;
    EXPECT_EQ(list.PopupMenu(), nullptr);
    auto* editor = list.viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText("新しい名前");
    QTest::keyClick(editor, Qt::Key(c.Key));
    // Closing the editor may finish through queued events, so these are run before the results are
    // read.
    QCoreApplication::processEvents();
    const bool cancelled = c.Key == Qt::Key_Escape;
    EXPECT_EQ(edited, QStringList{cancelled ? QString("1:") : QString("1:新しい名前")}) << c.Name;
    EXPECT_EQ(acceptSeen, !cancelled) << c.Name;
    EXPECT_EQ(list.Items()->Caption(1), c.Caption) << c.Name;
    EXPECT_EQ(capture.Texts(), c.Debug) << c.Name;
    EXPECT_FALSE(list.CaptionEditing());
    EXPECT_EQ(list.PopupMenu(), &menu);
  }
}

TEST(ListViewEx, RefusedOrImpossibleCaptionEditLeavesTheListAsItWas) {
  QMenu menu;
  TListViewEx list;
  list.AddColumn("name", 100);
  Fill(list, 2);
  list.SetPopupMenu(&menu);
  list.OnCaptionEditBegin = [](QObject*, int, bool& Allow) { Allow = false; };
  list.BeginEdit(0);
  // A veto must leave no trace: no editing state, no editor widget, and the popup menu still
  // attached.
  EXPECT_FALSE(list.CaptionEditing());
  EXPECT_EQ(list.PopupMenu(), &menu);
  EXPECT_EQ(list.viewport()->findChild<QLineEdit*>(), nullptr);

  list.OnCaptionEditBegin = nullptr;
  list.SetReadOnly(true);
  list.BeginEdit(0);
  list.SetReadOnly(false);
  // The list has two rows, so index 5 cannot be edited even though it is writable again.
  list.BeginEdit(5);
  EXPECT_EQ(list.viewport()->findChild<QLineEdit*>(), nullptr);
}

TEST(ListViewEx, StripedRows) {
  TListViewEx list;
  list.AddColumn("name", 100);
  list.AddColumn("value", 100);
  Fill(list, 4);
  list.SetRowColorStriped(true);
  list.SetItemIndex(2);
  list.resize(240, 200);
  list.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
  const QImage image = list.viewport()->grab().toImage();
  // Even rows take the stripe colour and odd rows stay white. Row 2 would be striped too, but its
  // selection colour wins.
  const int expected[] = {0xF0F0F0, 0xFFFFFF, 0x800000, 0xFFFFFF};
  for (int row = 0; row < 4; ++row) {
    const QRect r = list.visualRect(list.Items()->index(row));
    // The sample lies near the right edge, where the short captions do not reach, so text pixels
    // cannot disturb it.
    EXPECT_EQ(image.pixelColor(r.right() - 1, r.top() + 1), Bgr(expected[row])) << row;
  }
}

TEST(ListViewEx, SelectAllOnlyWithMultiSelection) {
  TListViewEx list;
  Fill(list, 3);
  list.SelectAll();
  EXPECT_TRUE(list.SelectedRows().isEmpty());
  list.SetMultiSelect(true);
  list.SelectAll();
  EXPECT_EQ(list.SelectedRows(), (QList<int>{0, 1, 2}));
  list.SelectClear();
  EXPECT_EQ(list.ItemIndex(), -1);
}

TEST(ListViewEx, HeightsOfRowsAndOfTheWholeView) {
  TListViewEx list;
  list.AddColumn("name", 100);
  // Without rows there is nothing to measure, so the row height is derived from the font and must
  // still be above zero.
  EXPECT_EQ(list.ItemHeight(), list.fontMetrics().height() + 8);
  EXPECT_GT(list.ItemHeight(), 0);
  const int header = list.Header()->sizeHint().height();
  EXPECT_EQ(list.GetViewHeight(), header + (6 + QFontInfo(list.font()).pixelSize()) + 4);

  list.SetItemHeight(30);
  Fill(list, 4);
  list.resize(200, 400);
  list.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
  EXPECT_EQ(list.visualRect(list.Items()->index(0)).height(), 30);
  EXPECT_EQ(list.ItemHeight(), 30);
  // The view height counts one row more than there are: four rows of 30 give header + 150 + 4. The
  // empty list above follows the same rule and makes room for one row.
  EXPECT_EQ(list.GetViewHeight(), header + 30 * 5 + 4);
}

TEST(ListViewEx, WheelVetoAndHints) {
  TListViewEx list;
  list.AddColumn("name", 100);
  Fill(list, 60);
  list.resize(200, 150);
  list.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
  bool veto = true;
  list.OnWheelScrollRequest = [&](QObject*, int Delta, Qt::KeyboardModifiers, bool& Handled) {
    // One wheel notch down is -120. While Handled comes back true, the list neither scrolls nor
    // looks up a hint.
    EXPECT_EQ(Delta, -120);
    Handled = veto;
  };
  list.OnGetHint = [](QObject*, int Index, QString& Hint) { Hint = QStringLiteral("file %1").arg(Index); };
  const QPoint inside(20, 10);
  // The hint is looked up at this position, so it has to match the point the wheel events are sent
  // to.
  list.CursorPos = [&] { return list.viewport()->mapToGlobal(inside); };
  auto wheel = [&] {
    QWheelEvent event(QPointF(inside), QPointF(list.viewport()->mapToGlobal(inside)), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(list.viewport(), &event);
  };
  wheel();
  EXPECT_EQ(list.verticalScrollBar()->value(), 0);
  EXPECT_EQ(list.LastHintIndex(), -1);
  veto = false;
  wheel();
  EXPECT_GT(list.verticalScrollBar()->value(), 0);
  // The pointer stays still while the rows move beneath it, so the hint must belong to the row
  // found there after the scroll, not before it.
  EXPECT_EQ(list.LastHintIndex(), list.indexAt(inside).row());
  EXPECT_EQ(list.LastHintText(), QStringLiteral("file %1").arg(list.LastHintIndex()));

  list.SetTopIndex(0);
  EXPECT_EQ(list.TopIndex(), 0);
  list.SetTopIndex(59);
  // The last of 60 rows cannot reach the top while rows above it still fill the view, so the test
  // asks only for a top row far down.
  EXPECT_GT(list.TopIndex(), 40);
}
