/*
 * Drives the cast list page with real key presses, mouse clicks and grid edits, and checks the
 * result in three places: the rows shown, the entries in memory and the saved file. The fixture
 * binds one page to a list of three entries whose file lives in a temporary folder. Its hooks
 * count change reports and answer the delete question, so no modal window blocks a run. Entry
 * pointers are compared directly, because the page shows the list's own entries.
 */
#include "serif/ui/frameserifcharalist.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

#include "controls/formconfirmdialog.h"
#include "controls/listboxrows.h"
#include "persistence/colorbgr.h"
#include "serif/serifcharaitem.h"
#include "serif/ui/listboxcharacolor.h"
#include "serifuitest.h"

namespace {

class CastPage : public ::testing::Test {
 protected:
  // Members are destroyed in reverse order, so the page goes before the list whose entries it
  // points to, and the folder goes last.
  QTemporaryDir Dir;
  TSerifCharaList Cast;
  TFrameSerifCharaList Page;
  int Changes = 0;
  // Read when the question is asked, so a test can change it between two deletions.
  int Answer = TFormConfirmDialog::kResultOk;
  QStringList Asked;

  void SetUp() override {
    RegisterLibraryEditors();
    // The file name is set before anything is shown or edited, so every save lands where Saved()
    // reads.
    Cast.SetFilename(Dir.filePath("Charas.ini"));
    for (const char* name : {"太郎", "花子", "次郎"}) Cast.AddChara(QString::fromUtf8(name));
    Page.resize(300, 500);
    Page.OnChange = [this](QObject*) { ++Changes; };
    Page.Dialog()->ShowModal = [this](TFormConfirmDialog& D) {
      Asked << D.PanelCaption()->text();
      return Answer;
    };
    Page.ShowList(&Cast);
  }
  QStringList Rows() const {
    QStringList rows;
    for (int i = 0; i < Page.ListBox()->count(); ++i) rows << Page.ListBox()->item(i)->text();
    return rows;
  }
  // The names in the saved file, in order.
  QStringList Saved() const {
    TSerifCharaList saved;
    saved.SetFilename(Dir.filePath("Charas.ini"));
    saved.LoadFromFile();
    QStringList names;
    for (const TSerifCharaItem* chara : saved)
      names << QStringLiteral("%1:%2:%3").arg(chara->Name()).arg(chara->LayerSerif()).arg(chara->LayerWave());
    return names;
  }
};

TEST_F(CastPage, ShowsTheFirstEntryInItsDeclaredRows) {
  EXPECT_EQ(Rows(), QStringList({"太郎", "花子", "次郎"}));
  EXPECT_EQ(SelectedRow(*Page.ListBox()), 0);
  // Compares addresses: the page must show the list's own entry, or edits would go to a copy.
  EXPECT_EQ(Page.ShownChara(), Cast.GetCharas(0));
  EXPECT_EQ(GridRows(*Page.Grid()),
            QStringList({"Name=太郎", "Keyword=太郎", "Emotion=", "LayerSerif=0", "LayerWave=1", "Volume=100",
                         "Pan=0", "ColorBack=0", "ColorFont=0"}));
  // A click shows the clicked entry.
  QTest::mouseClick(Page.ListBox()->viewport(), Qt::LeftButton, {},
                    Page.ListBox()->visualItemRect(Page.ListBox()->item(2)).center());
  EXPECT_EQ(Page.ShownChara(), Cast.GetCharas(2));
}

TEST_F(CastPage, GridEditsAreStoredSavedAndReported) {
  // "レイヤー 1" stands for layer 0, "レイヤー 5" for 4.
  Cast.GetCharas(0)->SetLayerSerif(7);
  Page.ShowList(&Cast);
  ASSERT_TRUE(ShowActive(Page));
  // Grid rows count from 0 in the order Name, Keyword, Emotion, LayerSerif, LayerWave, Volume, so
  // 3 is LayerSerif. The last argument is the position in the drop-down, which here equals the
  // stored layer.
  ASSERT_TRUE(PickGridChoice(*Page.Grid(), 3, 0));
  EXPECT_EQ(Cast.GetCharas(0)->LayerSerif(), 0);
  ASSERT_TRUE(PickGridChoice(*Page.Grid(), 4, 4));
  EXPECT_EQ(Cast.GetCharas(0)->LayerWave(), 4);
  ASSERT_TRUE(TypeGridText(*Page.Grid(), 0, QStringLiteral("太郎さん")));
  // One report for each of the three grid edits; setting the layer directly and showing the list
  // again add none.
  EXPECT_EQ(Changes, 3);
  EXPECT_EQ(Rows().first(), QStringLiteral("太郎さん"));
  EXPECT_EQ(Saved(), QStringList({"太郎さん:0:4", "花子:0:1", "次郎:0:1"}));
  // Lines of the old name no longer match the entry.
  EXPECT_FALSE(Cast.GetCharas(0)->IsMatch(QStringLiteral("太郎")));
}

TEST_F(CastPage, AnImportReloadingTheListKeepsTheEntryAndTheValueBeingTyped) {
  ASSERT_TRUE(ShowActive(Page));
  QTest::mouseClick(Page.ListBox()->viewport(), Qt::LeftButton, {},
                    Page.ListBox()->visualItemRect(Page.ListBox()->item(2)).center());
  TSerifCharaItem* jiro = Cast.GetCharas(2);
  // Row 5 is Volume. The text 70 stays uncommitted in the editor while the list is shown again.
  auto* edit = qobject_cast<QLineEdit*>(OpenGridCell(*Page.Grid(), 5));
  ASSERT_NE(edit, nullptr);
  edit->setText("70");
  // A voice pair of a new speaker arrives before Enter.
  Cast.AddChara(QStringLiteral("ナレーター"));
  Page.ShowList(&Cast);
  // The third entry must stay shown after the reload. Falling back to the first row would send the
  // typed 70 to 太郎.
  EXPECT_EQ(Page.ShownChara(), jiro);
  EXPECT_EQ(Page.ListBox()->RowChara(SelectedRow(*Page.ListBox())), jiro);
  ASSERT_TRUE(edit->isVisible());
  QTest::keyClick(edit, Qt::Key_Return);
  QStringList volumes;
  for (const TSerifCharaItem* chara : Cast)
    volumes << QStringLiteral("%1:%2").arg(chara->Name()).arg(chara->Volume());
  EXPECT_EQ(volumes, QStringList({"太郎:100", "花子:100", "次郎:70", "ナレーター:100"}));
  TSerifCharaList saved;
  saved.SetFilename(Dir.filePath("Charas.ini"));
  saved.LoadFromFile();
  // Committing the volume must leave the added fourth entry in the file as well.
  ASSERT_EQ(saved.Count(), 4);
  EXPECT_EQ(saved.GetCharas(2)->Volume(), 70);
  EXPECT_EQ(saved.GetCharas(0)->Volume(), 100);
}

TEST_F(CastPage, DeletingSelectsTheRowBeforeOrNothing) {
  Answer = TFormConfirmDialog::kResultCancel;
  SelectOnlyRow(*Page.ListBox(), 1);
  Page.ItemDelete();
  EXPECT_EQ(Cast.Count(), 3);
  // A cancelled question must neither remove the entry nor report a change.
  EXPECT_EQ(Changes, 0);
  EXPECT_EQ(Asked, QStringList({"「花子」を削除しますか？"}));

  Answer = TFormConfirmDialog::kResultOk;
  SelectOnlyRow(*Page.ListBox(), 1);
  QTest::keyClick(Page.ListBox(), Qt::Key_Delete);
  EXPECT_EQ(Rows(), QStringList({"太郎", "次郎"}));
  EXPECT_EQ(Cast.Count(), 2);
  EXPECT_EQ(SelectedRow(*Page.ListBox()), 0);
  EXPECT_EQ(Page.ShownChara(), Cast.GetCharas(0));
  // This one deletion takes the count from 0 to 2. The next one, which leaves nothing selected,
  // takes it from 2 to 3.
  EXPECT_EQ(Changes, 2);

  Page.tbDeleteClick();  // the first row
  EXPECT_EQ(Rows(), QStringList({"次郎"}));
  // Row 0 has no row before it, so the selection becomes empty although 次郎 remains; the page does
  // not move on to the following row.
  EXPECT_EQ(SelectedRow(*Page.ListBox()), -1);
  EXPECT_EQ(Page.ShownChara(), nullptr);
  EXPECT_EQ(Page.Grid()->Items()->Count(), 0);
  EXPECT_EQ(Changes, 3);
  // Answer is still OK here, so it is the missing selection that keeps the last entry.
  Page.ItemDelete();  // nothing selected
  EXPECT_EQ(Cast.Count(), 1);
}

TEST_F(CastPage, MovesExchangeEntriesAndSaveWithoutAChange) {
  QTest::keyClick(Page.ListBox(), Qt::Key_Down, Qt::ControlModifier);
  EXPECT_EQ(Rows(), QStringList({"花子", "太郎", "次郎"}));
  EXPECT_EQ(Cast.GetCharas(1)->Name(), QStringLiteral("太郎"));
  // The selection follows the moved entry, which lets repeated moves carry the same one.
  EXPECT_EQ(SelectedRow(*Page.ListBox()), 1);
  EXPECT_EQ(Saved(), QStringList({"花子:0:1", "太郎:0:1", "次郎:0:1"}));
  Page.tbUpClick();
  Page.tbUpClick();  // at the top: nothing
  EXPECT_EQ(Rows(), QStringList({"太郎", "花子", "次郎"}));
  EXPECT_EQ(Changes, 0);
}

TEST_F(CastPage, NamesAreWhiteOnDarkAndBlackOnLightColours) {
  Cast.GetCharas(0)->SetColorBack(0x909090);  // luminance 144: white on the cast list
  Cast.GetCharas(1)->SetColorBack(0x800000);
  Cast.GetCharas(2)->SetColorBack(0xFFFFFF);
  Page.ShowList(&Cast);
  // Without a selected or current row, the colours measured below are the entries' own.
  Page.ListBox()->clearSelection();
  Page.ListBox()->setCurrentRow(-1);
  Page.show();
  const QImage image = Page.ListBox()->viewport()->grab().toImage();
  const QRect grey = Page.ListBox()->visualItemRect(Page.ListBox()->item(0));
  const QRect dark = Page.ListBox()->visualItemRect(Page.ListBox()->item(1));
  const QRect light = Page.ListBox()->visualItemRect(Page.ListBox()->item(2));
  // Samples the background 4 pixels in from the row's corner. Row rectangles are in viewport
  // coordinates, so they index the grabbed image directly at a pixel ratio of 1.
  EXPECT_EQ(image.pixelColor(dark.left() + 4, dark.top() + 4), ColorFromBGR(0x800000));
  // Text is smoothed: its strokes are near the colour, not exactly it.
  EXPECT_GT(CountPixels(image, dark, [](const QColor& C) { return C.lightness() > 200; }), 10);
  // The background has lightness (128 + 0) / 2 = 64, between both limits, so it counts neither as
  // white text nor as black.
  EXPECT_EQ(CountPixels(image, dark, [](const QColor& C) { return C.lightness() < 20; }), 0);
  EXPECT_GT(CountPixels(image, grey, [](const QColor& C) { return C.lightness() > 200; }), 10);
  EXPECT_GT(CountPixels(image, light, [](const QColor& C) { return C.lightness() < 60; }), 10);
}

}  // namespace
