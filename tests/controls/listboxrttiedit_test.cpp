/*
 * Tests an editor that shows a list of entries as rows and keeps rows, entries and the list file
 * in step. Each test builds a rig that saves a small list, shows it in the editor and logs events
 * and questions in one sequence, so their order can be checked. New, rename and move change the
 * entries in memory and raise DataChange; copy and delete also write the whole list to its file.
 * The confirmation dialog is answered by the rig without being shown.
 */
#include "controls/listboxrttiedit.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include "controls/formconfirmdialog.h"
#include "rttieditsample.h"
#include "widgettestutil.h"

namespace {

// The properties in which the expected entries differ. ListFileOf writes Hint empty for each of
// them.
struct TEntry {
  QString Caption;
  int Size;
};

// The list file a list of these entries is stored as.
QByteArray ListFileOf(const QList<TEntry>& Entries) {
  // The file starts with the UTF-8 byte order mark and its lines end in CR LF. An entry {"A", 1}
  // at index 0 becomes the section [0] with Size=1, Caption=A and an empty Hint.
  QByteArray text("\xEF\xBB\xBF");
  for (int i = 0; i < Entries.size(); ++i)
    text += QStringLiteral("[%1]\r\nSize=%2\r\nCaption=%3\r\nHint=\r\n")
                .arg(i)
                .arg(Entries[i].Size)
                .arg(Entries[i].Caption)
                .toUtf8();
  return text;
}

QByteArray BytesOf(const QString& Path) {
  QFile f(Path);
  // A file that cannot be opened reads as empty.
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// An editor over a saved list of entries A..E (Size 1..5), with every event
// and question written to one log.
template <class TEditor = TListBoxRTTIEdit<TSampleEditItem>>
struct TEditorRig {
  // Declared first and so destroyed last: the directory holding the list file outlives the list
  // and the editor.
  QTemporaryDir Dir;
  TListBoxRTTIList<TSampleEditItem> List;
  TEditor Edit;
  QStringList Log;
  int Answer = TFormConfirmDialog::kResultOk;

  explicit TEditorRig(const QStringList& Captions = {"A", "B", "C", "D", "E"}) {
    List.SetFilename(Dir.filePath("List.ini"));
    for (int i = 0; i < Captions.size(); ++i) {
      TSampleEditItem* item = List.AddNew();
      item->SetCaption(Captions[i]);
      item->SetSize(i + 1);
    }
    // Saved before the handlers are set, so the file holds the starting state and the log begins
    // empty.
    List.SaveToFile();
    Edit.ShowList(&List);
    Edit.resize(200, 200);
    Edit.SetDefaultCaption(QStringLiteral("新規"));
    Edit.OnDataChange = [this](QObject*) { Log.append("DataChange"); };
    Edit.OnEdited = [this](QObject*, int Index, const QString& Text) {
      Log.append(QStringLiteral("Edited %1 %2").arg(Index).arg(Text));
    };
    Edit.OnDeleteItem = [this](QObject*, TListBoxRTTIItem* Item) {
      Log.append("OnDeleteItem " + Item->Caption());
    };
    Edit.Dialog()->CursorPos = [] { return QPoint(10, 10); };
    Edit.Dialog()->WorkArea = [](const QPoint&) { return QRect(0, 0, 800, 600); };
    // Takes the place of the modal loop: it logs the question and returns the answer chosen by the
    // test.
    Edit.Dialog()->ShowModal = [this](TFormConfirmDialog& D) {
      Log.append("Asked " + D.PanelCaption()->text());
      return Answer;
    };
    // The pointer is static and therefore shared. With two rigs alive, the one built last receives
    // the entries.
    TSampleEditItem::DeleteLog = &Log;
  }
  // Without this the static pointer would still refer to the log of a rig that no longer exists.
  ~TEditorRig() { TSampleEditItem::DeleteLog = nullptr; }

  QStringList Captions() const {
    QStringList captions;
    for (TSampleEditItem* item : List) captions.append(item->Caption());
    return captions;
  }
  // Row texts, each checked to carry the list's entry at its index.
  QStringList Rows() const {
    QStringList rows;
    for (int i = 0; i < Edit.count(); ++i) {
      rows.append(Edit.item(i)->text());
      EXPECT_EQ(Edit.RowItem(i), i < List.Count() ? List[i] : nullptr) << i;
    }
    return rows;
  }
  QByteArray File() const { return BytesOf(List.Filename()); }
  void Select(std::initializer_list<int> Rows) {
    // Extended selection lets several rows be selected together; in single selection each
    // setSelected would drop the row before it.
    Edit.setSelectionMode(QAbstractItemView::ExtendedSelection);
    Edit.clearSelection();
    for (int row : Rows) Edit.item(row)->setSelected(true);
  }
};

}  // namespace

TEST(ListBoxRTTIEdit, ShowListMirrorsTheCaptions) {
  TEditorRig rig;
  EXPECT_EQ(rig.Rows(), QStringList({"A", "B", "C", "D", "E"}));
  TListBoxRTTIList<TSampleEditItem> empty;
  // The editor can be switched to another list at any point after the first. ItemNew then adds to
  // the list on show, which is why empty ends up with one entry.
  rig.Edit.ShowList(&empty);
  EXPECT_EQ(rig.Edit.count(), 0);
  EXPECT_EQ(rig.Edit.ItemNew()->Caption(), "新規");
  EXPECT_EQ(empty.Count(), 1);
}

TEST(ListBoxRTTIEdit, NewGoesBeforeTheSelectionAndDoesNotWriteTheFile) {
  struct TCase {
    int Selected;
    QStringList Expected;
  };
  // Without a selection (-1) the new entry goes to the end. With row 2 selected it takes index 2
  // and C moves on to 3.
  const TCase cases[] = {
      {-1, {"A", "B", "C", "D", "E", "新規"}},
      {2, {"A", "B", "新規", "C", "D", "E"}},
      {0, {"新規", "A", "B", "C", "D", "E"}},
  };
  for (const TCase& c : cases) {
    TEditorRig rig;
    const QByteArray before = rig.File();
    rig.Edit.setCurrentRow(c.Selected);
    TSampleEditItem* item = rig.Edit.ItemNew();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(rig.Captions(), c.Expected) << c.Selected;
    EXPECT_EQ(rig.Rows(), c.Expected) << c.Selected;
    EXPECT_EQ(rig.List.IndexOf(item), c.Expected.indexOf("新規"));
    EXPECT_EQ(rig.Log, QStringList({"DataChange"}));
    // A new entry stays in memory for now; the file keeps its bytes until an operation that saves.
    EXPECT_EQ(rig.File(), before);
  }
}

TEST(ListBoxRTTIEdit, CopyGoesBelowWithAllPropertiesAndWritesTheFile) {
  TEditorRig rig({"Eye", "Mouth"});
  // Changed in memory only. The copy takes the hint over, and saving writes the whole list, so it
  // reaches the file in both sections.
  rig.List[0]->SetHint("blink");
  rig.Edit.setCurrentRow(0);
  TSampleEditItem* copy = rig.Edit.ItemCopy();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(rig.List.IndexOf(copy), 1);
  EXPECT_EQ(rig.Rows(), QStringList({"Eye", "Eye（コピー）", "Mouth"}));
  EXPECT_EQ(copy->Size(), 1);
  EXPECT_EQ(copy->Hint(), "blink");
  EXPECT_EQ(rig.Log, QStringList({"DataChange"}));
  // Sections are numbered by position, so Mouth moves from [1] to [2].
  EXPECT_EQ(rig.File(), QByteArray("\xEF\xBB\xBF[0]\r\nSize=1\r\nCaption=Eye\r\nHint=blink\r\n"
                                   "[1]\r\nSize=1\r\nCaption=Eye（コピー）\r\nHint=blink\r\n"
                                   "[2]\r\nSize=2\r\nCaption=Mouth\r\nHint=\r\n"));

  // With nothing selected there is nothing to copy: the result is null, no event is raised and the
  // file is left alone.
  TEditorRig none;
  const QByteArray before = none.File();
  EXPECT_EQ(none.Edit.ItemCopy(), nullptr);
  EXPECT_EQ(none.List.Count(), 5);
  EXPECT_TRUE(none.Log.isEmpty());
  EXPECT_EQ(none.File(), before);
}

TEST(ListBoxRTTIEdit, NewRenameAndMoveReachTheFileWithTheNextCopy) {
  TEditorRig rig({"A", "B"});
  rig.Edit.setCurrentRow(0);
  rig.Edit.ItemNew();  // before A; A stays selected
  rig.Edit.setCurrentRow(0);
  rig.Edit.ItemReName();
  ASSERT_TRUE(rig.Edit.IsEditing());
  rig.Edit.EditBox()->setText("Eye");
  QTest::keyClick(rig.Edit.EditBox(), Qt::Key_Return);
  // Exchanges the renamed entry with A, giving A, Eye, B, and the selection moves along to row 1.
  rig.Edit.ItemDown();
  EXPECT_EQ(rig.Edit.currentRow(), 1);
  // After adding, renaming and moving, the file still holds the two entries the rig saved.
  EXPECT_EQ(rig.File(), ListFileOf({{"A", 1}, {"B", 2}}));
  rig.Edit.setCurrentRow(2);
  rig.Edit.ItemCopy();
  // The copy saves everything that was pending. Eye has Size 0 because it was made by ItemNew and
  // its size was not set.
  EXPECT_EQ(rig.File(), ListFileOf({{"A", 1}, {"Eye", 0}, {"B", 2}, {"B（コピー）", 2}}));
  EXPECT_EQ(rig.Log, QStringList({"DataChange", "DataChange", "Edited 0 Eye", "DataChange", "DataChange"}));
}

TEST(ListBoxRTTIEdit, RenameChangesTheCaptionBeforeOnEditedAndEscKeepsIt) {
  TEditorRig rig;
  rig.Edit.ItemReName();  // nothing selected
  EXPECT_FALSE(rig.Edit.IsEditing());

  rig.Edit.setCurrentRow(3);
  rig.Edit.ItemReName();
  EXPECT_EQ(rig.Edit.EditingIndex(), 3);
  rig.Edit.EditBox()->setText("Brow");
  // Esc drops the typed text: the caption stays "D" and no event is logged.
  QTest::keyClick(rig.Edit.EditBox(), Qt::Key_Escape);
  EXPECT_EQ(rig.List[3]->Caption(), "D");
  EXPECT_TRUE(rig.Log.isEmpty());

  rig.Edit.ItemReName();
  rig.Edit.EditBox()->setText("Brow");
  QTest::keyClick(rig.Edit.EditBox(), Qt::Key_Return);
  EXPECT_EQ(rig.List[3]->Caption(), "Brow");
  EXPECT_EQ(rig.Rows(), QStringList({"A", "B", "C", "Brow", "E"}));
  // DataChange comes before Edited, so the entry already has its new caption when the owner is
  // told of the edit.
  EXPECT_EQ(rig.Log, QStringList({"DataChange", "Edited 3 Brow"}));
}

TEST(ListBoxRTTIEdit, DeleteAsksRespectsMinItemCountAndSelectsTheLowestPlace) {
  // Remaining and SelectedAfter are compared only in cases where Deletes is true.
  struct TCase {
    const char* Name;
    QStringList Captions;
    int MinItemCount;
    std::initializer_list<int> Selected;
    int Answer;
    bool Deletes;
    QStringList Remaining;
    int SelectedAfter;
    QStringList Log;
  };
  const int ok = TFormConfirmDialog::kResultOk;
  const QStringList five = {"A", "B", "C", "D", "E"};
  // Entries go from the highest row down, so the lower indexes stay valid: for rows 1 and 3, D
  // goes before B. Row 1, the lowest deleted place, is then selected and holds C. After deleting
  // row 4 of five there is no row 4 left, so row 3 is selected. Two of five may go with a minimum
  // of 3, since 3 remain, but not with a minimum of 4.
  const TCase cases[] = {
      {"rows 1 and 3 of five",
       five,
       0,
       {1, 3},
       ok,
       true,
       {"A", "C", "E"},
       1,
       {"Asked 「B」ほか1件を削除しますか？", "DeleteItem D", "OnDeleteItem D", "DeleteItem B",
        "OnDeleteItem B"}},
      {"the last row",
       five,
       0,
       {4},
       ok,
       true,
       {"A", "B", "C", "D"},
       3,
       {"Asked 「E」を削除しますか？", "DeleteItem E", "OnDeleteItem E"}},
      {"the only row",
       {"A"},
       0,
       {0},
       ok,
       true,
       {},
       -1,
       {"Asked 「A」を削除しますか？", "DeleteItem A", "OnDeleteItem A"}},
      {"leaving exactly the minimum",
       five,
       3,
       {0, 4},
       ok,
       true,
       {"B", "C", "D"},
       0,
       {"Asked 「A」ほか1件を削除しますか？", "DeleteItem E", "OnDeleteItem E", "DeleteItem A",
        "OnDeleteItem A"}},
      // Nothing could go: no question that would be answered in vain.
      {"below the minimum", five, 4, {0, 4}, ok, false, {}, 0, {}},
      {"one item, minimum 1", {"A"}, 1, {0}, ok, false, {}, 0, {}},
      {"cancelled",
       five,
       0,
       {1},
       TFormConfirmDialog::kResultCancel,
       false,
       {},
       1,
       {"Asked 「B」を削除しますか？"}},
      {"nothing selected", five, 0, {}, ok, false, {}, -1, {}},
  };
  for (const TCase& c : cases) {
    TEditorRig rig(c.Captions);
    rig.Answer = c.Answer;
    rig.Edit.SetMinItemCount(c.MinItemCount);
    rig.Select(c.Selected);
    const QByteArray before = rig.File();
    rig.Edit.ItemDelete();
    if (!c.Deletes) {
      EXPECT_EQ(rig.Captions(), c.Captions) << c.Name;
      EXPECT_EQ(rig.File(), before) << c.Name;
    } else {
      const QStringList& remaining = c.Remaining;
      EXPECT_EQ(rig.Captions(), remaining) << c.Name;
      EXPECT_EQ(rig.Rows(), remaining) << c.Name;
      // Each Size still tells the entry's first place: with A, C and E left, C keeps Size 3
      // although its section is now [1].
      QList<TEntry> entries;
      for (const QString& caption : remaining)
        entries.append({caption, int(c.Captions.indexOf(caption)) + 1});
      // Unlike adding or moving, deleting writes the file at once.
      EXPECT_EQ(rig.File(), ListFileOf(entries)) << c.Name;
      EXPECT_EQ(rig.Edit.SelectedIndex(), c.SelectedAfter) << c.Name;
      EXPECT_EQ(rig.Edit.selectedItems().size(), c.SelectedAfter < 0 ? 0 : 1) << c.Name;
    }
    // Deletion is logged entry by entry and raises no DataChange. In the refused cases the empty
    // log also proves that no question was asked.
    EXPECT_EQ(rig.Log, c.Log) << c.Name;
  }
}

TEST(ListBoxRTTIEdit, MovesExchangeEntriesAndRowsOrDoNothingAtTheEnds) {
  struct TCase {
    const char* Name;
    int Selected;
    bool Up;
    QStringList Expected;  // empty: nothing moves
    int SelectedAfter;
  };
  // A move exchanges two neighbours: up from 2 swaps C with B and the selection follows to 1. At
  // either end, or without a selection, nothing moves.
  const TCase cases[] = {
      {"up from 2", 2, true, {"A", "C", "B", "D", "E"}, 1},
      {"down from 2", 2, false, {"A", "B", "D", "C", "E"}, 3},
      {"up from the first", 0, true, {}, 0},
      {"down from the last", 4, false, {}, 4},
      {"up without selection", -1, true, {}, -1},
      {"down without selection", -1, false, {}, -1},
  };
  for (const TCase& c : cases) {
    TEditorRig rig;
    const QByteArray before = rig.File();
    rig.Edit.setCurrentRow(c.Selected);
    c.Up ? rig.Edit.ItemUp() : rig.Edit.ItemDown();
    const QStringList expected = c.Expected.isEmpty() ? QStringList({"A", "B", "C", "D", "E"}) : c.Expected;
    EXPECT_EQ(rig.Captions(), expected) << c.Name;
    EXPECT_EQ(rig.Rows(), expected) << c.Name;
    EXPECT_EQ(rig.Edit.SelectedIndex(), c.SelectedAfter) << c.Name;
    // A move raises one DataChange, and a move that cannot happen raises none.
    EXPECT_EQ(rig.Log, c.Expected.isEmpty() ? QStringList() : QStringList({"DataChange"})) << c.Name;
    EXPECT_EQ(rig.File(), before) << c.Name;
  }
}

TEST(ListBoxRTTIEdit, ColorEditorPaintsStripedRows) {
  // The same rig with the colour variant of the editor, so the rows painted here come from a real
  // list.
  TEditorRig<TListBoxRTTIEditColor<TSampleEditItem>> rig;
  rig.Edit.setCurrentRow(2);
  rig.Edit.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&rig.Edit));
  const QImage image = rig.Edit.viewport()->grab().toImage();
  auto backOf = [&](int Row) {
    const QRect r = rig.Edit.visualItemRect(rig.Edit.item(Row));
    // Near the right edge and just below the top of the row, away from the caption, so the pixel
    // shows the background.
    return image.pixelColor(r.right() - 2, r.top() + 1);
  };
  EXPECT_EQ(backOf(0), Bgr(0xFFF0F0));
  EXPECT_EQ(backOf(1), Bgr(0xFFC0C0));
  // The selected row shows the selection colour in place of the even stripe seen on row 0.
  EXPECT_EQ(backOf(2), Bgr(0x800000));
  EXPECT_EQ(backOf(3), Bgr(0xFFC0C0));
}
