// The whole desktop program as a user meets it: started without a tool
// name, every tool opened from the tool bar in turn, one real job done in
// each through the window's own controls, and each closed again so that the
// bar comes back. Whatever a job hands to the editor is dropped on the
// simulated editor's timeline, as the user drops the dragged file there. At
// the end the data folder holds what the jobs wrote, and nothing was
// written outside it.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QtTest/QTest>
#include <iostream>
#include <thread>

#include "chara/charafaceitem.h"
#include "chara/psd/psdimageaviutl2.h"
#include "chara/psd/psdtreebuilder.h"
#include "chara/ui/charalistview.h"
#include "chara/ui/formchara.h"
#include "chara/ui/framefaceedit.h"
#include "chara/ui/framelistviewchara.h"
#include "chara/ui/framelistviewcharapsd.h"
#include "chara/ui/framelistviewface.h"
#include "chara/ui/listviewface.h"
#include "controls/toolbarcaptions.h"
#include "desktop/desktopentry.h"
#include "explorer/ui/explorerlistview.h"
#include "explorer/ui/formexplorer.h"
#include "explorer/ui/frameexplorerlistview.h"
#include "host/ui/bootmanager.h"
#include "host/ui/formdebug.h"
#include "host/ui/formtoolbar.h"
#include "host/ui/hostmodule.h"
#include "host/ui/toolformclass.h"
#include "music/musiclyrictelop.h"
#include "music/songdata.h"
#include "music/songtracklist.h"
#include "music/ui/formmusic.h"
#include "music/ui/framemusiclyrictelop.h"
#include "music/ui/framemusiclyricteloplyric.h"
#include "music/ui/framemusiclyrictelopsend.h"
#include "serif/serifproject.h"
#include "serif/ui/formserif.h"
#include "serif/ui/frameserifscene.h"
#include "serif/ui/frameserifscenemsg.h"
#include "serif/ui/serifpagerig.h"
#include "serif/ui/serifscenemsglistbox.h"
#include "support/debugcapture.h"
#include "support/dragrecorder.h"
#include "support/windowevents.h"

namespace {

const QString kSongFixture =
    QStringLiteral(PLENVIK_FIXTURES_DIR) + QStringLiteral("/songs/ust/utaformatix-utau.ust");

// Every file below Root, as paths relative to it.
QStringList FilesBelow(const QString& Root) {
  QStringList files;
  QDirIterator it(Root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) files << QDir(Root).relativeFilePath(it.next());
  files.sort();
  return files;
}

// The sections of every object of an alias text, as the editor reads them.
QStringList Effects(const TSimulatedEditor::TObject* Object) {
  QStringList effects;
  for (const TSimulatedEditor::TSection& section : Object->Sections) effects << section.Effect;
  return effects;
}

// A character whose eyes open or close: the face window chooses between them.
psdtest::Document Character() {
  using namespace psdtest;
  Document d = TreeDocument({Group("Eyes", {Leaf("*Open"), Leaf("*Closed", true)}),
                             Group("Brows", {Leaf("*Up"), Leaf("*Down", true)}), Leaf("Body")});
  d.Width = 120;
  d.Height = 160;
  return d;
}

class WholeProduct : public ::testing::Test {
 protected:
  TTestDataFolder Folder;
  TDebugOutputCapture Log;
  QPointer<TFormToolBar> Bar;
  // The editor's timeline, where the user drops what the tools hand over.
  TSimulatedEditor Timeline;
  QString Input;

  void SetUp() override {
    Input = Folder.Home() + QStringLiteral("/input/");
    QDir().mkpath(Input);
  }
  void TearDown() override {
    for (TToolFormClass* form :
         {&GFormToolBar, &GFormDebug, &GFormExplorer, &GFormMusic, &GFormSerif, &GFormChara, &GFormCharaFace})
      delete form->Form.data();
    FreeModuleObjects();
    QApplication::setQuitOnLastWindowClosed(true);
  }

