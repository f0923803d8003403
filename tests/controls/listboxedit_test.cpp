/*
 * Tests in-place editing in two families of list boxes by sending them key, mouse and focus
 * events, and checks their striped rows by reading pixels. TListBoxEdit writes the accepted text
 * into the row and takes a loss of focus as acceptance. TListBoxEx asks its owner for the text and
 * reports the outcome through OnEditOk or OnEditNg, with a loss of focus counting as a cancel. The
 * tests that depend on focus show and activate the window before an edit starts.
 */
#include "controls/listboxedit.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QVBoxLayout>

#include "controls/listboxex.h"
#include "widgettestutil.h"

namespace {

struct TEditedCall {
  int Index;
  QString Text;
};

// A window with a list box and a second widget to move the focus to.
template <class TList>
struct TListWindow {
  // Declared first because the initializers below use it as the parent. It also deletes both
  // widgets when it is destroyed.
  QWidget Window;
  TList* List = new TList(&Window);
  QLineEdit* Elsewhere = new QLineEdit(&Window);

  TListWindow() {
    auto* layout = new QVBoxLayout(&Window);
    layout->addWidget(List);
    layout->addWidget(Elsewhere);
    Window.resize(240, 240);
    List->addItems({"zero", "one", "two", "three"});
  }
};

void DoubleClick(QWidget* Target, const QPoint& P) {
  SendMouse(Target, QEvent::MouseButtonPress, P, Qt::LeftButton, Qt::LeftButton);
  SendMouse(Target, QEvent::MouseButtonRelease, P, Qt::LeftButton, Qt::NoButton);
  // In Qt the second press of a double click arrives as MouseButtonDblClick, so the target sees
  // one ordinary click before it.
  SendMouse(Target, QEvent::MouseButtonDblClick, P, Qt::LeftButton, Qt::LeftButton);
  SendMouse(Target, QEvent::MouseButtonRelease, P, Qt::LeftButton, Qt::NoButton);
}

void Click(QWidget* Target, const QPoint& P) {
  SendMouse(Target, QEvent::MouseButtonPress, P, Qt::LeftButton, Qt::LeftButton);
  SendMouse(Target, QEvent::MouseButtonRelease, P, Qt::LeftButton, Qt::NoButton);
}

}  // namespace

TEST(ListBoxEdit, BeginEditOutsideTheRowsDoesNothing) {
  TListBoxEdit list;
  list.addItems({"a", "b"});
  // With two rows the valid indexes are 0 and 1, so 2 is the first one past the end.
  for (const int index : {-1, 2, 100}) {
    list.BeginEdit(index);
    EXPECT_FALSE(list.IsEditing()) << index;
    EXPECT_EQ(list.EditingIndex(), -1) << index;
    EXPECT_TRUE(list.EditBox()->isHidden()) << index;
  }
}

TEST(ListBoxEdit, EnterEscAndFocusLossEndTheEdit) {
  struct TCase {
    const char* Name;
    std::function<void(TListWindow<TListBoxEdit>&)> End;
    bool Applied;
  };
  const TCase cases[] = {
      {"Enter", [](auto& W) { QTest::keyClick(W.List->EditBox(), Qt::Key_Return); }, true},
      {"keypad Enter", [](auto& W) { QTest::keyClick(W.List->EditBox(), Qt::Key_Enter); }, true},
      {"Esc", [](auto& W) { QTest::keyClick(W.List->EditBox(), Qt::Key_Escape); }, false},
      {"focus elsewhere", [](auto& W) { W.Elsewhere->setFocus(Qt::MouseFocusReason); }, true},
  };
  for (const TCase& c : cases) {
    QList<TEditedCall> edited;
    TListWindow<TListBoxEdit> w;
    ASSERT_TRUE(ShowActive(w.Window));
    // The owner can change the text the box opens with. The row itself keeps "two", and that is
    // what Esc leaves behind.
    w.List->OnGetEditText = [](QObject*, int Index, QString& Text) { Text = "[" + Text + "]"; };
    w.List->OnEdited = [&](QObject*, int Index, const QString& Text) {
      // The row still shows the old text while the owner is told.
      EXPECT_EQ(w.List->item(Index)->text(), "two");
      edited.append({Index, Text});
    };
    // Moves the box 3 pixels below the top of the row; the expected geometry below adds the same
    // 3.
    w.List->SetCharaHeight(3);
    w.List->BeginEdit(2);
    ASSERT_TRUE(w.List->IsEditing()) << c.Name;
    QLineEdit* box = w.List->EditBox();
    EXPECT_TRUE(box->isVisible());
    EXPECT_TRUE(box->hasFocus());
    EXPECT_EQ(box->text(), "[two]");
    // The whole text starts out selected, so typing replaces it.
    EXPECT_EQ(box->selectedText(), "[two]");
    const QRect row = w.List->visualItemRect(w.List->item(2));
    EXPECT_EQ(box->geometry(),
              QRect(row.left(), row.top() + 3, row.width(), InPlaceEditHeight(w.List->font())));

    box->setText("二番");
    c.End(w);
    EXPECT_FALSE(w.List->IsEditing()) << c.Name;
    EXPECT_EQ(w.List->EditingIndex(), -1);
    EXPECT_TRUE(box->isHidden());
    EXPECT_EQ(w.List->item(2)->text(), c.Applied ? "二番" : "two") << c.Name;
    // An accepted edit is reported exactly once. Hiding the box after Enter also takes the focus
    // away from it, and that must not apply the text a second time.
    ASSERT_EQ(edited.size(), c.Applied ? 1 : 0) << c.Name;
    if (c.Applied) {
      EXPECT_EQ(edited[0].Index, 2);
      EXPECT_EQ(edited[0].Text, "二番");
    }
  }
}

