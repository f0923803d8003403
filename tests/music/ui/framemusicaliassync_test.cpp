// The beat-sync page against the simulated editor: copies inserted at the
// source's layer and the beats' frames, the previous run's copies taken out,
// the user's own objects left alone, and refused builds that touch nothing.
#include "music/ui/framemusicaliassync.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>

#include "controls/configpanel.h"
#include "controls/dragshellfile.h"
#include "controls/listvieweditplugin.h"
#include "controls/listviewrtti.h"
#include "host/editorlink.h"
#include "music/musicproject.h"
#include "music/songdata.h"
#include "music/ui/framemusiclipsync.h"
#include "persistence/filebytes.h"
#include "simeditor/simulatededitor.h"
#include "support/testdatafolder.h"

namespace {

// Joins the lines with a CR LF after each, the last one included, so a text built here ends in a
// line break.
QByteArray Lines(std::initializer_list<const char*> Items) {
  QByteArray text;
  for (const char* line : Items) text += QByteArray(line) + "\r\n";
  return text;
}

// A timeline object cut down to what these tests compare: its layer, its first and last frame
// (both inclusive) and its midpoints. The defaulted comparison lets whole timelines be checked
// with one EXPECT_EQ.
struct TObjectPlace {
  int Layer, Start, End;
  QList<int> Mids;
  bool operator==(const TObjectPlace&) const = default;
};

// GoogleTest finds this by argument-dependent lookup when a comparison fails, so it has to stay in
// the same namespace as TObjectPlace.
void PrintTo(const TObjectPlace& P, std::ostream* Out) {
  *Out << "layer " << P.Layer << " " << P.Start << "-" << P.End << " mids " << P.Mids.size();
}

// Drags Page's button with the mouse as a user does: the files the drag
// carried, none when it carried nothing.
QStringList DragButton(TFrameMusicAliasSync& Page) {
  QStringList dragged;
  // Stands in for the real drag, so no drag loop of the platform runs in the test. The URLs are
  // read inside the call because Data is owned here and is gone when the call returns.
  Page.DragSource()->SetDragExecutor([&](QWidget*, std::unique_ptr<QMimeData> Data) {
    for (const QUrl& url : Data->urls()) dragged << url.toLocalFile();
    return Qt::CopyAction;
  });
  QWidget* button = Page.BtnExecute();
  // The pointer travels 40 pixels between press and move, well past the 10 pixels Qt asks for by
  // default before a press counts as a drag.
  for (auto [type, at] : {std::pair{QEvent::MouseButtonPress, QPoint(5, 5)},
                          {QEvent::MouseMove, QPoint(5, 45)},
                          {QEvent::MouseButtonRelease, QPoint(5, 45)}}) {
    // Qt's convention for mouse events: a move names no button of its own but lists the left one
    // as held, while a release names the left button and lists none as held.
    QMouseEvent event(type, QPointF(at), QPointF(button->mapToGlobal(at)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(button, &event);
  }
  // The executor captures the local list by reference, so it must be taken off before this
  // function returns; a later drag would otherwise write into a dead variable.
  Page.DragSource()->SetDragExecutor(nullptr);
  return dragged;
}

class AliasSyncPage : public ::testing::Test {
 protected:
  TTestDataFolder Data;
  QTemporaryDir Dir;
  // Built from Dir, so it has to be declared after it. It ends in a slash because the paths below
  // are made by plain joining.
  QString Tool = Dir.filePath(QStringLiteral("Music")) + u'/';
  TMusicProjectItem Project;
  TSongData Song;
  TSimulatedEditor Editor;

  void SetUp() override {
    Project.SetFolderName(QStringLiteral("20261212000000000"));
    QDir().mkpath(Tool + Project.FolderName());
    const QString source = Dir.filePath(QStringLiteral("星.object"));
    // The source sits on layer 4 and has one midpoint halfway between its ends (130 between 100
    // and 160). Copies are expected on the same layer with the midpoint kept in proportion: frame
    // 7 of 0 to 14.
    WriteFileBytes(source,
                   Lines({"[Object]", "layer=4", "frame=100,130,160", "[Object.0]", "effect.name=図形",
                          "サイズ=100", "[Object.1]", "effect.name=標準描画", "X=0.00"}));
    // Written by hand before a page exists, so ShowItem has something to load. Track 1 is the one
    // MakeSong puts notes on; no layer is given, which leaves that setting at its default of 0.
    WriteFileBytes(SettingsFile(), QByteArray("TrackIndex=1\r\nAliasSyncFile=") + source.toUtf8() + "\r\n");
    MakeSong(500000);
    // At 30 frames a second and 500000 microseconds a quarter note, one beat is 0.5 s or 15
    // frames, the spacing of kFourBeats.
    Editor.SetRateScale(30, 1);
    EnterEditor(true);
  }
  // Takes the global handle back before Editor is destroyed with the fixture; a later test in the
  // same program would otherwise hold a dangling handle.
  void TearDown() override { EnterEditor(false); }

  // The two globals are switched together, so the page sees either a complete editor or none.
  void EnterEditor(bool Inside) {
    GEditHandle = Inside ? Editor.EditHandle() : nullptr;
    GAviUtl2Plugin = Inside;
  }
  // Can be called again while a page is open: the page was given Song's address, so its next
  // Execute sees the new tempo. The notes are placed in seconds and stay put when the tempo
  // changes. The beats run up to the last one at 1.5 s: four at 0.5 s a beat, seven at 0.25 s.
  void MakeSong(double Tempo) {
    Song.Clear();
    Song.Info().SetDivision(480);
    Song.Tempos().AddTempo(0, Tempo, 480);
    for (double start : {0.0, 0.5, 1.5}) Song.Notes().AddNoteOn(1, 60, 100, start);
    Song.Rebuild();
  }
  QString SettingsFile() const { return Tool + Project.FolderName() + u'/' + kMusicAliasSyncFile; }
  // Lists the objects in the editor's own order, which is the order they were added and not that
  // of their frames; expected lists have to follow it.
  QList<TObjectPlace> Timeline() const {
    QList<TObjectPlace> places;
    for (const TSimulatedEditor::TObject* object : Editor.Objects())
      places.append({object->Layer, object->FrameStart, object->FrameEnd, object->Mids});
    return places;
  }
  // Counts the calls recorded since the last ClearCalls.
  int Calls(const QString& Entry) const { return int(Editor.CallNames().count(Entry)); }
};

// Each copy lasts one beat and ends on the frame before the next starts: 0 to 14, then 15 to 29.
const QList<TObjectPlace> kFourBeats = {
    {4, 0, 14, {7}}, {4, 15, 29, {22}}, {4, 30, 44, {37}}, {4, 45, 59, {52}}};

TEST_F(AliasSyncPage, CopiesAreInsertedAtTheSourceLayerOnEveryBeat) {
  TFrameMusicAliasSync page;
  page.ShowItem(Tool, &Project, &Song);
  // Goes through the button as a user would; most other tests call Execute directly.
  page.BtnExecute()->click();
  EXPECT_EQ(Timeline(), kFourBeats);
  for (const TSimulatedEditor::TObject* object : Editor.Objects()) {
    ASSERT_EQ(object->Sections.size(), 2);
    EXPECT_EQ(object->Sections[0].Effect, QStringLiteral("図形"));
    EXPECT_EQ(object->Sections[0].Value(QStringLiteral("サイズ")), QStringLiteral("100"));
    EXPECT_EQ(object->Group, 1);
  }
  // Each copy went in as an alias text of its own, at its layer and frame.
  QStringList placed;
  // The first argument is the alias text and is dropped. What remains is the layer, then the
  // copy's start frame two times over.
  for (const TSimulatedEditor::TCall& call : Editor.Calls)
    if (call.Entry == QStringLiteral("CreateObjectFromAlias")) placed << call.Args.mid(1).join(u' ');
  EXPECT_EQ(placed, (QStringList{"4 0 0", "4 15 15", "4 30 30", "4 45 45"}));
  EXPECT_EQ(page.LabelMessage()->text(), QStringLiteral("4 個のコピーを配置しました（前回の 0 個を削除）。"));
  // The page's own list also notes that the copy was placed and where.
  EXPECT_TRUE(page.Alias().GetAlias(3)->Posted());
  EXPECT_EQ(page.Alias().GetAlias(3)->PostFrame(), 45);
}

TEST_F(AliasSyncPage, ASecondRunReplacesOnlyTheFirstRunsCopies) {
  TFrameMusicAliasSync page;
  page.ShowItem(Tool, &Project, &Song);
  page.Execute();
  ASSERT_EQ(Timeline(), kFourBeats);
  // The user replaces the second copy by an object of their own at its
  // start, and has others on the same frames of another layer.
  TSimulatedEditor::TObject* second = Editor.Objects()[1];
  DeleteEditorObject(TSimulatedEditor::Handle(second));
  // Same layer and start frame as the copy just removed. A run that looked for its old copies by
  // those two alone would delete this object as well.
  Editor.AddObject(4, 15, 20);
  Editor.AddObject(5, 0, 14);
  Editor.AddObject(4, 300, 400);

  MakeSong(250000);  // twice as fast: seven copies of 7 or 8 frames
  // Cleared after the user's own deletion, so the count below covers the second run alone: three
  // of the four first copies were still there.
  Editor.ClearCalls();
  page.Execute();
  EXPECT_EQ(Calls(QStringLiteral("DeleteObject")), 3);
  // The user's three objects come first because they were added before the new copies. A beat is
  // now 7.5 frames and starts are cut down to whole frames: 0, 7, 15, 22. Copies are thus 7 or 8
  // frames long, and in the longer ones the midpoint offset of 3.5 becomes 4, as in 7 + 4 = 11.
  const QList<TObjectPlace> expected = {
      {4, 15, 20, {}},   {5, 0, 14, {}},    {4, 300, 400, {}}, {4, 0, 6, {3}},    {4, 7, 14, {11}},
      {4, 15, 21, {18}}, {4, 22, 29, {26}}, {4, 30, 36, {33}}, {4, 37, 44, {41}}, {4, 45, 51, {48}},
  };
  EXPECT_EQ(Timeline().mid(0, 10), expected);
  EXPECT_EQ(Timeline().size(), 3 + 7);
  EXPECT_EQ(page.LabelMessage()->text(), QStringLiteral("7 個のコピーを配置しました（前回の 3 個を削除）。"));
}

TEST_F(AliasSyncPage, ARefusedBuildLeavesTheEarlierCopiesInPlace) {
  TFrameMusicAliasSync page;
  page.ShowItem(Tool, &Project, &Song);
  page.Execute();
  Editor.ClearCalls();
  // A tempo of 0 gives no beat length. The refusal has to come before the earlier copies are
  // deleted, or a failed run would leave the user with nothing.
  MakeSong(0);
  page.Execute();
  EXPECT_EQ(page.LabelMessage()->text(),
            QStringLiteral("曲のテンポが 0 です。0 より大きくなければなりません。"));
  EXPECT_EQ(Calls(QStringLiteral("DeleteObject")), 0);
  EXPECT_EQ(Calls(QStringLiteral("CreateObjectFromAlias")), 0);
  EXPECT_EQ(Timeline(), kFourBeats);
  // The list keeps its four entries too, which is what lets the last run of this test still find
  // and remove the copies.
  EXPECT_EQ(page.Alias().Count(), 4);

  // Every refusal is told in Japanese, a file that cannot be read by its
  // name first, with the reader's own words after it.
  MakeSong(500000);
  const struct {
    const char* Name;
    QString File;
    QString Message;
  } refusals[] = {
      {"no object chosen", QString(),
       QStringLiteral(
           "拍に並べるオブジェクトが選ばれていません。「オブジェクト」でファイルを選んでください。")},
      {"missing file", Dir.filePath(QStringLiteral("ない.object")),
       QStringLiteral("「ない.object」を読み込めませんでした：エイリアスファイル「%"
                      "1」がありません。移されたか消されていないか確かめてください")
           .arg(Dir.filePath(QStringLiteral("ない.object")))},
  };
  const QString chosen = page.AliasSync().AliasSyncFile();
  for (const auto& r : refusals) {
    page.AliasSync().SetAliasSyncFile(r.File);
    page.Execute();
    EXPECT_EQ(page.LabelMessage()->text(), r.Message) << r.Name;
    EXPECT_EQ(Timeline(), kFourBeats) << r.Name;
  }
  page.AliasSync().SetAliasSyncFile(chosen);
  // This page was never given a project, so Execute must stop before it uses one.
  TFrameMusicAliasSync closed;
  closed.Execute();
  EXPECT_EQ(closed.LabelMessage()->text(), QStringLiteral("プロジェクトが開かれていません。"));

  // A mode that builds nothing still takes the earlier copies out.
  MakeSong(500000);
  // Any refusal above left the copies alone; this run succeeds with nothing to build, so the
  // removal goes ahead.
  page.AliasSync().SetSyncStyle(1);
  page.Execute();
  EXPECT_TRUE(Timeline().isEmpty());
  EXPECT_EQ(page.Alias().Count(), 0);
}

TEST_F(AliasSyncPage, OutsideTheEditorTheCopiesAreOneFileToDrag) {
  EnterEditor(false);
  TFrameMusicAliasSync page;
  page.ShowItem(Tool, &Project, &Song);
  page.Execute();
  EXPECT_TRUE(Editor.Calls.isEmpty());
  // All copies share one file here, numbered [0] to [3], with start, midpoint and end on the
  // frames that kFourBeats has inside the editor.
  const QByteArray text = FileBytes(page.Alias().FileName());
  EXPECT_TRUE(text.startsWith("[0]\r\nlayer=4\r\nframe=0,7,14\r\ngroup=1\r\n[0.0]\r\n"))
      << text.left(60).data();
  EXPECT_TRUE(text.contains("[3]\r\nlayer=4\r\nframe=45,52,59\r\ngroup=1\r\n[3.0]\r\neffect.name=図形\r\n"));
  EXPECT_FALSE(text.startsWith("\xEF\xBB\xBF"));

  page.show();
  EXPECT_EQ(DragButton(page), QStringList{page.Alias().FileName()});
}

// The default track 0 of a format-1 song holds no note: the page says so
// and names the tracks that have notes, and the button drags nothing.
TEST_F(AliasSyncPage, ATrackWithoutBeatsSaysWhichTracksHaveThemAndOffersNoDrag) {
  EnterEditor(false);
  TFrameMusicAliasSync page;
  page.ShowItem(Tool, &Project, &Song);
  page.show();
  page.AliasSync().SetTrackIndex(0);
  page.Execute();
  EXPECT_EQ(
      page.LabelMessage()->text(),
      QStringLiteral("トラック 0 には音符がないため、拍を決められません。音符のあるトラック：トラック 1"));
  EXPECT_TRUE(DragButton(page).isEmpty());

  // After copies were made, a mode that makes none says so and drags none.
  page.AliasSync().SetTrackIndex(1);
  page.Execute();
  // Shows that a drag is on offer first, so that the empty one below proves it was withdrawn.
  ASSERT_EQ(DragButton(page).size(), 1);
  page.AliasSync().SetSyncStyle(1);
  page.Execute();
  EXPECT_EQ(page.LabelMessage()->text(),
            QStringLiteral("同期モードがテンポではないため、コピーは作りませんでした。"));
  EXPECT_TRUE(DragButton(page).isEmpty());
}

TEST_F(AliasSyncPage, TheSettingsAreShownInTheirRowsAndSavedAtOnce) {
  TFrameMusicAliasSync page;
  page.ShowItem(Tool, &Project, &Song);
  EXPECT_EQ(page.AliasSync().TrackIndex(), 1);
  TListViewRTTI* grid = page.PaneConfig()->ListView();
  // Both long lists have 100 choices, but the last one reads 99 for tracks and 100 for layers.
  const struct {
    const char* Property;
    const char* Caption;
    int EditType;
    int Choices;
    const char* Last;
  } rows[] = {
      {"TrackIndex", "トラック", EditIdComboBox, 100, "トラック 99"},
      {"SyncStyle", "同期モード", EditIdComboBox, 1, "テンポ"},
      {"AliasSyncFile", "オブジェクト", EditIdOpenFileDialog, 0, ""},
      {"AliasSyncLayer", "配置レイヤー", EditIdComboBox, 100, "レイヤー 100"},
  };
  for (const auto& r : rows) {
    const TListViewRowItem* row = grid->RTTINames(QString::fromUtf8(r.Property));
    EXPECT_EQ(row->Caption, QString::fromUtf8(r.Caption));
    EXPECT_EQ(row->EditType, r.EditType) << r.Property;
    ASSERT_EQ(row->Strings.size(), r.Choices) << r.Property;
    if (r.Choices > 0) EXPECT_EQ(row->Strings.last().Text, QString::fromUtf8(r.Last));
  }
  page.AliasSync().SetAliasSyncLayer(7);
  // Raises the grid's change event by hand, as an edit in a row would; the save hangs on it.
  // Reading the file back through a second object shows that the value reached the disk.
  page.PaneConfig()->OnChange(page.PaneConfig());
  TMusicAliasSync reread;
  reread.SetFilename(SettingsFile());
  ASSERT_TRUE(reread.LoadFromFile());
  EXPECT_EQ(reread.AliasSyncLayer(), 7);

  // Another project without a file starts from the defaults.
  TMusicProjectItem other;
  other.SetFolderName(QStringLiteral("20261212000000001"));
  page.ShowItem(Tool, &other, &Song);
  EXPECT_EQ(page.AliasSync().AliasSyncLayer(), 0);
  EXPECT_EQ(page.AliasSync().AliasSyncFile(), QString());
}

}  // namespace

namespace {

// Each named piece of a page deleted first, then the page: nothing left
// behind may reach the piece, nor the page's own lists through it.
TEST_F(AliasSyncPage, PagesGoWhicheverPieceGoesFirst) {
  // A new page is built for each piece, and the loop ends once the index runs past the children. A
  // failure here shows as a crash, not as a failed check.
  for (int piece = 0;; ++piece) {
    auto page = std::make_unique<TFrameMusicAliasSync>();
    page->ShowItem(Tool, &Project, &Song);
    page->Execute();
    const QList<QObject*> children = page->findChildren<QObject*>(QString(), Qt::FindDirectChildrenOnly);
    if (piece >= children.size()) break;
    // A deleted QObject takes itself off its parent's list of children, so the page does not
    // delete it a second time.
    delete children[piece];
    page.reset();
  }
  for (int piece = 0;; ++piece) {
    auto page = std::make_unique<TFrameMusicLipSync>();
    page->ShowList(Tool, &Project, &Song);
    QList<QObject*> children = page->findChildren<QObject*>(QString(), Qt::FindDirectChildrenOnly);
    // Both lists are gathered before anything is deleted, since the piece to go may be the frame
    // list itself.
    children.append(page->FrameList()->findChildren<QObject*>(QString(), Qt::FindDirectChildrenOnly));
    if (piece >= children.size()) break;
    delete children[piece];
    page.reset();
  }
}

}  // namespace