  // Clicks the bar's button Caption and returns the window it opened.
  QWidget* Open(const QString& Caption, TToolFormClass& FormClass) {
    TToolbarCaptions* strip = Bar->ToolCaptions();
    for (int i = 0; i < strip->Count(); ++i)
      if (!strip->Items(i)->IsSeparator() && strip->Items(i)->CaptionText() == Caption)
        QTest::mouseClick(strip->Items(i)->CaptionPanel(), Qt::LeftButton);
    EXPECT_FALSE(Bar->isVisible()) << Caption.toStdString() << ": the bar hides while the tool runs";
    return FormClass.Form;
  }

  // Closes Window as its close box does and waits until it is gone.
  void Close(QWidget* Window) {
    QPointer<QWidget> window = Window;
    window->close();
    ASSERT_TRUE(WaitUntilFreed(window)) << "the window frees itself when closed";
    EXPECT_TRUE(Bar->isVisible()) << "the tool bar comes back";
  }

  // Drags row Row of List out of the window; the one file the drag carried.
  static QByteArray DragOut(TDragAgent& Source, QAbstractItemView* List, int Row) {
    TDragRecorder drags(Source);
    TDragRecorder::PressAt(List->viewport(), List->visualRect(List->model()->index(Row, 0)).center(), true);
    EXPECT_EQ(drags.Files, QStringList{GAliasManager->FileName()})
        << "the drag carries the temporary alias file";
    return drags.Contents.value(0);
  }

