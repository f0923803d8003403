/*
 * Drives the history page on its own, over folders that really exist in a temporary directory, and
 * checks what the rows show, what the history file holds and what the page reports. A test calls
 * Fill first, which builds the history, shows it and attaches the callbacks, and then acts through
 * buttons, keys and mouse. Clicks, deletions, style changes and opened folders go into one list of
 * short texts, so a comparison checks their order as well as their content. Questions and refusals
 * have lists of their own, and a flag gives the user's reply to a question.
 */
#include "explorer/ui/frameexplorerhist.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include "controls/celldialogs.h"
#include "controls/rowstripes.h"
#include "explorer/explorerhistlist.h"
#include "explorer/explorertest.h"
#include "explorer/ui/listboxexplorerhist.h"

namespace {

// Replaces the folder dialog: Answer is what the user picked, and while it is empty the dialog
// counts as cancelled. The titles are kept even then, so a test can tell that the dialog was
// opened.
struct TFakeFolderDialog : TCellDialogs {
  std::optional<QString> Answer;
  QStringList Titles;
  std::optional<QString> OpenFolder(QWidget*, const QString& Title, const QString&) override {
    Titles << Title;
    return Answer;
  }
};

// A history of Count existing folders "f0".."fN" (entry 0 the newest) on a
// page whose events are recorded.
class ExplorerHistPage : public ::testing::Test {
 protected:
  // Styles are given in row order and may be fewer than Count, but not more, as each one indexes
  // an entry: Fill(3, {2, 0, 1}) gives f0 style 2, f1 style 0 and f2 style 1.
  void Fill(int Count, std::initializer_list<int> Styles = {}) {
    Hists.SetFilename(Dir.filePath(QStringLiteral("ExplorerHist.Ini")));
    // A new entry goes to the top, so the folders are added from the highest number down: with
    // Count 3 the order is f2, f1, f0, which leaves f0 in row 0.
    for (int i = Count - 1; i >= 0; --i) {
      const QString folder = Dir.filePath(QStringLiteral("f%1").arg(i));
      QDir().mkpath(folder);
      ASSERT_NE(Hists.AddHist(folder), nullptr);
    }
    int i = 0;
    for (int style : Styles) Hists.GetHists(i++)->SetStyle(style);
    Page.resize(399, 300);
    Page.ShowList(&Hists);
    // Attached once the list is shown, so Events holds what happens from here on.
    Page.OnListClick = [this](QObject* Sender, const QString& Folder) {
      EXPECT_EQ(Sender, &Page);
      Events << "click " + Name(Folder);
    };
    Page.OnListDelete = [this](QObject*, const QString& Folder) { Events << "delete " + Name(Folder); };
    Page.OnStyleChange = [this](QObject*, const QString& Folder, int Style) {
      Events << QStringLiteral("style %1 %2").arg(Name(Folder)).arg(Style);
    };
    // Recorded as the dialog gave it: the path has no trailing slash, and Name would return the
    // parent folder for it.
    Page.OnFolderOpen = [this](QObject*, const QString& Folder) { Events << "open " + Folder; };
    // Nothing on this page may be refused as a failure, so the kind is checked here for all tests.
    Page.OnRefuse = [this](const QString& Message, TExplorerNotice Kind) {
      EXPECT_EQ(Kind, TExplorerNotice::enRefusal);
      Refusals << Message;
    };
    // Answer is read when the question comes, so a test can change its reply between two
    // deletions.
    Page.Confirm = [this](const QString& Question) {
      Questions << Question;
      return Answer;
    };
  }
  // Folder names end in a slash, which makes the last section empty and the one before it the
  // folder: "/tmp/x/f1/" gives "f1".
  static QString Name(const QString& Folder) { return Folder.section(u'/', -2, -2); }
  // The texts as shown, which can be shorter than the names in the history: "背景/赤丸" is shown as
  // "赤丸".
  QStringList Rows() const {
    QStringList rows;
    for (int i = 0; i < Page.ListBox()->count(); ++i) rows << Page.ListBox()->item(i)->text();
    return rows;
  }
  // Reads the file into a fresh list, so a change that was made only in memory does not pass.
  QStringList Stored() const {
    TExplorerHistList read;
    read.SetFilename(Hists.Filename());
    read.LoadFromFile();
    QStringList names;
    for (const TExplorerHistItem* item : read) names << item->Name();
    return names;
  }
  // visualItemRect is in viewport coordinates, so the click has to go to the viewport and not to
  // the list box.
  void ClickRow(int Row) {
    const QRect rect = Page.ListBox()->visualItemRect(Page.ListBox()->item(Row));
    QTest::mouseClick(Page.ListBox()->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
  }

  QTemporaryDir Dir;
  // Declared before Page and therefore destroyed after it, since the page is given a pointer to
  // this list.
  TExplorerHistList Hists;
  TFrameExplorerHist Page;
  QStringList Events;
  QStringList Questions;
  QStringList Refusals;
  bool Answer = true;
};

}  // namespace

TEST_F(ExplorerHistPage, ShowsTheHistorySelectingTheNewestWithItsStyleQuietly) {
  Fill(3, {2, 0, 1});
  EXPECT_EQ(Rows(), QStringList({"f0", "f1", "f2"}));
  EXPECT_EQ(Page.ListBox()->currentRow(), 0);
  EXPECT_EQ(Page.PressedStyle(), 2);
  EXPECT_TRUE(Page.StyleButton(2)->isChecked());
  EXPECT_EQ(Page.StyleButton(2)->text(), QStringLiteral("音声"));
  EXPECT_TRUE(Events.isEmpty());

  // A click presses the clicked entry's button and tells the window.
  ClickRow(2);
  EXPECT_EQ(Page.PressedStyle(), 1);
  EXPECT_FALSE(Page.StyleButton(2)->isChecked());
  EXPECT_EQ(Events, QStringList({"click f2"}));

  // The keyboard chooses a folder as a click does; Ctrl+Up moves it instead.
  QTest::keyClick(Page.ListBox(), Qt::Key_Up);
  QTest::keyClick(Page.ListBox(), Qt::Key_Home);
  // Row 0 is already selected, so this key changes nothing and adds no event.
  QTest::keyClick(Page.ListBox(), Qt::Key_Up);
  EXPECT_EQ(Events, QStringList({"click f2", "click f1", "click f0"}));
  EXPECT_EQ(Page.PressedStyle(), 2);

  Page.SetSelectFolder(Hists.GetHists(1)->FolderName());
  EXPECT_EQ(Page.ListBox()->currentRow(), 1);
  // A folder that is not in the history leaves the selection where it was.
  Page.SetSelectFolder(Dir.filePath(QStringLiteral("elsewhere/")));
  EXPECT_EQ(Page.ListBox()->currentRow(), 1);

  // A null list empties the page, and with no entry no style button is pressed, which reads as -1.
  Page.ShowList(nullptr);
  EXPECT_EQ(Page.ListBox()->count(), 0);
  EXPECT_EQ(Page.PressedStyle(), -1);
}

// The last entry stays, and the user is told why, naming it.
TEST_F(ExplorerHistPage, DeleteNeverTakesTheLastEntryAndSaysWhy) {
  Fill(1);
  Page.DeleteButton()->trigger();
  QTest::keyClick(Page.ListBox(), Qt::Key_Delete);
  EXPECT_EQ(Rows(), QStringList({"f0"}));
  EXPECT_EQ(Hists.Count(), 1);
  EXPECT_TRUE(Events.isEmpty());
  // The last entry is refused before the user is asked, so no question may appear.
  EXPECT_TRUE(Questions.isEmpty());
  const QString why = QStringLiteral(
      "「f0」は履歴の最後のフォルダのため削除できません。ほかのフォルダを開いてから削除してください。");
  EXPECT_EQ(Refusals, QStringList({why, why}));

  // Without a selected row there is nothing to delete, and that is said.
  Page.ListBox()->clearSelection();
  Refusals.clear();
  Page.DeleteButton()->trigger();
  // Both reasons apply here, a single entry and no selection; the missing selection is the one
  // reported.
  EXPECT_EQ(Refusals, QStringList({QStringLiteral("削除する履歴を選んでください。")}));
  EXPECT_EQ(Hists.Count(), 1);
}

TEST_F(ExplorerHistPage, DeletingARowSelectsTheRowNowThereAndReportsIt) {
  Fill(5, {0, 0, 0, 2, 0});
  Page.ListBox()->setCurrentRow(2);
  Page.DeleteButton()->trigger();
  // Selecting row 2 from code reported nothing. The deletion comes first, then the row that moved
  // into its place, as if it had been clicked.
  EXPECT_EQ(Events, QStringList({"delete f2", "click f3"}));
  EXPECT_EQ(Rows(), QStringList({"f0", "f1", "f3", "f4"}));
  EXPECT_EQ(Page.ListBox()->currentRow(), 2);
  // f3 carries style 2, the fourth value given to Fill, so the buttons follow the new selection.
  EXPECT_EQ(Page.PressedStyle(), 2);
  EXPECT_EQ(Stored(), Rows());

  // The last row gone: the new last row is selected.
  Events.clear();
  Page.ListBox()->setCurrentRow(3);
  QTest::keyClick(Page.ListBox(), Qt::Key_Delete);
  EXPECT_EQ(Events, QStringList({"delete f4", "click f3"}));
  EXPECT_EQ(Page.ListBox()->currentRow(), 2);
  EXPECT_EQ(Stored(), QStringList({"f0", "f1", "f3"}));
}

// The folder's per-file settings go with its entry, so nothing is deleted
// before the user has read which folder it is.
TEST_F(ExplorerHistPage, DeleteAsksFirstNamingTheFolderAndANoKeepsEverything) {
  Fill(3);
  Hists.GetHists(1)->SetName(QStringLiteral("背景/赤丸"));
  // The name was changed directly in the list, so the page has to be shown again to pick it up.
  Page.ShowList(&Hists);
  Page.ListBox()->setCurrentRow(1);
  Answer = false;
  Page.DeleteButton()->trigger();
  // The refused deletion left row 1 selected, so the key asks about the same entry a second time.
  QTest::keyClick(Page.ListBox(), Qt::Key_Delete);
  ASSERT_EQ(Questions.size(), 2);
  EXPECT_TRUE(Questions[0].startsWith(QStringLiteral("「赤丸」を履歴から削除しますか？")))
      << Questions[0].toStdString();
  EXPECT_TRUE(Questions[0].contains(QStringLiteral("設定"))) << Questions[0].toStdString();
  EXPECT_TRUE(Events.isEmpty());
  EXPECT_EQ(Rows(), QStringList({"f0", "赤丸", "f2"}));
  EXPECT_EQ(Hists.Count(), 3);

  Answer = true;
  Page.DeleteButton()->trigger();
  // Events name the folder, not the name given to the entry, so "赤丸" is still f1 here.
  EXPECT_EQ(Events, QStringList({"delete f1", "click f2"}));
  EXPECT_EQ(Rows(), QStringList({"f0", "f2"}));
}

TEST_F(ExplorerHistPage, EntriesMoveByButtonAndKeyAndTheHistoryIsSaved) {
  Fill(3);
  Page.ListBox()->setCurrentRow(0);
  Page.UpButton()->trigger();  // already first
  EXPECT_EQ(Rows(), QStringList({"f0", "f1", "f2"}));
  Page.DownButton()->trigger();
  EXPECT_EQ(Rows(), QStringList({"f1", "f0", "f2"}));
  EXPECT_EQ(Page.ListBox()->currentRow(), 1);
  QTest::keyClick(Page.ListBox(), Qt::Key_Down, Qt::ControlModifier);
  EXPECT_EQ(Rows(), QStringList({"f1", "f2", "f0"}));
  QTest::keyClick(Page.ListBox(), Qt::Key_Down, Qt::ControlModifier);  // already last
  // Moves f0 from row 2 back to row 1; had the key before it wrapped around, the order below would
  // differ.
  QTest::keyClick(Page.ListBox(), Qt::Key_Up, Qt::ControlModifier);
  EXPECT_EQ(Rows(), QStringList({"f1", "f0", "f2"}));
  EXPECT_EQ(Page.ListBox()->currentRow(), 1);
  EXPECT_EQ(Stored(), Rows());
  // The folder travels with its entry, not just the shown name.
  EXPECT_EQ(Hists.GetHists(1)->FolderName(), Dir.filePath(QStringLiteral("f0/")));
  // Moving an entry keeps it selected, so there is no new folder to report.
  EXPECT_TRUE(Events.isEmpty());

  // The buttons are offered only where they move the selected entry.
  auto offered = [&] { return std::pair{Page.UpButton()->isEnabled(), Page.DownButton()->isEnabled()}; };
  EXPECT_EQ(offered(), std::pair(true, true));
  Page.ListBox()->setCurrentRow(0);
  EXPECT_EQ(offered(), std::pair(false, true));
  Page.ListBox()->setCurrentRow(2);
  EXPECT_EQ(offered(), std::pair(true, false));
  // Qt keeps the current row when the selection is cleared, so the buttons must go by the
  // selection.
  Page.ListBox()->clearSelection();
  EXPECT_EQ(offered(), std::pair(false, false));
  Page.ListBox()->setCurrentRow(1);
  // Row 1 is f0 at first and then f2, which moves up into its place, so f1 remains.
  Page.DeleteButton()->trigger();
  Page.DeleteButton()->trigger();
  EXPECT_EQ(Hists.Count(), 1);
  EXPECT_EQ(offered(), std::pair(false, false)) << "a single entry";
}

TEST_F(ExplorerHistPage, StyleButtonsChangeOnlyTheSelectedEntry) {
  Fill(2, {0, 3});
  Page.ListBox()->clearSelection();
  // Clearing the selection leaves the current row set, so it is taken away as well.
  Page.ListBox()->setCurrentRow(-1);
  Page.StyleButton(1)->trigger();  // "画像" without a selected row
  EXPECT_TRUE(Events.isEmpty());
  EXPECT_EQ(Hists.GetHists(0)->Style(), 0);
  EXPECT_EQ(Hists.GetHists(1)->Style(), 3);
  // A press that had no entry to change must not leave its button down.
  EXPECT_FALSE(Page.StyleButton(1)->isChecked());

  Page.ListBox()->setCurrentRow(1);
  Page.StyleButton(1)->trigger();
  EXPECT_EQ(Events, QStringList({"style f1 1"}));
  EXPECT_EQ(Hists.GetHists(1)->Style(), 1);
  EXPECT_EQ(Page.PressedStyle(), 1);
  // Pressing the pressed button again keeps it pressed.
  Page.StyleButton(1)->trigger();
  EXPECT_EQ(Page.PressedStyle(), 1);
}

TEST_F(ExplorerHistPage, RenamingChangesOnlyTheShownName) {
  Fill(2);
  Page.show();
  const QRect rect = Page.ListBox()->visualItemRect(Page.ListBox()->item(1));
  QTest::mouseClick(Page.ListBox()->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
  QTest::mouseDClick(Page.ListBox()->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
  ASSERT_TRUE(Page.ListBox()->IsEditing());
  Page.ListBox()->EditBox()->setText(QStringLiteral("素材 / 効果音"));
  QTest::keyClick(Page.ListBox()->EditBox(), Qt::Key_Return);
  EXPECT_FALSE(Page.ListBox()->IsEditing());
  // The slash is kept in the stored name, and the folder stays f1.
  EXPECT_EQ(Hists.GetHists(1)->Name(), QStringLiteral("素材 / 効果音"));
  EXPECT_EQ(Hists.GetHists(1)->FolderName(), Dir.filePath(QStringLiteral("f1/")));
  EXPECT_EQ(Stored(), QStringList({"f0", "素材 / 効果音"}));
}

TEST_F(ExplorerHistPage, FolderOpenAsksForAFolderAndReportsTheChoice) {
  Fill(1);
  TFakeFolderDialog dialogs;
  Page.SetDialogs(&dialogs);
  Page.FolderOpenButton()->trigger();  // cancelled
  dialogs.Answer = Dir.filePath(QStringLiteral("picked"));
  Page.FolderOpenButton()->trigger();
  EXPECT_EQ(dialogs.Titles, QStringList({"フォルダの選択", "フォルダの選択"}));
  // Two dialogs but one event: the cancelled one reports nothing.
  EXPECT_EQ(Events, QStringList({"open " + Dir.filePath(QStringLiteral("picked"))}));
  EXPECT_EQ(Page.FolderOpenButton()->text(), QStringLiteral("開く"));
  EXPECT_EQ(Page.DeleteButton()->toolTip(), QStringLiteral("履歴から削除"));
}

// Rows paint the style icon in a square as high as the row; a plain entry
// leaves the square empty but its name starts right of it all the same.
TEST_F(ExplorerHistPage, RowsShowTheStyleIconAndIndentEveryName) {
  Fill(2, {0, 1});
  Hists.GetHists(0)->SetName(QStringLiteral("WWWW"));
  Hists.GetHists(1)->SetName(QStringLiteral("WWWW"));
  TListBoxExplorerHist* box = Page.ListBox();
  // Without a selection the rows have their plain stripe colours, which the pixel counts below
  // compare against.
  box->clearSelection();
  box->setCurrentRow(-1);
  const int h = box->ItemHeight();
  ASSERT_EQ(h, 24);
  QImage image(200, h, QImage::Format_RGB32);
  for (int row = 0; row < 2; ++row) {
    // Black is not the stripe colour, so the square of a plain entry counts as full only if the
    // row painted its background over all of it.
    image.fill(Qt::black);
    {
      QPainter painter(&image);
      box->DrawListItem(painter, row, QRect(0, 0, 200, h), TOwnerDrawState());
    }
    const QColor stripe = StripeColors(row, false).Back;
    int squareStripe = 0, textInk = 0;
    // The square is 24 by 24, 576 pixels: a plain entry must show the stripe in all of them, a
    // picture entry in fewer than 288.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < h; ++x) squareStripe += image.pixelColor(x, y) == stripe;
    // Counts dark pixels in the 40 columns right of the square, x 24 to 63, where the name starts
    // whether or not there is an icon.
    for (int y = 0; y < h; ++y)
      for (int x = h; x < h + 40; ++x) textInk += image.pixelColor(x, y).lightness() < 100;
    if (row == 0)
      EXPECT_EQ(squareStripe, h * h) << "a plain entry has no icon";
    else
      EXPECT_LT(squareStripe, h * h / 2) << "a picture entry shows its icon";
    EXPECT_GT(textInk, 10) << "the name is drawn right of the square, row " << row;
  }
}