TEST(ListBoxEdit, SecondBeginEditAppliesTheOpenOne) {
  QStringList edited;
  TListWindow<TListBoxEdit> w;
  ASSERT_TRUE(ShowActive(w.Window));
  w.List->OnEdited = [&](QObject*, int, const QString& Text) { edited << Text; };
  w.List->BeginEdit(0);
  w.List->EditBox()->setText("ZERO");
  // Row 0 is still being edited. Its text has to be applied before the same box is filled for row
  // 3, or "ZERO" would be lost.
  w.List->BeginEdit(3);
  EXPECT_EQ(edited, QStringList{"ZERO"});
  EXPECT_EQ(w.List->item(0)->text(), "ZERO");
  EXPECT_EQ(w.List->EditingIndex(), 3);
  EXPECT_EQ(w.List->EditBox()->text(), "three");
}

TEST(ListBoxEx, DoubleClickEditsAndEnterAccepts) {
  QStringList events;
  QMenu menu;
  TListWindow<TListBoxEx> w;
  ASSERT_TRUE(ShowActive(w.Window));
  w.List->SetPopupMenu(&menu);
  // Text is handed back through the reference and fills the box. The first press of the double
  // click has already made row 1 current, so this gives "scene one".
  w.List->OnEditStart = [&](QObject*, QString& Text) {
    events << "start";
    Text = "scene " + w.List->currentItem()->text();
  };
  w.List->OnEditOk = [&](QObject*, const QString& Text) { events << "ok " + Text; };
  w.List->OnEditNg = [&](QObject*) { events << "ng"; };

  const QPoint row1 = w.List->visualItemRect(w.List->item(1)).center();
  DoubleClick(w.List->viewport(), row1);
  ASSERT_TRUE(w.List->IsEditing());
  EXPECT_EQ(w.List->ClickIndex(), 1);
  QLineEdit* box = w.List->EditBox();
  EXPECT_EQ(box->text(), "scene one");
  EXPECT_EQ(box->geometry().top(), w.List->visualItemRect(w.List->item(1)).top() + 1);
  EXPECT_EQ(box->geometry().left(), 0);
  EXPECT_EQ(w.List->PopupMenu(), nullptr);  // parked while editing

  box->setText("シーン1");
  QTest::keyClick(box, Qt::Key_Return);
  // No "ng" follows the "ok", although accepting the edit moves the focus from the box back to the
  // list.
  EXPECT_EQ(events, (QStringList{"start", "ok シーン1"}));
  EXPECT_FALSE(w.List->IsEditing());
  EXPECT_TRUE(box->isHidden());
  EXPECT_EQ(w.List->PopupMenu(), &menu);
  EXPECT_TRUE(w.List->hasFocus());
}

TEST(ListBoxEx, EscFocusLossAndClickCancel) {
  struct TCase {
    const char* Name;
    std::function<void(TListWindow<TListBoxEx>&)> End;
  };
  const TCase cases[] = {
      {"Esc", [](auto& W) { QTest::keyClick(W.List->EditBox(), Qt::Key_Escape); }},
      {"focus elsewhere", [](auto& W) { W.Elsewhere->setFocus(Qt::MouseFocusReason); }},
      {"click on the list",
       [](auto& W) { Click(W.List->viewport(), W.List->visualItemRect(W.List->item(3)).center()); }},
  };
  for (const TCase& c : cases) {
    QStringList events;
    TListWindow<TListBoxEx> w;
    ASSERT_TRUE(ShowActive(w.Window));
    w.List->OnEditStart = [&](QObject*, QString& Text) { Text = "x"; };
    w.List->OnEditOk = [&](QObject*, const QString&) { events << "ok"; };
    w.List->OnEditNg = [&](QObject*) { events << "ng"; };
    w.List->setCurrentRow(0);
    w.List->EditStart();
    ASSERT_TRUE(w.List->IsEditing());
    // Waiting twice the guard time keeps the click guard from deciding the case that ends the edit
    // with a click.
    QTest::qWait(2 * TListBoxEx::kClickGuardMs);
    c.End(w);
    // Exactly one "ng" in each case: hiding the box after Esc costs it the focus too, which must
    // not count as another cancel.
    EXPECT_EQ(events, QStringList{"ng"}) << c.Name;
    EXPECT_FALSE(w.List->IsEditing()) << c.Name;
    EXPECT_TRUE(w.List->EditBox()->isHidden()) << c.Name;
  }
}