  void PsdWindow(const QString& Psd, QString& CostumeLayers);
  void FaceWindow(const QString& Psd);
  void SerifWindow(QStringList& Said);
  void MusicWindow(const QString& Song);
  void ExplorerWindow(const QString& Picture);
  void DebugWindow();
};

// A character from a PSD dropped on the window, a costume added with its
// brows down and dragged out as a costume object.
void WholeProduct::PsdWindow(const QString& Psd, QString& CostumeLayers) {
  auto* window = qobject_cast<TFormChara*>(Open(QStringLiteral("立ち絵"), GFormChara));
  ASSERT_NE(window, nullptr);
  QStringList errors;
  window->OnError = [&errors](const QString& Message) { errors << Message; };
  DropFilesOn(window, {Psd});
  ASSERT_TRUE(window->FrameList()->WaitDrops(30000));
  ASSERT_EQ(window->Models().Charas.Count(), 1);
  EXPECT_EQ(window->Models().PsdImage.FileName(), Psd);

  TFrameListViewCharaPSD* page = window->FramePSD();
  TCharaListView* costumes = page->ListView();
  page->Button(QStringLiteral("tsAdd"))->click();
  ASSERT_EQ(window->Models().CharaPSDs.Count(), 2) << "the one shown at first and the added one";
  const int added = costumes->ItemIndex();
  window->Models().PsdImage.SetElementPart(QStringLiteral("Brows"), QStringLiteral("*Down"));
  page->CostumeUpdate();  // what the costume editor does on each change
  CostumeLayers = costumes->Costume(added)->Dress().LayerStr();
  EXPECT_EQ(costumes->Costume(added)->Name(), QStringLiteral("Down"));

  page->Button(QStringLiteral("tbWear"))->click();
  TSimulatedEditor::TObject* costume = Timeline.PlaceAlias(DragOut(*page->Drag(), costumes, added), 0, 0);
  ASSERT_NE(costume, nullptr);
  EXPECT_EQ(Timeline.Objects().size(), 1u) << "one costume object";
  ASSERT_EQ(Effects(costume), QStringList{QStringLiteral("服装設定@Plenvik_Script")});
  EXPECT_EQ(costume->Sections[0].Value(QStringLiteral("服装")), CostumeLayers);
  EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
  ASSERT_TRUE(costumes->WaitWorker(10000));
  Close(window);
}

// The face window shows the character the PSD window added; an expression
// with closed eyes is made in its editor and dragged out.
void WholeProduct::FaceWindow(const QString& Psd) {
  auto* window = qobject_cast<TFormCharaFace*>(Open(QStringLiteral("表情"), GFormCharaFace));
  ASSERT_NE(window, nullptr);
  QStringList errors;
  window->OnError = [&errors](const QString& Message) { errors << Message; };
  ASSERT_EQ(window->Models().Charas.Count(), 1);
  EXPECT_EQ(window->Models().PsdImage.FileName(), Psd);

  TFrameListViewFace* page = window->FrameFace();
  TListViewFace* faces = page->ListView();
  page->Button(QStringLiteral("tsAdd"))->click();
  const int added = faces->ItemIndex();
  ASSERT_GE(added, 0);
  const QRect square = faces->ThumbnailSquare(added);
  QTest::mouseDClick(faces->viewport(), Qt::LeftButton, {}, square.center() + QPoint(square.width(), 0));
  ASSERT_TRUE(page->Editing()) << "a double click beside the thumbnail opens the editor";
  TFaceElementEditPanel* rows = page->FrameEdit()->PanelElement();
  bool chosen = false;
  for (int i = 0; i < rows->RowCount(); ++i)
    if (rows->RowCaption(i) == QStringLiteral("Eyes")) {
      rows->RowCombo(i)->setCurrentIndex(rows->RowCombo(i)->findText(QStringLiteral("*Closed")));
      chosen = true;
    }
  ASSERT_TRUE(chosen);
  page->CloseButton()->click();
  EXPECT_EQ(faces->Face(added)->Name(), QStringLiteral("Closed"));

  TSimulatedEditor::TObject* face = Timeline.PlaceAlias(DragOut(*page->Drag(), faces, added), 1, 0);
  ASSERT_NE(face, nullptr);
  ASSERT_FALSE(face->Sections.isEmpty());
  EXPECT_EQ(face->Sections[0].Effect, QStringLiteral("表情設定@Plenvik_Script"));
  EXPECT_EQ(face->Sections[0].Value(QStringLiteral("表情")),
            QStringLiteral("[0]\\nElement=Eyes\\nPart=*Closed\\n"));
  EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
  ASSERT_TRUE(faces->WaitWorker(10000));
  Close(window);
}

// A new project whose watched folder receives ten lines from the voice
// program; the lines are dragged out together.
void WholeProduct::SerifWindow(QStringList& Said) {
  auto* window = qobject_cast<TFormSerif*>(Open(QStringLiteral("セリフ"), GFormSerif));
  ASSERT_NE(window, nullptr);
  QStringList errors;
  window->OnError = [&errors](const QString& Message) { errors << Message; };
  const QString voices = Input + QStringLiteral("voices/");
  QDir().mkpath(voices);

  window->ProjectPage()->tsAddClick();
  window->OpenProject(window->ProjectPage()->ListBox()->SelectedIndex());
  ASSERT_NE(window->Project(), nullptr);
  TSerifProject& project = *window->Project();
  TSerifWatcherItem* watcher = project.Watchers().GetWatchers(0);
  watcher->SetFolder(voices);
  // Longer than the watch's own settling after a change (half a second)
  // plus the burst: a pass between two reports of one burst could find a
  // text whose wave is reported only in the next, and a torn pair keeps
  // the whole batch in the folder.
  watcher->SetDelaySec(1.0);
  project.Watchers().SaveToFile();
  window->WatcherPage()->ShowList(&project.Watchers());
  window->WatcherPage()->OnChange(window->WatcherPage());
  window->StatusBar()->btnStartStop()->click();
  ASSERT_TRUE(window->IsWatching());
  window->Panels().Activate(TFormSerif::pgSerif);

  for (int i = 1; i <= 10; ++i) Said << QStringLiteral("%1番目のセリフです").arg(i);
  std::thread writer([&] {
    for (int i = 0; i < 10; ++i) {
      const QString base = voices + QStringLiteral("voice-%1").arg(i, 2, 10, QLatin1Char('0'));
      const QString speaker = i % 2 ? QStringLiteral("花子") : QStringLiteral("太郎");
      WriteFileBytes(base + QStringLiteral(".txt"), (speaker + QStringLiteral("＞") + Said[i]).toUtf8());
      WriteFileBytes(base + QStringLiteral(".wav"), SilentWave(0.2));
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  });
  TSerifSceneMsgListBoxEditor* lines = window->ScenePage()->SceneMsg()->Lbox();
  const bool arrived = QTest::qWaitFor([&] { return lines->count() == 10; }, 15000);
  writer.join();
  ASSERT_TRUE(arrived) << lines->count() << " lines arrived; left in the watched folder: "
                       << FilesBelow(voices).join(u' ').toStdString();
  window->StatusBar()->btnStartStop()->click();
  ASSERT_FALSE(window->IsWatching());
  EXPECT_TRUE(FilesBelow(voices).isEmpty()) << "the imported files moved into the project";

  lines->setFocus();
  QTest::keyClick(lines, Qt::Key_A, Qt::ControlModifier);
  ASSERT_EQ(lines->selectedItems().size(), 10);
  const QByteArray alias = DragOut(*window->ScenePage()->SceneMsg()->DragSource(), lines, 0);
  Timeline.PlaceAlias(alias, 10, 0);
  QStringList texts, waves;
  for (const TSimulatedEditor::TObject* object : Timeline.Objects())
    for (const TSimulatedEditor::TSection& section : object->Sections) {
      if (section.Effect == QStringLiteral("セリフ入力@Plenvik_Script"))
        texts << section.Value(QStringLiteral("セリフ"));
      if (section.Effect == QStringLiteral("音声ファイル"))
        waves << section.Value(QStringLiteral("ファイル"));
    }
  EXPECT_EQ(texts, Said) << "ten voice objects in order, each with its text";
  ASSERT_EQ(waves.size(), 10) << alias.toStdString();
  const QString folder = window->SelectFolder();
  for (int i = 0; i < 10; ++i) {
    EXPECT_TRUE(waves[i].startsWith(folder)) << waves[i].toStdString();
    EXPECT_TRUE(QFileInfo::exists(waves[i])) << waves[i].toStdString();
  }
  EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
  Close(window);

  // The scene file holds the ten lines.
  std::unique_ptr<TSerifProject> stored = TSerifProject::Open(folder);
  ASSERT_EQ(stored->Scenes().Count(), 1);
  const TSerifSceneMsgList& msgs = stored->Scenes().GetScenes(0)->Msgs();
  ASSERT_EQ(msgs.Count(), 10);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(msgs.GetMsgs(i)->Voice(), Said[i]) << i;
    EXPECT_EQ(msgs.GetMsgs(i)->Chara(), i % 2 ? QStringLiteral("花子") : QStringLiteral("太郎")) << i;
  }
  EXPECT_EQ(stored->Charas().Count(), 2) << "each speaker joined the cast";
}

// A real song dropped on the window, its lyric typed and synced to the
// notes, and the captions dragged out of the send page's layer list.
void WholeProduct::MusicWindow(const QString& Song) {
  auto* window = qobject_cast<TFormMusic*>(Open(QStringLiteral("音楽"), GFormMusic));
  ASSERT_NE(window, nullptr);
  QStringList messages;
  window->OnMessage = [&messages](const QString& Text) { messages << Text; };
  DropFilesOn(window, {Song});
  ASSERT_EQ(window->Projects().Count(), 1);
  ASSERT_TRUE(window->OpenProject(0));
  const TSongData& song = window->SongData();
  ASSERT_GT(song.Tracks().Count(), 0);
  const TSongNoteListEx& notes = song.Tracks().GetTracks(0)->Notes();
  ASSERT_EQ(notes.Count(), 8);

  window->TbLyricTelop()->trigger();
  TFrameMusicLyricTelop* captions = window->FrameLyricTelop();
  const QString lyric = QStringLiteral("どれみ\r\nそらしど");
  captions->FrameLyric()->SetLyric(lyric);
  captions->ToolBar1()->actions()[1]->trigger();  // "同期": synced to the notes
  TMusicLyricTelop& document = captions->LyricTelop();
  ASSERT_EQ(document.Syncs().Count(), 7);
  for (int i = 0; i < 7; ++i) EXPECT_TRUE(document.Syncs().GetGroups(i)->Synced()) << i;
  const double secondNote = notes.GetTracks(1)->StartSec();
  EXPECT_DOUBLE_EQ(document.Syncs().GetGroups(1)->StartSec(), secondNote);

  captions->ToolBar1()->actions()[4]->trigger();  // "送信"
  TFrameMusicLyricTelopSend* send = captions->FrameSend();
  TSimulatedEditor::TObject* caption =
      Timeline.PlaceAlias(DragOut(*send->Drag(), send->LBoxLayer(), 0), 20, 0);
  ASSERT_NE(caption, nullptr);
  ASSERT_EQ(Effects(caption).count(QStringLiteral("Ovelund LyricTelop")), 1)
      << Effects(caption).join(u',').toStdString();
  const TSimulatedEditor::TSection& filter = caption->Sections.back();
  EXPECT_EQ(filter.Value(QStringLiteral("音楽ファイル")), Song);
  const QString documentFile = filter.Value(QStringLiteral("歌詞テロップファイル"));
  EXPECT_EQ(documentFile, document.Filename());
  EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
  Close(window);

  // The file the caption object names holds the lyric, synced.
  TMusicLyricTelop stored;
  stored.SetFilename(documentFile);
  ASSERT_TRUE(stored.LoadFromFile());
  EXPECT_EQ(stored.Base().Lyric(), lyric);
  stored.UpdateFromLyrics(stored.Base().Lyric().split(QStringLiteral("\r\n")));
  ASSERT_EQ(stored.Syncs().Count(), 7);
  EXPECT_DOUBLE_EQ(stored.Syncs().GetGroups(1)->StartSec(), secondNote);
}

// The folder of a dropped picture opens as pictures; the picture dragged
// out of the list carries the picture object.
void WholeProduct::ExplorerWindow(const QString& Picture) {
  auto* window = qobject_cast<TFormExplorer*>(Open(QStringLiteral("Explorer"), GFormExplorer));
  ASSERT_NE(window, nullptr);
  QStringList refusals;
  window->OnRefuse = [&refusals](const QString& Message, TExplorerNotice) { refusals << Message; };
  DropFilesOn(window, {Picture});
  EXPECT_EQ(window->FrameExplorer()->Folder(), QFileInfo(Picture).path() + u'/');
  TExplorerListViewBase* view = window->FrameExplorer()->Explorer();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !view->Listing(); }, 15000)) << "the folder is read";
  ASSERT_EQ(view->Items()->Count(), 1);
  view->SetItemIndex(0);
  TSimulatedEditor::TObject* picture = Timeline.PlaceAlias(DragOut(view->DragSource(), view, 0), 30, 0);
  ASSERT_NE(picture, nullptr);
  ASSERT_FALSE(picture->Sections.isEmpty());
  EXPECT_EQ(picture->Sections[0].Effect, QStringLiteral("画像ファイル"));
  EXPECT_EQ(picture->Sections[0].Value(QStringLiteral("ファイル")), Picture);
  EXPECT_TRUE(refusals.isEmpty()) << refusals.join(u'\n').toStdString();
  Close(window);
}

