// The settings page: its grids row by row, the read and write actions (only
// on "基本", only inside the editor) and edits that reach the costume file.
#include "chara/ui/framecharapsdconfig.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QToolBar>

#include "controls/configpanel.h"
#include "controls/listviewrtti.h"
#include "controls/toolbarpanelmanager.h"
#include "costumepagerig.h"
#include "host/editorlink.h"
#include "simeditor/simulatededitor.h"

namespace {

// Row background colours that ColourOf hands out for the letters B, G and P.
const QColor kBlue(166, 202, 240), kGreen(192, 220, 192), kPink(255, 192, 203);

// One expected grid row. When Editor is 0 the row is declared but hidden, and ExpectRows checks
// just its name and editor, so caption, hint and colour can be left blank.
struct TRow {
  const char* Name;
  const char* Caption;
  const char* Hint;
  char Colour;  // B blue, G green, P pink, F button face
  int Editor;
};

QColor ColourOf(char Code) {
  switch (Code) {
    case 'B':
      return kBlue;
    case 'G':
      return kGreen;
    case 'P':
      return kPink;
  }
  // 'F' and any letter not listed above end here. The colour is read from the palette at run time,
  // so the expectation follows the style the tests run under.
  return QApplication::palette().color(QPalette::Button);
}

// The declared rows with editor 0 are hidden; the others are shown in order.
void ExpectRows(TListViewRTTI* Grid, const std::vector<TRow>& Rows, const char* Panel) {
  // A wrong count ends this helper, which keeps the loop from reading rows that do not exist. The
  // calling test still goes on to its next grid.
  ASSERT_EQ(Grid->RowSettings().Count(), int(Rows.size())) << Panel;
  QStringList shown;
  for (int i = 0; i < int(Rows.size()); ++i) {
    const TListViewRowItem* row = Grid->RowSettings().Rows(i);
    const TRow& want = Rows[size_t(i)];
    EXPECT_EQ(row->PName, QString::fromLatin1(want.Name)) << Panel << " row " << i;
    EXPECT_EQ(row->EditType, want.Editor) << Panel << " " << want.Name;
    if (want.Editor == 0) continue;
    shown << want.Name;
    EXPECT_EQ(row->Caption, QString::fromUtf8(want.Caption)) << Panel << " " << want.Name;
    EXPECT_EQ(row->Hint, QString::fromUtf8(want.Hint)) << Panel << " " << want.Name;
    EXPECT_EQ(row->ColorBack, ColourOf(want.Colour)) << Panel << " " << want.Name;
  }
  // The displayed items carry the property name as their caption, so they are compared with names.
  // The eye grid, for instance, declares 11 rows and displays 3.
  QStringList items;
  for (int i = 0; i < Grid->Items()->Count(); ++i) items << Grid->Items()->Caption(i);
  EXPECT_EQ(items, shown) << Panel;
}

// Returns the choice texts of the row for property Name, which must exist in the grid. The numbers
// stored with the texts are appended to Values without clearing it, so a caller that reuses the
// list empties it first.
QStringList Choices(TListViewRTTI* Grid, const QString& Name, QList<int>* Values = nullptr) {
  const TListViewRowItem* row = Grid->RowSettings().Rows(Grid->RowSettings().IndexOfPName(Name));
  QStringList texts;
  for (const TRowString& s : row->Strings) {
    texts << s.Text;
    if (Values) *Values << s.Object;
  }
  return texts;
}

// Fixture that stores the costume on each change the page reports, so tests can compare against
// the file. The page is a member of the derived rig and is destroyed before the base's Costume
// that it shows.
struct TConfigRig : TCostumeRig {
  TConfigRig() {
    Page.resize(640, 480);
    Page.OnChange = [this](QObject*) { StoreCostume(); };
    EXPECT_TRUE(ShowActive(Page));
    Page.ShowItem(Costume);
  }
  // Types Text into the value cell of the grid's row Row, as a user does.
  void Type(TConfigPanel* Panel, int Row, const QString& Text) {
    TListViewRTTI* grid = Panel->ListView();
    QApplication::processEvents();  // a page just switched to lays out its grid
    grid->CursorPos = [grid] { return grid->viewport()->mapToGlobal(QPoint(grid->ColumnLeft(1) + 10, 5)); };
    // Row counts displayed rows, not declared ones. In the base grid "Volume" is hidden, so X is
    // row 1 here although it is declared at index 2.
    grid->SetItemIndex(Row);
    QTest::keyClick(grid, Qt::Key_Return);
    auto* edit = qobject_cast<QLineEdit*>(grid->ComponentEdit());
    // A failed check returns from Type alone; the test then fails at its own comparison as well,
    // because nothing was typed.
    ASSERT_NE(edit, nullptr);
    edit->setText(Text);
    QTest::keyClick(edit, Qt::Key_Return);
  }
  TFrameCharaPSDConfig Page;
};

TEST(FrameCharaPSDConfig, TheGridsHaveTheirRowsWithCaptionsHintsColoursAndEditors) {
  TConfigRig rig;
  ExpectRows(rig.Page.PanelBase()->ListView(),
             {{"Volume", "", "", 'F', 0},
              {"PSDFile", "ファイル名", "PSDファイル名を設定", 'F', 10},
              {"X", "X", "", 'B', 2},
              {"Y", "Y", "", 'B', 2},
              {"Z", "Z", "", 'B', 2},
              {"CenterX", "中心X", "", 'G', 2},
              {"CenterY", "中心Y", "", 'G', 2},
              {"CenterZ", "中心Z", "", 'G', 2},
              {"RotateX", "X軸回転", "", 'P', 2},
              {"RotateY", "Y軸回転", "", 'P', 2},
              {"RotateZ", "Z軸回転", "", 'P', 2},
              {"Scale", "拡大率", "", 'B', 2},
              {"AspectRatio", "縦横比", "", 'B', 2},
              {"Transparent", "透明度", "", 'B', 2},
              {"BlendMode", "合成モード", "", 'F', 2},
              {"Inversion", "反転", "立ち絵の上下左右反転表示", 'F', 6},
              {"EyeStyle", "目パチ", "目パチの有無を選択", 'B', 6},
              {"LipStyle", "トーク", "口パク（トーク）の有無を選択", 'P', 6},
              {"SongStyle", "ソング", "口パク（ソング）の有無を選択", 'P', 6},
              {"FaceStyle", "表情", "表情設定の有無を選択", 'G', 6}},
             "base");
  ExpectRows(rig.Page.PanelEyeBlink()->ListView(),
             {{"EyeMode", "", "", 'F', 0},
              {"EyeParts", "", "", 'F', 0},
              {"Eye0", "", "", 'F', 0},
              {"Eye1", "", "", 'F', 0},
              {"Eye2", "", "", 'F', 0},
              {"Eye3", "", "", 'F', 0},
              {"Eye4", "", "", 'F', 0},
              {"Eye5", "", "", 'F', 0},
              {"EyeInterval", "間隔(秒)", "瞬きの間隔を設定", 'B', 2},
              {"EyeSpeed", "早さ", "瞬きの早さを設定", 'B', 2},
              {"EyeOffset", "位置", "瞬きのオフセット位置を設定", 'B', 2}},
             "eye");
  // Both lip grids share these four rows but order them differently: talk puts them after its six
  // hidden mouth rows, song before its seven.
  const std::vector<TRow> mouth = {{"Layer", "参照レイヤー", "口パクを参照するセリフレイヤーを指定", 'B', 6},
                                   {"MouthInterval", "間隔(秒)", "口パクの間隔を設定", 'P', 2},
                                   {"MouthSpeed", "早さ", "口パクの早さを設定", 'P', 2},
                                   {"MouthOffset", "位置", "口パクのオフセット位置を設定", 'P', 2}};
  std::vector<TRow> talk;
  for (const char* name : {"Mouth0", "Mouth1", "Mouth2", "Mouth3", "Mouth4", "Mouth5"})
    talk.push_back({name, "", "", 'F', 0});
  talk.insert(talk.end(), mouth.begin(), mouth.end());
  ExpectRows(rig.Page.PanelLipTalk()->ListView(), talk, "talk");
  std::vector<TRow> song = mouth;
  for (const char* name : {"MouthNon", "MouthA", "MouthI", "MouthU", "MouthE", "MouthO", "MouthN"})
    song.push_back({name, "", "", 'F', 0});
  ExpectRows(rig.Page.PanelLipSong()->ListView(), song, "song");

  TListViewRTTI* base = rig.Page.PanelBase()->ListView();
  QList<int> values;
  EXPECT_EQ(Choices(base, "Inversion", &values),
            QStringList({"通常", "左右反転", "上下反転", "上下左右反転"}));
  EXPECT_EQ(values, QList<int>({0, 1, 2, 3}));
  EXPECT_EQ(Choices(base, "FaceStyle"), QStringList({"なし", "あり"}));
  for (TConfigPanel* panel : {rig.Page.PanelLipTalk(), rig.Page.PanelLipSong()}) {
    values.clear();
    const QStringList layers = Choices(panel->ListView(), "Layer", &values);
    // Stops the test before first() and last() could be called on an empty list. The stored number
    // is one less than the number in the text, so "レイヤー 100" holds 99.
    ASSERT_EQ(layers.size(), 100);
    EXPECT_EQ(layers.first(), "レイヤー 1");
    EXPECT_EQ(layers.last(), "レイヤー 100");
    EXPECT_EQ(values.first(), 0);
    EXPECT_EQ(values.last(), 99);
  }
  // Showing another costume builds the same rows again, not more.
  rig.Page.ShowItem(rig.Costume);
  EXPECT_EQ(rig.Page.PanelBase()->ListView()->RowSettings().Count(), 20);
  // Comparing addresses shows that the grid edits the costume's own settings object and not a
  // copy, which is why an edit can reach the file when the costume is stored.
  EXPECT_EQ(rig.Page.PanelBase()->Config(), &rig.Costume->Base());
  EXPECT_EQ(rig.Page.PanelLipSong()->Config(), &rig.Costume->LipSyncSong());
}

TEST(FrameCharaPSDConfig, ReadAndWriteShowOnlyOnTheBasePageInsideTheEditor) {
  TConfigRig rig;
  QStringList pages;
  for (QAction* action : rig.Page.ToolBar1()->actions()) pages << action->text();
  EXPECT_EQ(pages, QStringList({"基本", "目パチ", "トーク", "ソング"}));
  EXPECT_EQ(rig.Page.TBarManager()->ActiveIndex(), 0);
  EXPECT_TRUE(rig.Page.PanelBase()->isVisible());
  EXPECT_FALSE(rig.Page.PanelTool()->isVisible());  // the desktop program has no editor

  // The flag is global, so it is put back at the end for the tests that follow. The checks in
  // between are EXPECT, which carry on after a failure; an ASSERT could leave early and skip the
  // restore.
  const bool saved = GAviUtl2Plugin;
  GAviUtl2Plugin = true;
  // The rig's first ShowItem ran before the flag was set, so the page is shown again to take it
  // into account.
  rig.Page.ShowItem(rig.Costume);
  EXPECT_TRUE(rig.Page.PanelTool()->isVisible());
  rig.Page.ToolBar1()->actions()[2]->trigger();
  EXPECT_TRUE(rig.Page.PanelLipTalk()->isVisible());
  EXPECT_FALSE(rig.Page.PanelBase()->isVisible());
  EXPECT_FALSE(rig.Page.PanelTool()->isVisible());
  rig.Page.ToolBar1()->actions()[0]->trigger();
  EXPECT_TRUE(rig.Page.PanelTool()->isVisible());
  GAviUtl2Plugin = saved;
}

TEST(FrameCharaPSDConfig, ReadingFromTheEditorIsStoredAndWritingSendsThePlacement) {
  TConfigRig rig;
  TSimulatedEditor editor;
  // Remembers the default locale and switches to C, so that converting between numbers and text
  // does not depend on the machine's settings.
  const QLocale locale;
  QLocale::setDefault(QLocale::c());
  GEditHandle = editor.EditHandle();
  TSimulatedEditor::TObject* object = editor.AddObject(1, 0, 50);
  object->Sections = {{"映像再生", {{"X", "12"}, {"Y", "0"}, {"拡大率", "80"}, {"合成モード", "加算"}}}};
  // Reading and writing act on the focused object, so this decides where ItemRead takes its values
  // from and where ItemWrite puts them.
  editor.SetFocus(object);
  rig.Page.ItemRead();
  // Several properties are read at once, yet they are reported and stored as a single change.
  EXPECT_EQ(rig.Changes, 1);
  auto saved = rig.SavedCostume();
  EXPECT_EQ(saved->Base().X(), 12);
  EXPECT_EQ(saved->Base().Scale(), 80);
  EXPECT_EQ(saved->Base().BlendMode(), "加算");
  EXPECT_EQ(rig.Page.PanelBase()->ListView()->Items()->SubItem(1, 0), "12");  // the grid shows it

  // Y is changed directly in the costume, so ItemWrite has to take the value from there; the
  // object held "0" until now.
  rig.Costume->Base().SetY(-7);
  rig.Page.ItemWrite();
  EXPECT_EQ(object->Sections[0].Value("Y"), "-7");

  editor.SetFocus(nullptr);
  rig.Page.ItemRead();  // nothing to read: nothing stored
  EXPECT_EQ(rig.Changes, 1);
  // Cleared before the simulated editor goes out of scope, as the global handle would otherwise
  // outlive it.
  GEditHandle = nullptr;
  QLocale::setDefault(locale);
}

TEST(FrameCharaPSDConfig, EditsInEveryGridReachTheCostumeFile) {
  TConfigRig rig;
  rig.Type(rig.Page.PanelBase(), 1, "15");  // X
  EXPECT_EQ(rig.SavedCostume()->Base().X(), 15);
  // The page is switched before typing, because Type needs a grid that is laid out to find the
  // value cell.
  rig.Page.TBarManager()->Activate(1);
  // Row 0 is "EyeInterval": the eight rows declared before it are hidden.
  rig.Type(rig.Page.PanelEyeBlink(), 0, "2.5");  // EyeInterval
  EXPECT_EQ(rig.SavedCostume()->EyeSyncBlink().EyeInterval(), 2.5);
  rig.Page.TBarManager()->Activate(3);
  rig.Type(rig.Page.PanelLipSong(), 3, "4");  // MouthOffset
  EXPECT_EQ(rig.SavedCostume()->LipSyncSong().MouthOffset(), 4);
  // One store for each of the three edits; switching pages in between adds none.
  EXPECT_EQ(rig.Changes, 3);
  EXPECT_EQ(rig.SavedCostume()->Dress().LayerStr(), rig.OwnLayerStr);
}

}  // namespace
