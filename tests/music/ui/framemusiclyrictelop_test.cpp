// The lyric-caption page host: the document file made on the first open,
// typed text kept across page and project switches, style and row edits
// that redraw at once, the "標準" defaults, and sending: the golden alias
// text through the simulated editor, nothing without a layer, and the
// dragged temporary file without a byte-order mark.
#include "music/ui/framemusiclyrictelop.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTextCursor>
#include <QToolBar>
#include <QtTest/QTest>

#include "controls/configpanel.h"
#include "controls/dragshellfile.h"
#include "controls/formconfirmdialog.h"
#include "controls/listvieweditplugin.h"
#include "controls/listviewrtti.h"
#include "controls/toolbarpanelmanager.h"
#include "controls/widgettestutil.h"
#include "host/alias/aliasmanager.h"
#include "host/editorlink.h"
#include "music/musiclyrictelop.h"
#include "music/musiclyricteloprender.h"
#include "music/musicproject.h"
#include "music/songdata.h"
#include "music/ui/formmusicpreview.h"
#include "music/ui/framemusiclyricteloplyric.h"
#include "music/ui/framemusiclyrictelopsync.h"
#include "persistence/appfolder.h"
#include "simeditor/simulatededitor.h"
#include "support/testdatafolder.h"

namespace {

QByteArray FileBytes(const QString& Path) {
  QFile file(Path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The caption object of a 1920 x 1080 document whose MaxSec is 2.5 s.
QString GoldenAlias(const QString& MusicFile, const QString& Document) {
  return QStringLiteral(
             "[0]\r\nlayer=2\r\nframe=30,110\r\n"
             "[0.0]\r\neffect.name=動画ファイル\r\n再生位置=0.000,33333.300,再生範囲,0\r\n再生速度=100.00\r\n"
             "ファイル=歌詞テロップ:1920_1080_2.5_30_1.plenvikbase\r\nトラック=0\r\nループ再生=0\r\n音声付き="
             "0\r\n"
             "YUV=\r\n"
             "[0.1]\r\neffect.name=映像再生\r\nX=0.00\r\nY=0.00\r\nZ=0.00\r\n中心X=0.00\r\n中心Y=0.00\r\n"
             "中心Z=0.00\r\nX軸回転=0.00\r\nY軸回転=0.00\r\nZ軸回転=0.00\r\n拡大率=100.000\r\n縦横比=0."
             "000\r\n"
             "透明度=0.00\r\n"
             "[0.2]\r\neffect.name=Ovelund LyricTelop\r\n音楽ファイル=%1\r\n歌詞テロップファイル=%2\r\n")
      .arg(MusicFile, Document);
}

struct TLyricTelopHost : ::testing::Test {
  TTestDataFolder Data;
  std::unique_ptr<TMusicProjectList> Projects;
  TMusicProjectItem* Project = nullptr;
  TMusicProjectItem* Second = nullptr;
  TSongData Song;
  std::unique_ptr<TFrameMusicLyricTelop> Host;

  void SetUp() override {
    RegisterLibraryEditors();
    GAliasManager = std::make_unique<TAliasManager>();
    Projects = std::make_unique<TMusicProjectList>(GetAppSubFolder(kMusicFolderName));
    Project = Projects->ProjectAdd();
    Project->SetMusicFileName("/songs/a.mid");
    Second = Projects->ProjectAdd();
    Second->SetMusicFileName("/songs/b.mid");
    Song.Info().SetDivision(480);
    Song.Tempos().AddTempo(0, 500000, 480);
    for (int i = 0; i < 6; ++i) {
      Song.Notes().AddNoteOn(0, 60, 100, i);
      Song.Notes().AddNoteOff(0, 60, i + 1);
    }
    Song.Rebuild();
    Host = std::make_unique<TFrameMusicLyricTelop>();
    Host->resize(400, 600);
    Host->show();
  }
  void TearDown() override {
    Host.reset();
    GAliasManager.reset();
    GEditHandle = nullptr;
    GAviUtl2Plugin = false;
  }
  QString DocumentFile(TMusicProjectItem* Item) const {
    return Projects->ProjectFolderOf(*Item) + kMusicLyricTelopFile;
  }
  void Show(TMusicProjectItem* Item) { Host->ShowItem(Projects->ProjectFolder(), Item, &Song); }
  void Page(int Index) { Host->ToolBar1()->actions()[Index]->trigger(); }
};

TEST_F(TLyricTelopHost, TheFirstOpenMakesTheFileAndNoTypedTextIsLost) {
  Show(Project);
  ASSERT_TRUE(QFileInfo::exists(DocumentFile(Project)));
  EXPECT_EQ(Host->TBarManager().ActiveIndex(), 0);
  ASSERT_NE(Host->FrameLyric()->FormPreview(), nullptr);
  EXPECT_TRUE(Host->FrameLyric()->FormPreview()->isVisible());

  // Typed, then another page: merged, synced and saved at once.
  Host->FrameLyric()->SetLyric("[世界](せかい)は\r\n広い");
  Page(2);
  EXPECT_FALSE(Host->FrameLyric()->FormPreview()->isVisible());
  TMusicLyricTelop read;
  read.SetFilename(DocumentFile(Project));
  ASSERT_TRUE(read.LoadFromFile());
  EXPECT_EQ(read.Base().Lyric(), "[世界](せかい)は\r\n広い");
  ASSERT_EQ(read.Lines().Count(), 2);

  // Typed, then another project: the first keeps its text.
  Page(0);
  Host->FrameLyric()->SetLyric("三行\r\nめ\r\nです");
  Show(Second);
  EXPECT_EQ(Host->FrameLyric()->Lyric(), QString());
  read.LoadFromFile();
  EXPECT_EQ(read.Lines().Count(), 3);
  EXPECT_EQ(read.Base().Lyric(), "三行\r\nめ\r\nです");
  Show(Project);
  EXPECT_EQ(Host->FrameLyric()->Lyric(), "三行\r\nめ\r\nです");

  // Going with the page keeps what the timer has not copied yet.
  Host->FrameLyric()->SetLyric("最後");
  Host.reset();
  read.LoadFromFile();
  EXPECT_EQ(read.Base().Lyric(), "最後");
}

// Closing the window and opening the project again must show what was shown
// before: the lyric page's caption of the line under the caret (not black),
// and a slider as long as the captions, on both pages.
TEST_F(TLyricTelopHost, AReopenedProjectPreviewsAsBefore) {
  Show(Project);
  TMusicLyricTelopMemo* memo = Host->FrameLyric()->MemoLyric();
  ASSERT_TRUE(ShowActive(*Host));
  memo->setFocus();
  ASSERT_TRUE(memo->hasFocus());
  memo->insertPlainText("[青空](あおぞら)に\nうたう");
  memo->moveCursor(QTextCursor::Start);
  QTest::mouseClick(memo->viewport(), Qt::LeftButton, {}, memo->cursorRect().center());
  const QImage typed = Host->FrameLyric()->Render()->Bitmap();
  QImage black = typed;
  black.fill(Qt::black);
  ASSERT_FALSE(typed == black);
  Page(1);
  TFormMusicPreview* sync = Host->FrameSync()->FormPreview();
  const int length = sync->TrackBar1()->maximum();
  EXPECT_EQ(length, int(std::nearbyint(Host->LyricTelop().MaxSec() * 30)));
  sync->SetPositionSec(0.5);
  const QImage sung = Host->FrameSync()->Render()->Bitmap();
  Page(0);
  EXPECT_EQ(Host->FrameLyric()->FormPreview()->TrackBar1()->maximum(), length);

  Host.reset();
  Host = std::make_unique<TFrameMusicLyricTelop>();
  Host->resize(400, 600);
  Host->show();
  Show(Project);
  TFormMusicPreview* lyric = Host->FrameLyric()->FormPreview();
  ASSERT_NE(lyric, nullptr);
  EXPECT_TRUE(Host->FrameLyric()->Render()->Bitmap() == typed) << "the caret line is not shown again";
  EXPECT_EQ(lyric->TrackBar1()->maximum(), length);
  Page(1);
  sync = Host->FrameSync()->FormPreview();
  EXPECT_EQ(sync->TrackBar1()->maximum(), length);
  sync->SetPositionSec(0.5);
  EXPECT_TRUE(Host->FrameSync()->Render()->Bitmap() == sung);

  // Another project without a lyric shows nothing of this one.
  Show(Second);
  EXPECT_TRUE(Host->FrameLyric()->Render()->Bitmap() == black);
}

TEST_F(TLyricTelopHost, TheSyncPageTimesTheMergedLinesAndF5EmptiesTheDocument) {
  Show(Project);
  Host->FrameLyric()->SetLyric("あい\r\nう");
  Page(1);
  TMusicLyricTelop& doc = Host->LyricTelop();
  ASSERT_EQ(doc.Syncs().Count(), 3);
  EXPECT_DOUBLE_EQ(doc.Syncs().GetGroups(2)->StartSec(), 2);
  EXPECT_TRUE(Host->FrameSync()->FormPreview()->isVisible());
  EXPECT_TRUE(Host->FrameSync()->FormPiano()->isVisible());

  QTest::keyClick(Host->FrameSync()->FrameLine()->LBoxLyric(), Qt::Key_F5);
  EXPECT_EQ(doc.Lines().Count(), 0);
  EXPECT_EQ(doc.Styles().Count(), 0);
  // The next switch builds the lines from the memo again; styles come back as defaults.
  Page(2);
  EXPECT_EQ(doc.Lines().Count(), 2);
  ASSERT_EQ(doc.Styles().Count(), 1);
  EXPECT_EQ(doc.Styles().Items(0)->Caption(), "標準");
  EXPECT_FALSE(Host->FrameSync()->FormPreview()->isVisible());
}

TEST_F(TLyricTelopHost, StyleAndRowEditsDrawAtOnceAndRowZeroIsNamedStandard) {
  Show(Project);
  Host->FrameLyric()->SetLyric("あ");
  Page(3);
  TMusicLyricTelop& doc = Host->LyricTelop();
  ASSERT_GE(doc.Rows().Count(), 1);
  EXPECT_EQ(doc.Rows().Items(0)->Caption(), "標準");
  EXPECT_EQ(Host->FrameRow()->ListBox()->item(0)->text(), "標準");
  TListViewRTTI* grid = Host->FrameRow()->PaneConfig()->ListView();
  EXPECT_EQ(grid->RTTINames("StartOffset")->Caption, "表示開始");
  EXPECT_EQ(grid->RTTINames("StartOffset")->Hint, "事前表示秒数設定");
  EXPECT_TRUE(Host->FrameRow()->Preview().Form()->isVisible());

  doc.Lines().GetLines(0)->SetMakedBitmap(true);
  Host->FrameRow()->PaneConfig()->OnChange(Host->FrameRow()->PaneConfig());
  EXPECT_FALSE(doc.Lines().GetLines(0)->MakedBitmap());

  Page(2);
  EXPECT_FALSE(Host->FrameRow()->Preview().Form()->isVisible());  // leaving the row page hides it
  EXPECT_TRUE(Host->FrameStyle()->Preview().Form()->isVisible());
  TListViewRTTI* styleGrid = Host->FrameStyle()->PaneConfig()->ListView();
  EXPECT_EQ(styleGrid->RTTINames("ColorBefore")->EditType, EditIdComboBoxColor);
  doc.Lines().GetLines(0)->SetMakedBitmap(true);
  doc.Styles().Items(0)->SetSizeLyric(40);
  Host->FrameStyle()->PaneConfig()->OnChange(Host->FrameStyle()->PaneConfig());
  EXPECT_FALSE(doc.Lines().GetLines(0)->MakedBitmap());
  // The sample is drawn with the edited style.
  const TMusicLyricTelopItem* sample = Host->FrameStyle()->Preview().LyricItem();
  EXPECT_LE(sample->Groups().GetGroups(0)->Lyrics().GetWords(0)->Height(), 60);

  // A style deleted while the grid shows it leaves the grid empty, not
  // pointing at it; the last style cannot be deleted.
  auto* styles = Host->FrameStyle()->ListBox();
  styles->Dialog()->ShowModal = [](TFormConfirmDialog&) { return int(QDialog::Accepted); };
  styles->setCurrentRow(0);
  ASSERT_NE(styles->ItemNew(), nullptr);
  styles->setCurrentRow(0);
  ASSERT_EQ(Host->FrameStyle()->PaneConfig()->Config(), doc.Styles().Items(0));
  styles->ItemDelete();
  EXPECT_EQ(doc.Styles().Count(), 1);
  EXPECT_NE(Host->FrameStyle()->PaneConfig()->Config(), nullptr);
  EXPECT_EQ(Host->FrameStyle()->PaneConfig()->Config(), doc.Styles().Items(0));
  styles->ItemDelete();
  EXPECT_EQ(doc.Styles().Count(), 1);
}

// The style and row pages are the list with the grid straight under it; the
// room left over is below the grid, not between the two or above the list.
TEST_F(TLyricTelopHost, TheStyleAndRowPagesKeepTheGridRightUnderTheList) {
  Show(Project);
  for (int page : {2, 3}) {
    SCOPED_TRACE(page);
    Page(page);
    QWidget* list = page == 2 ? static_cast<QWidget*>(Host->FrameStyle()->ListBox())
                              : static_cast<QWidget*>(Host->FrameRow()->ListBox());
    QWidget* grid = page == 2 ? Host->FrameStyle()->PaneConfig() : Host->FrameRow()->PaneConfig();
    QWidget* frame = list->parentWidget();
    frame->layout()->activate();
    ASSERT_GT(frame->height(), list->height() + grid->height() + 50);  // room to spare
    EXPECT_EQ(list->geometry().top(), 0);
    EXPECT_EQ(grid->geometry().top(), list->geometry().bottom() + 1);
  }
}

TEST_F(TLyricTelopHost, SendingGoesToTheChosenLayerOnly) {
  // Outside the editor the button cannot send: it is off, and the page
  // says why and what to do instead, where the user looks.
  Show(Project);
  Page(4);
  QPushButton* send = Host->FrameSend()->Button1();
  const QString why = QStringLiteral(
      "AviUtl2 に接続していないため、直接は送信できません。出力先レイヤーの一覧を AviUtl2 "
      "のタイムラインへドラッグしてください。");
  EXPECT_FALSE(send->isEnabled());
  EXPECT_EQ(send->toolTip(), why);
  EXPECT_EQ(Host->FrameSend()->LabelMessage()->text(), why);
  EXPECT_TRUE(Host->FrameSend()->LabelMessage()->isVisibleTo(Host.get()));

  TSimulatedEditor editor;
  GEditHandle = editor.EditHandle();
  GAviUtl2Plugin = true;
  editor.SetCursor(0, 99);
  Show(Project);
  // One line of its own timing ending at 1.5 s and no wait after it: MaxSec 2.5.
  Host->FrameLyric()->SetLyric("あ");
  Page(4);
  TMusicLyricTelop& doc = Host->LyricTelop();
  doc.Lines().GetLines(0)->SetTrackIndex(-1);
  doc.Lines().GetLines(0)->Groups().GetGroups(0)->SetStartSec(0);
  doc.Lines().GetLines(0)->Groups().GetGroups(0)->SetEndSec(1.5);
  doc.Rows().RowOrFirst(0)->SetEndOffset(0);
  doc.SaveToFile();
  ASSERT_DOUBLE_EQ(doc.MaxSec(), 2.5);

  QListWidget* layers = Host->FrameSend()->LBoxLayer();
  ASSERT_EQ(layers->count(), 100);
  EXPECT_EQ(layers->item(99)->text(), "レイヤー 100");
  EXPECT_TRUE(send->isEnabled());
  EXPECT_TRUE(Host->FrameSend()->LabelMessage()->text().isEmpty());
  layers->setCurrentRow(-1);
  QTest::mouseClick(Host->FrameSend()->Button1(), Qt::LeftButton);
  EXPECT_FALSE(editor.CallNames().contains("CreateObjectFromAlias"));
  EXPECT_EQ(Host->FrameSend()->LabelMessage()->text(), "出力先レイヤーを選んでから送信してください。");

  layers->setCurrentRow(2);
  QTest::mouseClick(Host->FrameSend()->Button1(), Qt::LeftButton);
  EXPECT_EQ(Host->FrameSend()->LabelMessage()->text(), "レイヤー 3 に送信しました。");
  const auto it = std::find_if(editor.Calls.begin(), editor.Calls.end(),
                               [](const auto& Call) { return Call.Entry == "CreateObjectFromAlias"; });
  ASSERT_NE(it, editor.Calls.end());
  EXPECT_EQ(it->Args, QStringList({GoldenAlias("/songs/a.mid", DocumentFile(Project)), "2", "100", "100"}));
  ASSERT_EQ(editor.Objects().size(), 1u);
  EXPECT_EQ(editor.Objects()[0]->Sections.back().Value("歌詞テロップファイル"), DocumentFile(Project));

  // A drag writes the temporary alias file, without a byte-order mark.
  layers->setCurrentRow(7);
  QTest::mousePress(layers->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
  QTest::mouseRelease(layers->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(Host->FrameSend()->Drag()->DragFiles(), QStringList{"Temp.object"});
  const QByteArray bytes = FileBytes(GAliasManager->FileName());
  EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
  EXPECT_EQ(bytes, GoldenAlias("/songs/a.mid", DocumentFile(Project)).toUtf8());
}

// Each page freed before the host, one at a time under the address
// sanitizer: the host goes on without it and is freed cleanly.
TEST_F(TLyricTelopHost, PagesFreedFirstAreNotReached) {
  for (int gone = 0; gone < 5; ++gone) {
    Host = std::make_unique<TFrameMusicLyricTelop>();
    Host->show();
    Show(Project);
    QWidget* pages[] = {Host->FrameLyric(), Host->FrameSync(), Host->FrameStyle(), Host->FrameRow(),
                        Host->FrameSend()};
    delete pages[gone];
    for (int page : {1, 2, 3, 4, 0}) Page(page);
    Show(Second);
    Host.reset();
  }
}

}  // namespace