// The debug window opens from the bar's handler (the strip has no button
// of its own for it) and closes again.
void WholeProduct::DebugWindow() {
  Bar->OnToolClick(Bar, 6);
  auto* window = qobject_cast<TFormDebug*>(GFormDebug.Form.data());
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_FALSE(Bar->isVisible());
  EXPECT_EQ(window->Button1()->text(), QStringLiteral("Button1"));
  Close(window);
}

TEST_F(WholeProduct, EveryToolDoesItsJobFromOneStart) {
  const QString psd = Input + QStringLiteral("girl.psd");
  WriteFileBytes(psd, psdtest::Write(Character()));
  const QString picture = Input + QStringLiteral("pictures/dot.bmp");
  QDir().mkpath(Input + QStringLiteral("pictures"));
  ASSERT_TRUE(QFile::copy(
      QStringLiteral(PLENVIK_TEST_DATA_DIR) + QStringLiteral("/picture/negative-resolution.bmp"), picture));
  const bool haveSong = QFileInfo::exists(kSongFixture);
  const QString song = Input + QStringLiteral("songs/utau.ust");
  if (haveSong) {
    QDir().mkpath(Input + QStringLiteral("songs"));
    ASSERT_TRUE(QFile::copy(kSongFixture, song));
    QFile(song).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
  }
  const QStringList given = FilesBelow(Folder.Home());

  Bar = qobject_cast<TFormToolBar*>(StartDesktop({}));
  ASSERT_NE(Bar, nullptr);
  ASSERT_TRUE(Bar->isVisible());

  QString costumeLayers;
  QStringList said;
  PsdWindow(psd, costumeLayers);
  ASSERT_FALSE(HasFatalFailure());
  FaceWindow(psd);
  ASSERT_FALSE(HasFatalFailure());
  SerifWindow(said);
  ASSERT_FALSE(HasFatalFailure());
  if (haveSong) {
    MusicWindow(song);
    ASSERT_FALSE(HasFatalFailure());
  } else {
    std::cout << "[  SKIPPED ] the music job: no song fixture at " << kSongFixture.toStdString() << std::endl;
  }
  ExplorerWindow(picture);
  ASSERT_FALSE(HasFatalFailure());
  DebugWindow();
  ASSERT_FALSE(HasFatalFailure());

  // The session's debug log: the program's start, then each tool started
  // and finished through the bar.
  EXPECT_EQ(Log.Texts().value(0), QStringLiteral("After Initialize"));
  EXPECT_TRUE(Log.Texts().contains(QStringLiteral("After CreateForm ToolBar")));
  EXPECT_EQ(Log.Texts().count(QStringLiteral("OnToolClick start")), haveSong ? 6 : 5);
  EXPECT_EQ(Log.Texts().count(QStringLiteral("OnToolFinish")), haveSong ? 6 : 5);

  Bar->close();
  const QString root = AppFolderRoot();
  // What the jobs left in the data folder.
  const QString costumes = QString::fromUtf8(FileBytes(root + QStringLiteral("Chara/girl.Ini")));
  EXPECT_EQ(costumes.count(QStringLiteral("LayerStr=")), 2) << costumes.toStdString();
  EXPECT_TRUE(costumes.contains(QStringLiteral("Name=Down\r\n"))) << costumes.toStdString();
  EXPECT_TRUE(costumes.contains(QStringLiteral("LayerStr=") + costumeLayers + QStringLiteral("\r\n")));
  TCharaFaceList faces;
  faces.SetFilename(root + QStringLiteral("Face/girl.Ini"));
  ASSERT_TRUE(faces.LoadFromFile());
  ASSERT_EQ(faces.Count(), 2) << "the one shown at first and the added one";
  EXPECT_EQ(faces[1]->Name(), QStringLiteral("Closed"));
  ASSERT_EQ(faces[1]->Faces().Count(), 1);
  EXPECT_EQ(faces[1]->Faces()[0]->Element(), QStringLiteral("Eyes"));
  EXPECT_EQ(faces[1]->Faces()[0]->Part(), QStringLiteral("*Closed"));
  EXPECT_TRUE(QString::fromUtf8(FileBytes(root + QStringLiteral("PSD/PSDList.Ini")))
                  .contains(QStringLiteral("FileName=") + psd + QStringLiteral("\r\n")));

  EXPECT_EQ(GAliasManager->FileName(), root + QStringLiteral("Temp/Temp.object"))
      << "every drag above carried this file";

  // Each window kept its place in its own file.
  QStringList bounds = {QStringLiteral("ToolBar/ToolBarWindow.ini"), QStringLiteral("Dress/DressWindow.ini"),
                        QStringLiteral("Face/FaceWindow.ini"), QStringLiteral("Serif/SerifWindow.ini"),
                        QStringLiteral("Explorer/ExplorerWindow.ini")};
  if (haveSong) bounds << QStringLiteral("Music/MusicWindow.ini");
  for (const QString& file : bounds) {
    const QByteArray text = FileBytes(root + file);
    EXPECT_TRUE(text.contains("Left=") && text.contains("Top=")) << file.toStdString();
  }

  // Nothing was written outside the data folder but the song text file,
  // which the song script reads beside the song.
  const QString dataFolder = QDir(Folder.Home()).relativeFilePath(root);
  QStringList outside;
  for (const QString& file : FilesBelow(Folder.Home()))
    if (!file.startsWith(dataFolder) && !given.contains(file)) outside << file;
  EXPECT_EQ(outside, haveSong ? QStringList{QStringLiteral("input/songs/utau.ini")} : QStringList());
  EXPECT_EQ(FileBytes(psd), psdtest::Write(Character())) << "the user's PSD is untouched";
}

}  // namespace
