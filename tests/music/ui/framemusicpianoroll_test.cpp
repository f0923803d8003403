// The piano-roll page: the document written on first show and read after,
// rebuilt from a re-read song with its settings kept, the settings grid (an
// edit saves and re-renders), sending through the simulated editor with the
// golden alias text, the drag's temporary alias file, and the preview
// hidden when the page is left.
#include "music/ui/framemusicpianoroll.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include "controls/configpanel.h"
#include "controls/dragshellfile.h"
#include "controls/listvieweditplugin.h"
#include "controls/listviewrtti.h"
#include "controls/widgettestutil.h"
#include "host/alias/aliasmanager.h"
#include "host/editorlink.h"
#include "music/musicpianoroll.h"
#include "music/musicpianorollrender.h"
#include "music/musicproject.h"
#include "music/sendpianoroll.h"
#include "music/songdata.h"
#include "music/ui/formmusicpreview.h"
#include "music/ui/framemusicpianorollconfig.h"
#include "music/ui/framemusicpianorollsend.h"
#include "persistence/appfolder.h"
#include "simeditor/simulatededitor.h"
#include "support/testdatafolder.h"

namespace {

// The file system's number of the file: a whole-file write replaces it.
quint64 FileId(const QString& Path) {
  struct stat info {};
  return ::stat(QFile::encodeName(Path).constData(), &info) == 0 ? quint64(info.st_ino) : 0;
}

QByteArray FileBytes(const QString& Path) {
  QFile file(Path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The piano-roll object of a document of 1920 x 1080 whose last note ends
// at 2.5 s, its file at Path.
QString GoldenAlias(const QString& Path) {
  return QStringLiteral(
             "[0]\r\nlayer=2\r\nframe=30,110\r\n"
             "[0.0]\r\neffect.name=動画ファイル\r\n再生位置=0.000,33333.300,再生範囲,0\r\n再生速度=100.00\r\n"
             "ファイル=ピアノロール:1920_1080_2.5_30_1.plenvikbase\r\nトラック=0\r\nループ再生=0\r\n音声付き="
             "0\r\n"
             "YUV=\r\n"
             "[0.1]\r\neffect.name=映像再生\r\nX=0.00\r\nY=0.00\r\nZ=0.00\r\n中心X=0.00\r\n中心Y=0.00\r\n"
             "中心Z=0.00\r\nX軸回転=0.00\r\nY軸回転=0.00\r\nZ軸回転=0.00\r\n拡大率=100.000\r\n縦横比=0."
             "000\r\n"
             "透明度=0.00\r\n"
             "[0.2]\r\neffect.name=Ovelund PianoRoll\r\nピアノロールファイル=%1\r\n表示倍率=1.00\r\n")
      .arg(Path);
}

struct TPianoRollPage : ::testing::Test {
  TTestDataFolder Data;
  QTemporaryDir Project;
  QString File;
  TSongData Song;
  std::unique_ptr<TFrameMusicPianoRoll> Page;

  void SetUp() override {
    RegisterLibraryEditors();
    GAliasManager = std::make_unique<TAliasManager>();
    File = Project.filePath("PianoRoll.Ini");
    Song.Info().SetDivision(480);
    Song.Tempos().AddTempo(0, 500000, 480);
    AddNote(0, 60, 0, 1);
    AddNote(1, 64, 1, 2.5);
    Page = std::make_unique<TFrameMusicPianoRoll>();
  }
  void TearDown() override {
    Page.reset();
    GAliasManager.reset();
    GEditHandle = nullptr;
    GAviUtl2Plugin = false;
  }
  void AddNote(int Track, int Key, double Start, double End) {
    Song.Notes().AddNoteOn(Track, Key, 100, Start);
    Song.Notes().AddNoteOff(Track, Key, End);
    Song.Rebuild();
  }
  TListViewRTTI& Grid() { return *Page->FrameConfig()->FrameV()->ConfigPanel()->ListView(); }
  // A song past what the page makes and reads at once.
  void MakeLarge(TSongData& Large) {
    Large.Info().SetDivision(480);
    Large.Tempos().AddTempo(0, 500000, 480);
    for (int i = 0; i < TFrameMusicPianoRoll::kLargeDocument + 1000; ++i) {
      Large.Notes().AddNoteOn(i % 4, 40 + i % 40, 100, i * 0.25);
      Large.Notes().AddNoteOff(i % 4, 40 + i % 40, i * 0.25 + 0.2);
    }
    Large.Rebuild();
  }
  bool WaitIdle(TFrameMusicPianoRoll& Frame) {
    return QTest::qWaitFor([&] { return !Frame.IsBusy(); }, 60000);
  }
};

// A large document is made and read by the worker while the page says so;
// shown again with its file as it was, it is not read again; its settings
// are written by the worker, and only when they changed.
TEST_F(TPianoRollPage, ALargeDocumentIsMadeAndReadAsideAndOnlyOnce) {
  TSongData large;
  MakeLarge(large);
  const int notes = large.Notes().Count();
  Page->show();
  Page->ShowItem(File, &large);
  // The worker's result comes through the event loop: nothing yet.
  ASSERT_TRUE(Page->IsBusy());
  EXPECT_TRUE(Page->LabelStatus()->isVisible());
  EXPECT_TRUE(Page->LabelStatus()->text().contains(QStringLiteral("作っています")));
  EXPECT_EQ(Page->PianoRoll().Notes().Count(), 0);
  ASSERT_TRUE(WaitIdle(*Page));
  EXPECT_FALSE(Page->LabelStatus()->isVisible());
  EXPECT_EQ(Page->PianoRoll().Notes().Count(), notes);
  ASSERT_NE(Page->FormPreview(), nullptr);
  EXPECT_TRUE(Page->FormPreview()->isVisible());
  ASSERT_GT(QFileInfo(File).size(), TFrameMusicPianoRoll::kLargeFileBytes);

  // Another page reads that file aside too, and gets every note.
  {
    TFrameMusicPianoRoll other;
    other.ShowItem(File, &Song);
    ASSERT_TRUE(other.IsBusy());
    EXPECT_TRUE(other.LabelStatus()->text().contains(QStringLiteral("読み込んでいます")));
    ASSERT_TRUE(WaitIdle(other));
    EXPECT_EQ(other.PianoRoll().Notes().Count(), notes);
    EXPECT_DOUBLE_EQ(other.PianoRoll().MaxSec(), Page->PianoRoll().MaxSec());
  }

  // Shown again, nothing changed: what the page holds stays (a value not
  // saved shows that the file was not read again), and nothing is written.
  const quint64 written = FileId(File);
  Page->PianoRoll().Config().SetTimeScale(321);
  Page->ShowItem(File, &large);
  EXPECT_FALSE(Page->IsBusy());
  EXPECT_DOUBLE_EQ(Page->PianoRoll().Config().TimeScale(), 321);
  Page->PianoRoll().Config().SetTimeScale(200);
  Page->ConfigChange();  // the settings as the file holds them
  EXPECT_FALSE(Page->IsBusy());
  EXPECT_EQ(FileId(File), written);

  // A changed setting is written by the worker: the file is then what a
  // whole save of the document writes.
  Page->PianoRoll().Config().SetTimeScale(333);
  Page->ConfigChange();
  ASSERT_TRUE(Page->IsBusy());
  // Shown again meanwhile, the page does not wait for the write.
  Page->ShowItem(File, &large);
  EXPECT_TRUE(Page->IsBusy());
  ASSERT_TRUE(WaitIdle(*Page));
  EXPECT_NE(FileId(File), written);
  QStringList lines;
  Page->PianoRoll().SaveToStrings(lines);
  EXPECT_TRUE(FileBytes(File) == "\xEF\xBB\xBF" + (lines.join("\r\n") + "\r\n").toUtf8());

  // The file changed by someone else is read again.
  TMusicPianoRoll elsewhere;
  elsewhere.SetFilename(File);
  elsewhere.Config().SetTimeScale(250);
  elsewhere.SaveToFile();
  Page->ShowItem(File, &large);
  ASSERT_TRUE(WaitIdle(*Page));
  EXPECT_DOUBLE_EQ(Page->PianoRoll().Config().TimeScale(), 250);
  EXPECT_EQ(Page->PianoRoll().Notes().Count(), 0);
}

// A page freed while its worker reads goes cleanly, and a file that cannot
// be read is named on the page and never written over.
TEST_F(TPianoRollPage, AWorkerOutlivedOrFailedLeavesNoHarm) {
  TSongData large;
  MakeLarge(large);
  {
    TFrameMusicPianoRoll maker;
    maker.ShowItem(File, &large);
    ASSERT_TRUE(maker.IsBusy());
  }  // freed while the worker works: its document, never shown, is dropped
  QApplication::processEvents();

  Page->show();
  Page->ShowItem(File, &large);
  ASSERT_TRUE(WaitIdle(*Page));
  const QByteArray stored = FileBytes(File);
  ASSERT_TRUE(QFile(File).setPermissions(QFileDevice::Permissions()));
  if (QFile(File).open(QIODevice::ReadOnly)) GTEST_SKIP() << "the file stays readable here (root?)";
  TFrameMusicPianoRoll other;
  other.show();
  other.ShowItem(File, &large);
  ASSERT_TRUE(WaitIdle(other));
  EXPECT_TRUE(other.LabelStatus()->isVisible());
  EXPECT_TRUE(other.LabelStatus()->text().contains(QStringLiteral("「PianoRoll.Ini」を読み込めませんでした")))
      << other.LabelStatus()->text().toStdString();
  other.PianoRoll().Config().SetTimeScale(400);
  other.ConfigChange();
  EXPECT_FALSE(other.IsBusy());
  QFile(File).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
  EXPECT_EQ(FileBytes(File), stored);
}

TEST_F(TPianoRollPage, FirstShowWritesTheDocumentAndTheSecondReadsIt) {
  Page->ShowItem(File, &Song);
  ASSERT_TRUE(QFileInfo::exists(File));
  EXPECT_EQ(Page->PianoRoll().Notes().Count(), 2);
  EXPECT_EQ(Page->PianoRoll().Filename(), File);
  ASSERT_NE(Page->FormPreview(), nullptr);
  EXPECT_TRUE(Page->FormPreview()->isVisible());
  EXPECT_EQ(Page->FormPreview()->Render(), &Page->Render());
  EXPECT_EQ(Page->FormPreview()->TrackBar1()->maximum(), 75);  // 2.5 s × 30
  QListWidget* layers = Page->FrameSend()->LBoxLayer();
  ASSERT_EQ(layers->count(), 100);
  EXPECT_EQ(layers->item(0)->text(), "レイヤー 1");
  EXPECT_EQ(layers->item(99)->text(), "レイヤー 100");

  // The song changes; a page showing the project again reads the file.
  AddNote(0, 67, 3, 4);
  TFrameMusicPianoRoll second;
  second.ShowItem(File, &Song);
  EXPECT_EQ(second.PianoRoll().Notes().Count(), 2);
  // Showing again on the same page keeps its one preview window.
  TFormMusicPreview* preview = Page->FormPreview();
  Page->ShowItem(File, &Song);
  EXPECT_EQ(Page->FormPreview(), preview);

  // Another project's new document starts from the default settings.
  Page->PianoRoll().Config().SetTimeScale(333);
  Page->ConfigChange();
  QTemporaryDir otherProject;
  Page->ShowItem(otherProject.filePath("PianoRoll.Ini"), &Song);
  EXPECT_DOUBLE_EQ(Page->PianoRoll().Config().TimeScale(), 200);
  EXPECT_EQ(Page->PianoRoll().Notes().Count(), 3);
  Page->ShowItem(File, &Song);
  EXPECT_DOUBLE_EQ(Page->PianoRoll().Config().TimeScale(), 333);
}

// The layer rows stand apart: each as high as its text with room above and
// below, in the music window's font, one under the other.
TEST_F(TPianoRollPage, LayerRowsReadApart) {
  QFont font(QStringLiteral("Segoe UI"));
  font.setPixelSize(12);
  Page->setFont(font);
  Page->resize(421, 553);
  Page->ShowItem(File, &Song);
  ASSERT_TRUE(ShowActive(*Page));
  QListWidget* layers = Page->FrameSend()->LBoxLayer();
  const QFontMetrics metrics = layers->fontMetrics();
  QRect above;
  for (int i = 0; i < 3; ++i) {
    const QRect row = layers->visualItemRect(layers->item(i));
    const QRect text = metrics.boundingRect(layers->item(i)->text());
    EXPECT_GE(row.height(), metrics.height() + 4)
        << i << " row " << row.height() << " font " << metrics.height() << " text " << text.height();
    EXPECT_GE(row.height(), text.height() + 4) << i;
    if (i > 0) EXPECT_GE(row.top(), above.bottom() + 1) << i;
    above = row;
  }
}

// The music window hands over the projects folder and the project.
TEST_F(TPianoRollPage, AProjectsDocumentLivesInItsFolder) {
  const QString projects = Project.filePath("Projects") + "/";
  TMusicProjectList list(Project.path());
  TMusicProjectItem* item = list.AddNew();
  item->SetFolderName("20261212223000123");
  Page->ShowItem(projects, item, &Song);
  const QString file = projects + "20261212223000123/PianoRoll.Ini";
  EXPECT_TRUE(QFileInfo::exists(file));
  EXPECT_EQ(Page->PianoRoll().Filename(), file);
  // A folder name that leaves the projects folder shows nothing and writes nothing.
  for (const char* name : {"", "..", "../x", "a/b"}) {
    item->SetFolderName(name);
    Page->ShowItem(projects, item, &Song);
    EXPECT_EQ(Page->PianoRoll().Filename(), file) << name;
  }
  EXPECT_FALSE(QFileInfo::exists(Project.filePath("PianoRoll.Ini")));
  Page->ShowItem(projects, nullptr, &Song);
  EXPECT_EQ(Page->PianoRoll().Filename(), file);
}

TEST_F(TPianoRollPage, RebuildFromTheSongKeepsTheSettings) {
  Page->ShowItem(File, &Song);
  Page->PianoRoll().Config().SetTimeScale(333);
  Page->ConfigChange();
  AddNote(0, 67, 3, 4);
  Page->RebuildFromSong(File, Song);
  EXPECT_EQ(Page->PianoRoll().Notes().Count(), 3);
  TMusicPianoRoll read;
  read.SetFilename(File);
  ASSERT_TRUE(read.LoadFromFile());
  EXPECT_EQ(read.Notes().Count(), 3);
  EXPECT_DOUBLE_EQ(read.Config().TimeScale(), 333);

  // A project not shown: its file alone is rebuilt, settings kept.
  const QString other = Project.filePath("Other.Ini");
  read.SetFilename(other);
  read.Config().SetTimeScale(150);
  read.SaveToFile();
  AddNote(1, 70, 4, 5);
  Page->RebuildFromSong(other, Song);
  TMusicPianoRoll again;
  again.SetFilename(other);
  ASSERT_TRUE(again.LoadFromFile());
  EXPECT_EQ(again.Notes().Count(), 4);
  EXPECT_DOUBLE_EQ(again.Config().TimeScale(), 150);
  EXPECT_EQ(Page->PianoRoll().Notes().Count(), 3);  // the shown document is another
  // A file that does not exist yet is not made.
  Page->RebuildFromSong(Project.filePath("None.Ini"), Song);
  EXPECT_FALSE(QFileInfo::exists(Project.filePath("None.Ini")));
}

// The song of the large document shown is read again: the page shows the
// new notes at once and the worker writes them, saying so meanwhile.
TEST_F(TPianoRollPage, ALargeDocumentRebuiltFromTheSongIsWrittenAside) {
  TSongData large;
  MakeLarge(large);
  Page->show();
  Page->ShowItem(File, &large);
  ASSERT_TRUE(WaitIdle(*Page));
  large.Notes().AddNoteOn(5, 70, 100, 1.0);
  large.Notes().AddNoteOff(5, 70, 1.5);
  large.Rebuild();
  const int notes = large.Notes().Count();
  Page->RebuildFromSong(File, large);
  EXPECT_EQ(Page->PianoRoll().Notes().Count(), notes);
  ASSERT_TRUE(Page->IsBusy());
  EXPECT_TRUE(Page->LabelStatus()->text().contains(QStringLiteral("保存しています")));
  ASSERT_TRUE(WaitIdle(*Page));
  EXPECT_FALSE(Page->LabelStatus()->isVisible());
  TMusicPianoRoll read;
  read.SetFilename(File);
  ASSERT_TRUE(read.LoadFromFile());
  EXPECT_EQ(read.Notes().Count(), notes);
  EXPECT_EQ(read.MaxTrack(), 5);
}

// The line that says what the page waits for has its room kept: the grid
// below stays where it is while the line shows and when it goes.
TEST_F(TPianoRollPage, TheStatusLineMovesNothingBelowIt) {
  TSongData large;
  MakeLarge(large);
  Page->resize(421, 500);
  Page->show();
  Page->ShowItem(File, &large);
  ASSERT_TRUE(WaitIdle(*Page));
  const auto gridTop = [&] {
    Page->layout()->activate();
    return Page->FrameConfig()->mapTo(Page.get(), QPoint(0, 0)).y();
  };
  const int idle = gridTop();
  Page->RebuildFromSong(File, large);
  ASSERT_TRUE(Page->LabelStatus()->isVisible());
  EXPECT_TRUE(Page->LabelStatus()->text().contains(QStringLiteral("保存しています")));
  EXPECT_EQ(gridTop(), idle);
  // The line is whole within its room.
  QLabel* status = Page->LabelStatus();
  EXPECT_GE(status->height(), status->heightForWidth(status->width()));
  ASSERT_TRUE(WaitIdle(*Page));
  EXPECT_FALSE(Page->LabelStatus()->isVisible());
  EXPECT_EQ(gridTop(), idle);
}

TEST_F(TPianoRollPage, EverySettingHasARowWithTheEditorOfItsKind) {
  Page->ShowItem(File, &Song);
  EXPECT_EQ(Grid().Items()->Count(), 47);
  struct TRow {
    const char* Name;
    const char* Caption;
    int Index, EditType;
  };
  const TRow rows[] = {
      {"Scale", "拡大率", 0, EditIdText},
      {"BlackKeyPadding", "黒鍵 余白", 9, EditIdText},
      {"KeyShift", "鍵盤 シフト", 10, EditIdText},
      {"KeyBottomMargin", "白鍵 下余白", 11, EditIdText},
      {"Style", "", 12, EditIdComboBoxObject},
      {"TimeScale", "", 13, EditIdText},
      {"WhiteKeyFillColor", "", 14, EditIdComboBoxColor},
      {"NoteMultiColor", "", -1, EditIdBool},
      {"NoteFillColor", "", -1, EditIdComboBoxColor},
      {"ColorVariation", "", -1, EditIdComboBoxObject},
  };
  for (const TRow& r : rows) {
    TListViewRowItem* row = Grid().RTTINames(r.Name);
    EXPECT_EQ(row->Caption, QString::fromUtf8(r.Caption)) << r.Name;
    EXPECT_EQ(row->EditType, r.EditType) << r.Name;
    if (r.Index >= 0) EXPECT_EQ(Grid().Items()->Caption(r.Index), r.Name) << r.Name;
  }
  QStringList styles;
  for (const TRowString& s : Grid().RTTINames("Style")->Strings) styles << s.Text;
  EXPECT_EQ(styles, (QStringList{"縦（鍵盤が下、ノートが降りる）", "横（鍵盤が左、ノートが左へ進む）"}));
  EXPECT_EQ(Grid().RTTINames("ColorVariation")->Strings.size(), 12);
  // Every choice of every row reads as a name, never as the identifier.
  for (int i = 0; i < Grid().Items()->Count(); ++i) {
    const TListViewRowItem* row = Grid().RTTINames(Grid().Items()->Caption(i));
    for (const TRowString& s : row->Strings) {
      EXPECT_FALSE(s.Text.contains(QRegularExpression("^[a-z]+[A-Z]"))) << s.Text.toStdString();
      EXPECT_FALSE(s.Text.isEmpty()) << row->PName.toStdString();
    }
  }
  // The "種類" box offers the same layouts by the same names.
  QComboBox* kind = Page->FrameConfig()->CBoxStyle();
  QStringList kinds;
  for (int i = 0; i < kind->count(); ++i) kinds << kind->itemText(i);
  EXPECT_EQ(kinds, styles);
  EXPECT_EQ(kind->currentText(), "縦（鍵盤が下、ノートが降りる）");
}

// The style is picked by its name and stored by its identifier.
TEST_F(TPianoRollPage, StyleIsChosenByNameAndStoredByIdentifier) {
  Page->ShowItem(File, &Song);
  ASSERT_TRUE(ShowActive(*Page));
  TListViewRTTI& grid = Grid();
  grid.CursorPos = [&grid] { return grid.viewport()->mapToGlobal(QPoint(grid.ColumnLeft(1) + 10, 5)); };
  grid.SetItemIndex(12);  // Style
  QTest::keyClick(&grid, Qt::Key_Return);
  auto* box = qobject_cast<QComboBox*>(grid.ComponentEdit());
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->currentText(), "縦（鍵盤が下、ノートが降りる）");
  box->view()->setCurrentIndex(box->view()->model()->index(1, 0));
  QTest::keyClick(box->view(), Qt::Key_Return);
  EXPECT_EQ(Page->PianoRoll().Config().Style(), TMusicPianoRollStyle::prsHorizontal);
  EXPECT_TRUE(QString::fromUtf8(FileBytes(File)).contains("Style=prsHorizontal\r\n"));
  // "種類" above the grid names the layout in force, never the other one.
  QComboBox* kind = Page->FrameConfig()->CBoxStyle();
  EXPECT_EQ(kind->currentText(), "横（鍵盤が左、ノートが左へ進む）");

  // And choosing there is choosing the layout: stored, in the grid, drawn.
  const int frames = Page->FormPreview()->FrameCount();
  kind->setCurrentIndex(kind->findText("縦（鍵盤が下、ノートが降りる）"));
  EXPECT_EQ(Page->PianoRoll().Config().Style(), TMusicPianoRollStyle::prsVertical);
  EXPECT_TRUE(QString::fromUtf8(FileBytes(File)).contains("Style=prsVertical\r\n"));
  EXPECT_EQ(grid.Items()->SubItem(12, 0), QString::number(int(TMusicPianoRollStyle::prsVertical)));
  EXPECT_GT(Page->FormPreview()->FrameCount(), frames);

  // Another project's document shows its own layout there.
  TMusicPianoRoll other;
  other.SetFilename(Project.filePath("Other.Ini"));
  other.Config().SetStyle(TMusicPianoRollStyle::prsHorizontal);
  other.SaveToFile();
  Page->ShowItem(other.Filename(), &Song);
  EXPECT_EQ(kind->currentText(), "横（鍵盤が左、ノートが左へ進む）");
  EXPECT_EQ(Page->PianoRoll().Config().Style(), TMusicPianoRollStyle::prsHorizontal);
}

// A typed time scale goes into the document, its file and the next frame.
TEST_F(TPianoRollPage, ASettingsEditSavesAndRendersAgain) {
  Page->ShowItem(File, &Song);
  ASSERT_TRUE(ShowActive(*Page));
  TListViewRTTI& grid = Grid();
  grid.CursorPos = [&grid] { return grid.viewport()->mapToGlobal(QPoint(grid.ColumnLeft(1) + 10, 5)); };
  const int frames = Page->FormPreview()->FrameCount();
  grid.SetItemIndex(13);  // TimeScale
  QTest::keyClick(&grid, Qt::Key_Return);
  auto* edit = qobject_cast<QLineEdit*>(grid.ComponentEdit());
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->text(), "200");
  edit->setText("400");
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_DOUBLE_EQ(Page->PianoRoll().Config().TimeScale(), 400);
  EXPECT_TRUE(QString::fromUtf8(FileBytes(File)).contains("TimeScale=400\r\n"));
  EXPECT_GT(Page->FormPreview()->FrameCount(), frames);
  EXPECT_TRUE(Page->FormPreview()->isVisible());
}

TEST_F(TPianoRollPage, SendInsertsTheGoldenTextAfterTheCursor) {
  // Outside the editor the button is off and the page says why.
  Page->ShowItem(File, &Song);
  QPushButton* send = Page->FrameSend()->Button1();
  EXPECT_FALSE(send->isEnabled());
  EXPECT_TRUE(send->toolTip().startsWith("AviUtl2 に接続していないため"));
  EXPECT_EQ(Page->FrameSend()->LabelMessage()->text(), send->toolTip());

  TSimulatedEditor editor;
  GEditHandle = editor.EditHandle();
  GAviUtl2Plugin = true;
  editor.SetCursor(0, 99);
  Page->ShowItem(File, &Song);
  QListWidget* layers = Page->FrameSend()->LBoxLayer();
  EXPECT_TRUE(send->isEnabled());
  EXPECT_TRUE(Page->FrameSend()->LabelMessage()->text().isEmpty());

  // No line chosen: nothing reaches the editor, and the page asks for one.
  layers->setCurrentRow(-1);
  QTest::mouseClick(Page->FrameSend()->Button1(), Qt::LeftButton);
  EXPECT_FALSE(editor.CallNames().contains("CreateObjectFromAlias"));
  EXPECT_EQ(Page->FrameSend()->LabelMessage()->text(), "出力先レイヤーを選んでから送信してください。");

  layers->setCurrentRow(4);  // "レイヤー 5"
  QTest::mouseClick(Page->FrameSend()->Button1(), Qt::LeftButton);
  EXPECT_EQ(Page->FrameSend()->LabelMessage()->text(), "レイヤー 5 に送信しました。");
  const auto it = std::find_if(editor.Calls.begin(), editor.Calls.end(),
                               [](const auto& Call) { return Call.Entry == "CreateObjectFromAlias"; });
  ASSERT_NE(it, editor.Calls.end());
  EXPECT_EQ(it->Args, QStringList({GoldenAlias(File), "4", "100", "100"}));
  ASSERT_EQ(editor.Objects().size(), 1u);
  EXPECT_EQ(editor.Objects()[0]->FrameStart, 100);
  EXPECT_EQ(editor.Objects()[0]->Sections.back().Value("ピアノロールファイル"), File);
}

TEST_F(TPianoRollPage, ADragWritesTheTemporaryAliasFile) {
  Page->ShowItem(File, &Song);
  QListWidget* layers = Page->FrameSend()->LBoxLayer();
  layers->setCurrentRow(7);  // any line: the file does not depend on it
  QTest::mousePress(layers->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
  QTest::mouseRelease(layers->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
  TDragShellFile* drag = Page->FrameSend()->Drag();
  EXPECT_EQ(drag->DragFiles(), QStringList{"Temp.object"});
  const QString temp = GAliasManager->FileName();
  EXPECT_EQ(drag->DragFolder() + "Temp.object", temp);
  EXPECT_EQ(FileBytes(temp), GoldenAlias(File).toUtf8());

  // Sending to a file needs the process's alias writer.
  GAliasManager.reset();
  EXPECT_THROW(SendPianoRoll(Page->PianoRoll(), -1, TPianoRollSendTarget::File), Exception);
}

TEST_F(TPianoRollPage, LeavingThePageHidesThePreview) {
  Page->show();
  Page->ShowItem(File, &Song);
  ASSERT_TRUE(Page->FormPreview()->isVisible());
  Page->hide();
  EXPECT_FALSE(Page->FormPreview()->isVisible());
  EXPECT_TRUE(QFileInfo::exists(GetAppSubFolder("Music") + "PreviewWindow.ini"));
  // Closing the preview by the system only hides it; the page still has it.
  Page->show();
  Page->ShowItem(File, &Song);
  Page->FormPreview()->close();
  ASSERT_NE(Page->FormPreview(), nullptr);
  Page->ConfigChange();
  EXPECT_TRUE(Page->FormPreview()->isVisible());
}

}  // namespace

namespace {

// The page's pieces freed before it, one at a time, under the address
// sanitizer: the page goes on without them and is freed cleanly.
TEST_F(TPianoRollPage, PiecesFreedInAnyOrder) {
  enum class TFirst { Preview, SendFrame, ConfigFrame, ConfigGrid, DragSource };
  for (TFirst first :
       {TFirst::Preview, TFirst::SendFrame, TFirst::ConfigFrame, TFirst::ConfigGrid, TFirst::DragSource}) {
    auto page = std::make_unique<TFrameMusicPianoRoll>();
    page->ShowItem(File, &Song);
    switch (first) {
      case TFirst::Preview:
        delete page->FormPreview();
        break;
      case TFirst::SendFrame:
        delete page->FrameSend();
        break;
      case TFirst::ConfigFrame:
        delete page->FrameConfig();
        break;
      case TFirst::ConfigGrid:
        delete page->FrameConfig()->FrameV();
        break;
      case TFirst::DragSource:
        delete page->FrameSend()->Drag();
        break;
    }
    page->ShowItem(File, &Song);
    page->ConfigChange();
    if (page->FrameSend()) page->FrameSend()->Button1Click();
    EXPECT_NE(page->FormPreview(), nullptr);  // made again when it was freed
    page.reset();
  }
}

}  // namespace