TEST(ListBoxEx, DoubleClickStartsNothingWithoutOwnerOrWhenDisabled) {
  TListWindow<TListBoxEx> w;
  ASSERT_TRUE(ShowActive(w.Window));
  const QPoint row2 = w.List->visualItemRect(w.List->item(2)).center();
  // OnEditStart is not set yet, so no edit opens, but the clicked row is still recorded in
  // ClickIndex.
  DoubleClick(w.List->viewport(), row2);
  EXPECT_FALSE(w.List->IsEditing());
  EXPECT_EQ(w.List->ClickIndex(), 2);

  int starts = 0;
  w.List->OnEditStart = [&](QObject*, QString&) { ++starts; };
  w.List->SetEditDisabled(true);
  DoubleClick(w.List->viewport(), row2);
  // While editing is disabled the owner is not even asked for a text.
  EXPECT_EQ(starts, 0);
  w.List->SetEditDisabled(false);
  // No wait separates this from the double click before it, so starting an edit must not depend on
  // the click guard having run out.
  DoubleClick(w.List->viewport(), row2);
  EXPECT_EQ(starts, 1);
}

TEST(ListBoxEx, ClicksWithinTheGuardCountOnce) {
  TListBoxEx list;
  list.addItems({"a", "b"});
  list.resize(200, 120);
  int clicks = 0;
  list.OnListClick = [&](QObject*) { ++clicks; };
  const QPoint row0 = list.visualItemRect(list.item(0)).center();
  Click(list.viewport(), row0);
  Click(list.viewport(), row0);  // no time passes: swallowed
  EXPECT_EQ(clicks, 1);
  // Once the guard's timer has run, a click counts again. A loaded machine may
  // run the timer late, and a swallowed click does not re-arm the guard, so
  // the click is repeated until it counts (or a second has passed).
  QElapsedTimer waited;
  waited.start();
  do {
    QTest::qWait(2 * TListBoxEx::kClickGuardMs);
    Click(list.viewport(), row0);
  } while (clicks == 1 && waited.elapsed() < 1000);
  EXPECT_EQ(clicks, 2);
}

template <class TList>
void ExpectStripes() {
  // Four rows with row 2 selected cover both stripe colours and the selection. The captions are
  // short, which keeps the right end of each row free of text.
  TList list;
  list.addItems({"zero", "one", "two", "three"});
  list.resize(200, 200);
  list.setCurrentRow(2);
  list.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
  const QImage image = list.viewport()->grab().toImage();
  auto rowRect = [&](int Row) { return list.visualItemRect(list.item(Row)); };
  // Samples 2 pixels in from the right edge and 1 below the top, clear of the text, which starts
  // at the left and 3 pixels down.
  auto backOf = [&](int Row) { return image.pixelColor(rowRect(Row).right() - 2, rowRect(Row).top() + 1); };
  EXPECT_EQ(backOf(0), Bgr(0xFFF0F0));
  EXPECT_EQ(backOf(1), Bgr(0xFFC0C0));
  // Row 2 is an even row, but the selection colour takes the place of its stripe.
  EXPECT_EQ(backOf(2), Bgr(0x800000));
  EXPECT_EQ(backOf(3), Bgr(0xFFC0C0));

  // Text: white on the selected row, black elsewhere, starting 5 right and 3 down.
  struct TInk {
    QPoint First;  // top-left of everything not background, relative to the row
    int Full = 0;  // pixels exactly in the text colour
  };
  auto inkIn = [&](int Row, QColor Back, QColor Text) {
    const QRect r = rowRect(Row);
    // First starts at the row's full size so that the first inked pixel replaces it. With no ink
    // at all Full stays 0 and the check below fails.
    TInk ink{QPoint(r.width(), r.height())};
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x) {
        const QColor c = image.pixelColor(x, y);
        if (c == Back) continue;
        ink.First.setX(qMin(ink.First.x(), x - r.left()));
        ink.First.setY(qMin(ink.First.y(), y - r.top()));
        // Smoothed glyph edges are blends of both colours: they count for the position but not for
        // Full.
        ink.Full += c == Text;
      }
    return ink;
  };
  const TInk selected = inkIn(2, Bgr(0x800000), Qt::white);
  const TInk plain = inkIn(0, Bgr(0xFFF0F0), Qt::black);
  for (const TInk& ink : {selected, plain}) {
    EXPECT_GT(ink.Full, 0);
    EXPECT_GE(ink.First.x(), 5);
    // Up to 2 pixels are allowed for the blank space some glyphs have on their left side.
    EXPECT_LE(ink.First.x(), 7);
    EXPECT_GE(ink.First.y(), 3);
  }
}

TEST(ListBoxStripes, EditColorRows) { ExpectStripes<TListBoxEditColor>(); }
TEST(ListBoxStripes, ExColorRows) { ExpectStripes<TListBoxExColor>(); }
