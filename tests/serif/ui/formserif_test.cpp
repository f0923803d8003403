#include "serif/ui/formserif.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include "controls/formconfirmdialog.h"
#include "controls/savefailureview.h"
#include "controls/tabcontroledit.h"
#include "controls/toolbarpanelmanager.h"
#include "persistence/appfolder.h"
#include "persistence/exception.h"
#include "persistence/filebytes.h"
#include "persistence/savefailures.h"
#include "serif/fakewatch.h"
#include "serif/readonlyfolder.h"
#include "serif/serifproject.h"
#include "serif/serifprojectlist.h"
#include "serif/serifprojectlock.h"
#include "serif/serifsceneitem.h"
#include "serif/ui/frameserifcharalist.h"
#include "serif/ui/frameserifconfig.h"
#include "serif/ui/frameserifproject.h"
#include "serif/ui/frameserifscene.h"
#include "serif/ui/frameserifscenemsg.h"
#include "serif/ui/frameserifscenetab.h"
#include "serif/ui/frameserifwatcher.h"
#include "serif/ui/frameserifwatcherlist.h"
#include "serif/ui/listboxcharacolor.h"
#include "serif/ui/serifmenuhint.h"
#include "serif/ui/serifscenemsglistbox.h"
#include "serifuitest.h"
#include "support/busymachine.h"
#include "support/silentwave.h"
#include "support/testdatafolder.h"

namespace {

QString SerifFolder() { return GetAppSubFolder(QStringLiteral("Serif")); }

QStringList VisibleButtons(const TFormSerif& Form) {
  QStringList visible;
  for (const QAction* button : Form.PageButtons())
    if (button->isVisible()) visible << button->text();
  return visible;
}

// A window on a fresh data folder; errors are collected instead of shown.
class SerifWindow : public ::testing::Test {
 protected:
  TTestDataFolder DataFolder;
  QPointer<TFormSerif> Form;
  QStringList Errors;

  void SetUp() override { RegisterLibraryEditors(); }
  void TearDown() override {
    delete Form.data();
    TSaveFailures::Instance().Forget({});
  }
  TFormSerif& Make() {
    Form = new TFormSerif;
    Form->setAttribute(Qt::WA_DeleteOnClose);
    Form->OnError = [this](const QString& Message) { Errors << Message; };
    return *Form;
  }
  TFormSerif& Start() {
    TFormSerif& form = Make();
    form.show();
    return form;
  }
  // A second project "二つ目" beside the first.
  int AddProject(const QString& Name) {
    TSerifProjectItem* project = Form->Projects().ProjectAdd();
    project->SetProjectName(Name);
    Form->Projects().SaveToFile();
    Form->ProjectPage()->ShowList();
    return Form->Projects().Count() - 1;
  }
  QString ProjectFolder(int Index) { return Form->Projects().GetAbsoluteFolderByIndex(Index) + "/"; }
};

TEST_F(SerifWindow, FirstStartMakesOneProjectAndShowsOnlyItsPage) {
  TFormSerif& form = Start();
  EXPECT_EQ(form.windowTitle(), QStringLiteral("セリフ管理"));
  ASSERT_EQ(form.Projects().Count(), 1);
  EXPECT_EQ(form.Projects().Items(0)->ProjectName(), QStringLiteral("新しいプロジェクト"));
  EXPECT_TRUE(QFile::exists(SerifFolder() + "SerifProject.Ini"));
  EXPECT_TRUE(QDir(ProjectFolder(0)).exists());
  EXPECT_EQ(VisibleButtons(form), QStringList({"台本"}));
  EXPECT_EQ(form.Panels().ActiveIndex(), TFormSerif::pgProject);
  EXPECT_EQ(form.ProjectPage()->ListBox()->count(), 1);
  EXPECT_EQ(form.Project(), nullptr);
  EXPECT_EQ(form.SelectFolder(), QString());
  // No project yet: the status says that, not that no program is set.
  EXPECT_EQ(form.StatusBar()->LabelStatus()->text(), QStringLiteral("台本が開かれていません"));
  EXPECT_FALSE(form.StatusBar()->btnStartStop()->isEnabled());
}

TEST_F(SerifWindow, OpeningShowsEveryPageAndReopeningOnlySwitches) {
  TFormSerif& form = Start();
  form.OpenProject(0);
  ASSERT_NE(form.Project(), nullptr);
  EXPECT_EQ(form.SelectFolder(), ProjectFolder(0));
  EXPECT_EQ(VisibleButtons(form),
            QStringList({"台本", "脚本", "セリフ", "修正", "配役", "監視", "設定", "表示"}));
  EXPECT_EQ(form.Panels().ActiveIndex(), TFormSerif::pgSerif);
  EXPECT_EQ(form.CharaPage()->Charas(), &form.Project()->Charas());

  TSerifProject* opened = form.Project();
  opened->Config().SetEnterPos(12);  // not written: a re-read would lose it
  form.Panels().Activate(TFormSerif::pgProject);
  form.OpenProject(0);
  EXPECT_EQ(form.Project(), opened);
  EXPECT_EQ(form.Project()->Config().EnterPos(), 12);
  EXPECT_EQ(form.Panels().ActiveIndex(), TFormSerif::pgSerif);
}

TEST_F(SerifWindow, ASwitchWritesTheOldProjectAndANewOneStartsWithDefaults) {
  TFormSerif& form = Start();
  form.OpenProject(0);
  TSerifProject& first = *form.Project();
  first.Charas().AddChara(QStringLiteral("太郎"))->SetColorBack(0x123456);
  first.Config().SetEnterPos(9);
  // The scene "01" every opened project gets, and a line not yet written.
  ASSERT_EQ(first.Scenes().Count(), 1);
  first.Scenes().GetScenes(0)->Msgs().AddNew()->SetVoice(QStringLiteral("まだ書いていない"));
  const int second = AddProject(QStringLiteral("二つ目"));
  form.OpenProject(second);
  EXPECT_EQ(form.SelectFolder(), ProjectFolder(second));
  EXPECT_EQ(form.Project()->Charas().Count(), 0);
  EXPECT_EQ(form.Project()->Config().EnterPos(), 0);
  EXPECT_EQ(form.CharaPage()->ListBox()->count(), 0);

  // What the first project held in memory is on disk.
  const std::unique_ptr<TSerifProject> reread = TSerifProject::Open(ProjectFolder(0));
  ASSERT_EQ(reread->Scenes().Count(), 1);
  EXPECT_EQ(reread->Scenes().GetScenes(0)->Msgs().GetMsgs(0)->Voice(), QStringLiteral("まだ書いていない"));
  EXPECT_TRUE(Errors.isEmpty());
}

TEST_F(SerifWindow, AProjectThatCannotBeReadLeavesTheOpenOne) {
  TFormSerif& form = Start();
  form.OpenProject(0);
  TSerifProject* opened = form.Project();
  const int bad = AddProject(QStringLiteral("壊れた"));
  QDir().mkpath(ProjectFolder(bad));
  QFile scene(ProjectFolder(bad) + "Scene.ini");
  ASSERT_TRUE(scene.open(QIODevice::WriteOnly));
  scene.write("[Root]\r\n[0]\r\nName=\xff\xfe\r\n");
  scene.close();
  form.OpenProject(bad);
  EXPECT_EQ(form.Project(), opened);
  EXPECT_EQ(form.SelectFolder(), ProjectFolder(0));
  ASSERT_EQ(Errors.size(), 1);
  EXPECT_TRUE(Errors[0].startsWith(QStringLiteral("台本を開けません: "))) << Errors[0].toStdString();
  // The unreadable file is left as it was.
  ASSERT_TRUE(scene.open(QIODevice::ReadOnly));
  EXPECT_EQ(scene.readAll(), QByteArray("[Root]\r\n[0]\r\nName=\xff\xfe\r\n"));
}

QByteArray FileBytesOf(const QString& Path) {
  QFile file(Path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QDateTime ModifiedAt(const QString& Path) {
  return QFileInfo(Path).fileTime(QFileDevice::FileModificationTime);
}

// Writes Folder's "Scene.ini" with one scene of Count lines, each Voice long,
// as a project read and saved again writes it, dated in the past so that any
// later write shows in its time.
void WriteScenes(const QString& Folder, int Count, int VoiceLength = 10) {
  QDir().mkpath(Folder);
  TSerifSceneList scenes;
  scenes.SetFilename(Folder + "Scene.ini");
  TSerifSceneItem* scene = scenes.AddNew();
  scene->SetName(QStringLiteral("01"));
  scene->SetVersion(1);
  for (int i = 0; i < Count; ++i)
    scene->Msgs().AddNew()->SetVoice(QString::number(i) + QString(VoiceLength, QChar(u'あ')));
  scenes.SaveToFile();
  QFile file(Folder + "Scene.ini");
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5), Qt::UTC),
                               QFileDevice::FileModificationTime));
}

TEST_F(SerifWindow, TheSceneFileIsWrittenOnlyWhenItsScenesChanged) {
  TFormSerif& form = Start();
  const QString scene = ProjectFolder(0) + "Scene.ini";
  WriteScenes(ProjectFolder(0), 3);
  const QByteArray before = FileBytesOf(scene);
  const QDateTime dated = ModifiedAt(scene);
  const int second = AddProject(QStringLiteral("二つ目"));

  // Opened, its pages shown, and left for another project without an edit.
  form.OpenProject(0);
  ASSERT_EQ(form.ScenePage()->SceneMsg()->Lbox()->count(), 3);
  form.OpenProject(second);
  ASSERT_EQ(form.SelectFolder(), ProjectFolder(second));
  EXPECT_EQ(FileBytesOf(scene), before);
  EXPECT_EQ(ModifiedAt(scene), dated);

  // A key edit just before the switch waits for its timer: the switch
  // writes it.
  form.OpenProject(0);
  ASSERT_TRUE(ShowActive(form));
  TSerifSceneMsgListBoxEditor* lines = form.ScenePage()->SceneMsg()->Lbox();
  lines->setCurrentRow(0);
  QTest::keyClick(lines, '!');
  ASSERT_TRUE(form.ScenePage()->SceneMsg()->SavePending());
  form.OpenProject(second);
  EXPECT_NE(ModifiedAt(scene), dated);
  EXPECT_EQ(TSerifProject::Open(ProjectFolder(0))->Scenes().GetScenes(0)->Msgs().GetMsgs(0)->Voice(),
            QStringLiteral("0ああああああああああ！"));

  // The timer alone still writes an edit.
  form.OpenProject(0);
  lines = form.ScenePage()->SceneMsg()->Lbox();
  lines->setCurrentRow(1);
  QTest::keyClick(lines, '!');
  ASSERT_TRUE(form.ScenePage()->SceneMsg()->SavePending());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !form.ScenePage()->SceneMsg()->SavePending(); }, 5000));
  EXPECT_EQ(TSerifProject::Open(ProjectFolder(0))->Scenes().GetScenes(0)->Msgs().GetMsgs(1)->Voice(),
            QStringLiteral("1ああああああああああ！"));
  EXPECT_TRUE(Errors.isEmpty()) << Errors.join(u'\n').toStdString();
}

// A scene file too large for one frame is read on a worker; the open
// project stays open and shown until the new one is whole.
TEST_F(SerifWindow, ALargeSceneFileIsReadAsideAndOpenedOnlyWhole) {
  TFormSerif& form = Start();
  WriteScenes(ProjectFolder(0), 2);
  const int large = AddProject(QStringLiteral("大きい"));
  WriteScenes(ProjectFolder(large), 3000, 60);
  ASSERT_GT(QFileInfo(ProjectFolder(large) + "Scene.ini").size(), 256 * 1024);
  form.OpenProject(0);
  TSerifProject* small = form.Project();
  TSerifSceneMsgListBoxEditor* lines = form.ScenePage()->SceneMsg()->Lbox();

  form.OpenProject(large);
  ASSERT_TRUE(form.IsReading());
  EXPECT_EQ(form.Project(), small);
  EXPECT_EQ(form.SelectFolder(), ProjectFolder(0));
  EXPECT_EQ(lines->count(), 2);
  EXPECT_TRUE(form.ProjectPage()->ReadingLabel()->isVisibleTo(form.ProjectPage()));
  EXPECT_EQ(form.ProjectPage()->ReadingLabel()->text(), QStringLiteral("「大きい」を読み込んでいます…"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !form.IsReading(); }, 20000));
  EXPECT_EQ(form.SelectFolder(), ProjectFolder(large));
  EXPECT_EQ(form.Project()->Scenes().GetScenes(0)->Msgs().Count(), 3000);
  EXPECT_EQ(lines->count(), 3000);
  EXPECT_EQ(form.Panels().ActiveIndex(), TFormSerif::pgSerif);
  EXPECT_FALSE(form.ProjectPage()->ReadingLabel()->isVisibleTo(form.ProjectPage()));

  // A key edit just before the switch away is written aside, and opening
  // the project again at once reads what that writes.
  ASSERT_TRUE(ShowActive(form));
  lines->setCurrentRow(0);
  QTest::keyClick(lines, '!');
  form.OpenProject(0);
  ASSERT_EQ(form.SelectFolder(), ProjectFolder(0));
  form.OpenProject(large);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !form.IsReading() && !form.IsSaving(); }, 20000));
  ASSERT_EQ(form.SelectFolder(), ProjectFolder(large));
  EXPECT_EQ(form.Project()->Scenes().GetScenes(0)->Msgs().GetMsgs(0)->Voice(),
            QStringLiteral("0") + QString(60, QChar(u'あ')) + QStringLiteral("！"));

  // A project asked for while one is read is the one opened after it.
  form.OpenProject(0);
  ASSERT_EQ(form.SelectFolder(), ProjectFolder(0));
  form.OpenProject(large);
  ASSERT_TRUE(form.IsReading());
  form.OpenProject(0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !form.IsReading(); }, 20000));
  EXPECT_EQ(form.SelectFolder(), ProjectFolder(0));
  EXPECT_TRUE(Errors.isEmpty()) << Errors.join(u'\n').toStdString();

  // A large file the reader cannot take whole is refused from the worker as
  // from a small one, and stays as it was.
  const QString scene = ProjectFolder(large) + "Scene.ini";
  QByteArray damaged = FileBytesOf(scene) + "[bogus]\r\n";
  {
    QFile file(scene);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(damaged), damaged.size());
  }
  form.OpenProject(large);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !form.IsReading(); }, 20000));
  EXPECT_EQ(form.SelectFolder(), ProjectFolder(0));
  ASSERT_EQ(Errors.size(), 1);
  EXPECT_TRUE(Errors[0].startsWith(QStringLiteral("台本を開けません: "))) << Errors[0].toStdString();
  EXPECT_TRUE(Errors[0].contains(QStringLiteral("[bogus]"))) << Errors[0].toStdString();
  EXPECT_EQ(FileBytesOf(scene), damaged);
}

TEST_F(SerifWindow, ALargeProjectsScenesThatCannotBeWrittenAsideAreReported) {
  TFormSerif& form = Start();
  const int large = AddProject(QStringLiteral("大きい"));
  WriteScenes(ProjectFolder(large), 3000, 60);
  form.OpenProject(large);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !form.IsReading(); }, 20000));
  ASSERT_EQ(form.SelectFolder(), ProjectFolder(large));
  form.Project()->Scenes().GetScenes(0)->Msgs().GetMsgs(0)->SetVoice(QStringLiteral("変えた"));
  const QByteArray before = FileBytesOf(ProjectFolder(large) + "Scene.ini");
  {
    TReadOnlyFolder readOnly(ProjectFolder(large));
    if (!readOnly.Active()) GTEST_SKIP() << "the folder cannot be made read-only here";
    form.OpenProject(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.IsSaving(); }, 20000));
  }
  EXPECT_EQ(form.SelectFolder(), ProjectFolder(0));
  ASSERT_EQ(Errors.size(), 1);
  EXPECT_TRUE(Errors[0].startsWith(QStringLiteral("「Scene.ini」を保存できませんでした")))
      << Errors[0].toStdString();
  EXPECT_EQ(FileBytesOf(ProjectFolder(large) + "Scene.ini"), before);
}

// The edits of a project too large to write within a frame are written
// aside, each in the order made, and a save that follows writes nothing
// more when nothing changed since.
TEST_F(SerifWindow, ALargeProjectsEditsAreWrittenAsideAndNoneIsLost) {
  TFormSerif& form = Start();
  const int large = AddProject(QStringLiteral("大きい"));
  const QString scene = ProjectFolder(large) + "Scene.ini";
  WriteScenes(ProjectFolder(large), 3000, 60);
  form.OpenProject(large);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !form.IsReading(); }, 20000));
  ASSERT_TRUE(ShowActive(form));
  TSerifSceneMsgListBoxEditor* lines = form.ScenePage()->SceneMsg()->Lbox();
  const auto voiceIn = [&](const QString& File, int Line) {
    TSerifSceneList read;
    read.SetFilename(File);
    EXPECT_TRUE(read.LoadFromFile());
    return read.Count() > 0 && read.GetScenes(0)->Msgs().Count() > Line
               ? read.GetScenes(0)->Msgs().GetMsgs(Line)->Voice()
               : QString();
  };
  const auto voiceOnDisk = [&](int Line) { return voiceIn(scene, Line); };
  const QString typed = QString(60, QChar(u'あ')) + QStringLiteral("！");

  // Typed, then left to the timer: the edit reaches the file.
  lines->setCurrentRow(0);
  QTest::keyClick(lines, '!');
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return !form.ScenePage()->SceneMsg()->SavePending() && !form.IsSaving(); }, 20000));
  EXPECT_EQ(voiceOnDisk(0), QStringLiteral("0") + typed);

  // The window knows the file holds its scenes: the switch away writes nothing.
  const QDateTime written = QDateTime(QDate(2020, 1, 1), QTime(0, 0));
  {
    QFile file(scene);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(written, QFileDevice::FileModificationTime));
  }
  form.OpenProject(0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !form.IsSaving(); }, 20000));
  EXPECT_EQ(QFileInfo(scene).lastModified(), written);

  // An edit whose save is still running when the window closes is on disk
  // after it, with the one before.
  form.OpenProject(large);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !form.IsReading(); }, 20000));
  lines = form.ScenePage()->SceneMsg()->Lbox();
  lines->setCurrentRow(1);
  QTest::keyClick(lines, '!');
  form.close();
  // Taken at once: no write may still be on its way.
  QTemporaryDir taken;
  const QString copy = taken.filePath("Scene.ini");
  ASSERT_TRUE(QFile::copy(scene, copy));
  EXPECT_EQ(voiceIn(copy, 0), QStringLiteral("0") + typed);
  EXPECT_EQ(voiceIn(copy, 1), QStringLiteral("1") + typed);
  EXPECT_TRUE(Errors.isEmpty()) << Errors.join(u'\n').toStdString();
}

// A folder standing where "Scene.ini" goes makes every save of it fail, as
// a full disk does, whoever runs the test.
TEST_F(SerifWindow, AnEditThatCannotBeSavedStaysInViewAndTheCloseAsksFirst) {
  TFormSerif& form = Start();
  const QString scene = ProjectFolder(0) + "Scene.ini";
  WriteScenes(ProjectFolder(0), 2);
  form.OpenProject(0);
  ASSERT_TRUE(ShowActive(form));
  const QString before = form.Project()->Scenes().GetScenes(0)->Msgs().GetMsgs(0)->Voice();
  const QByteArray stored = FileBytesOf(scene);
  ASSERT_TRUE(QFile::remove(scene));
  ASSERT_TRUE(QDir().mkpath(scene + "/in-the-way"));

  TSerifSceneMsgListBoxEditor* lines = form.ScenePage()->SceneMsg()->Lbox();
  lines->setCurrentRow(0);
  QTest::keyClick(lines, '!');
  ASSERT_TRUE(QTest::qWaitFor([&] { return !form.ScenePage()->SceneMsg()->SavePending(); }, 20000));
  const QString edited = form.Project()->Scenes().GetScenes(0)->Msgs().GetMsgs(0)->Voice();
  EXPECT_NE(edited, before);
  ASSERT_TRUE(form.SaveFailures()->isVisible());
  ASSERT_EQ(form.SaveFailures()->Messages().size(), 1);
  EXPECT_TRUE(form.SaveFailures()->Messages()[0].startsWith(
      QStringLiteral("「Scene.ini」を保存できませんでした：同じ名前のフォルダーがあります。")))
      << form.SaveFailures()->Messages()[0].toStdString();

  // Cancel keeps the window and the failure in view.
  QStringList asked;
  TSaveFailureView::TAnswer answer = TSaveFailureView::TAnswer::Cancel;
  form.SaveFailures()->Ask = [&](const QStringList& Messages, const QString& Discard, bool CanCancel) {
    asked << Messages.join(u'|') + u'/' + Discard + (CanCancel ? u'+' : u'-');
    return answer;
  };
  EXPECT_FALSE(form.close());
  ASSERT_EQ(asked.size(), 1);
  EXPECT_TRUE(asked[0].endsWith(QStringLiteral("/保存せずに閉じる+"))) << asked[0].toStdString();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_FALSE(Form.isNull());
  EXPECT_TRUE(form.isVisible());
  EXPECT_TRUE(form.SaveFailures()->isVisible());

  // A retry that fails again asks again; one that succeeds lets the window go
  // with the edit on disk.
  int retries = 0;
  form.SaveFailures()->Ask = [&](const QStringList&, const QString&, bool) {
    if (++retries == 2) {
      QDir(scene).removeRecursively();
    }
    return TSaveFailureView::TAnswer::Retry;
  };
  form.close();
  EXPECT_EQ(retries, 2);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(Form.isNull());
  TSerifSceneList reread;
  reread.SetFilename(scene);
  ASSERT_TRUE(reread.LoadFromFile());
  EXPECT_EQ(reread.GetScenes(0)->Msgs().GetMsgs(0)->Voice(), edited);
  EXPECT_NE(FileBytesOf(scene), stored);
  EXPECT_TRUE(TSaveFailures::Instance().Entries().isEmpty());
}

// Switching to another project while the open one's scenes cannot be written
// asks; cancel keeps it open with its edit, letting it go switches.
TEST_F(SerifWindow, ASwitchAwayFromScenesThatCannotBeSavedAsksFirst) {
  TFormSerif& form = Start();
  const int second = AddProject(QStringLiteral("二つ目"));
  form.OpenProject(0);
  const QString scene = ProjectFolder(0) + "Scene.ini";
  QFile::remove(scene);
  ASSERT_TRUE(QDir().mkpath(scene + "/in-the-way"));
  form.Project()->Scenes().GetScenes(0)->Msgs().AddNew()->SetVoice(QStringLiteral("書けない"));
  QStringList asked;
  auto answer = TSaveFailureView::TAnswer::Cancel;
  form.SaveFailures()->Ask = [&](const QStringList& Messages, const QString& Discard, bool) {
    asked << Discard;
    EXPECT_EQ(Messages.size(), 1);
    return answer;
  };
  form.OpenProject(second);
  EXPECT_EQ(asked, QStringList({QStringLiteral("保存せずに切り替える")}));
  EXPECT_EQ(form.SelectFolder(), ProjectFolder(0));
  EXPECT_EQ(form.Project()->Scenes().GetScenes(0)->Msgs().Count(), 1);

  answer = TSaveFailureView::TAnswer::Discard;
  form.OpenProject(second);
  EXPECT_EQ(form.SelectFolder(), ProjectFolder(second));
  EXPECT_FALSE(form.SaveFailures()->isVisible());
  EXPECT_TRUE(Errors.isEmpty()) << Errors.join(u'\n').toStdString();
}

// Another program had the project open first: it imports into it and writes
// its scene file, so this window shows the lines but changes nothing. Every
// edit says why at once, and "Scene.ini" keeps the other program's bytes even
// when a change reaches the scenes. Opened again once that program let go,
// the project is this window's to edit.
TEST_F(SerifWindow, AProjectAnotherProgramHasOpenIsOnlyShownUntilOpenedAgainAfterItLetsGo) {
  TFormSerif& form = Start();
  const QString scene = ProjectFolder(0) + "Scene.ini";
  WriteScenes(ProjectFolder(0), 2);
  auto other = std::make_unique<TSerifProjectLock>();
  ASSERT_EQ(other->Take(ProjectFolder(0)), TSerifProjectLock::TTake::Taken);
  form.OpenProject(0);
  ASSERT_NE(form.Project(), nullptr);
  ASSERT_TRUE(ShowActive(form));
  const QByteArray stored = FileBytesOf(scene);
  auto voice = [&](int Index) {
    return form.Project()->Scenes().GetScenes(0)->Msgs().GetMsgs(Index)->Voice();
  };
  const QString before = voice(0);

  TFrameSerifSceneMsg* page = form.ScenePage()->SceneMsg();
  TSerifSceneMsgListBoxEditor* lines = page->Lbox();
  lines->setCurrentRow(0);
  QTest::keyClick(lines, '!');
  EXPECT_EQ(voice(0), before);
  EXPECT_FALSE(page->SavePending());
  EXPECT_EQ(QToolTip::text(), kHeldElsewhereEdit);
  QToolTip::showText(lines->mapToGlobal(QPoint()), QStringLiteral("前の"), lines);
  QTest::mouseDClick(lines->viewport(), Qt::LeftButton, {}, lines->visualItemRect(lines->item(0)).center());
  EXPECT_FALSE(lines->IsEditing());
  EXPECT_EQ(QToolTip::text(), kHeldElsewhereEdit);
  for (QAction* tool : {page->tbDelete(), page->tbSend()}) {
    EXPECT_FALSE(tool->isEnabled()) << tool->text().toStdString();
    EXPECT_TRUE(tool->toolTip().endsWith(kHeldElsewhereEdit)) << tool->toolTip().toStdString();
  }
  TFrameSerifSceneTab* tabs = form.ScenePage()->SceneTab();
  tabs->MenuAddClick();
  tabs->Tab()->setCurrentIndex(1);  // "+"
  EXPECT_EQ(form.Project()->Scenes().Count(), 1);
  EXPECT_EQ(tabs->Tab()->currentIndex(), 0);
  EXPECT_EQ(tabs->Tab()->count(), 2);
  for (QWidget* other : {static_cast<QWidget*>(form.CharaPage()), static_cast<QWidget*>(form.ConfigPage())}) {
    EXPECT_FALSE(other->isEnabled());
    EXPECT_EQ(other->toolTip(), kHeldElsewhereEdit);
  }
  // A change that reaches the scenes anyway is refused where they are saved.
  form.Project()->Scenes().GetScenes(0)->Msgs().GetMsgs(1)->SetVoice(QStringLiteral("ここで"));
  EXPECT_THROW(form.Project()->Scenes().SaveToFile(), EFileError);
  form.Panels().Activate(TFormSerif::pgProject);
  form.OpenProject(0);
  EXPECT_EQ(FileBytesOf(scene), stored);
  EXPECT_FALSE(form.ScenePage()->SceneMsg()->tbDelete()->isEnabled());

  // Let go: opened again, the project is read again and edits are saved.
  other.reset();
  form.Panels().Activate(TFormSerif::pgProject);
  form.OpenProject(0);
  ASSERT_NE(form.Project(), nullptr);
  EXPECT_EQ(voice(1),
            TSerifProject::Open(ProjectFolder(0))->Scenes().GetScenes(0)->Msgs().GetMsgs(1)->Voice());
  EXPECT_TRUE(form.CharaPage()->isEnabled());
  EXPECT_TRUE(page->tbDelete()->isEnabled());
  lines->setCurrentRow(0);
  QTest::keyClick(lines, '!');
  ASSERT_TRUE(QTest::qWaitFor([&] { return !page->SavePending(); }, 20000));
  EXPECT_NE(voice(0), before);
  TSerifSceneList reread;
  reread.SetFilename(scene);
  ASSERT_TRUE(reread.LoadFromFile());
  EXPECT_EQ(reread.GetScenes(0)->Msgs().GetMsgs(0)->Voice(), voice(0));
  EXPECT_TRUE(Errors.isEmpty()) << Errors.join(u'\n').toStdString();
}

// A project deleted takes what its files failed to hold with it: the
// window neither shows it nor asks about it any more.
TEST_F(SerifWindow, DeletingAProjectForgetsItsFailedSaves) {
  TFormSerif& form = Start();
  const int second = AddProject(QStringLiteral("二つ目"));
  form.OpenProject(second);
  const QString scene = ProjectFolder(second) + "Scene.ini";
  QFile::remove(scene);
  ASSERT_TRUE(QDir().mkpath(scene + "/in-the-way"));
  form.Project()->Scenes().GetScenes(0)->Msgs().AddNew()->SetVoice(QStringLiteral("書けない"));
  form.ScenePage()->OnChange(nullptr);
  ASSERT_TRUE(form.SaveFailures()->isVisible());
  form.ProjectPage()->ListBox()->Dialog()->ShowModal = [](TFormConfirmDialog&) {
    return TFormConfirmDialog::kResultOk;
  };
  form.ProjectPage()->ListBox()->setCurrentRow(second);
  form.ProjectPage()->tbDeleteClick();
  EXPECT_EQ(form.Project(), nullptr);
  EXPECT_FALSE(form.SaveFailures()->isVisible());
  form.SaveFailures()->Ask = [](const QStringList&, const QString&, bool) {
    ADD_FAILURE() << "asked about a deleted project";
    return TSaveFailureView::TAnswer::Discard;
  };
  EXPECT_TRUE(form.close());
}

TEST_F(SerifWindow, DeletingTheOpenProjectClosesIt) {
  TFormSerif& form = Start();
  const int second = AddProject(QStringLiteral("二つ目"));
  form.OpenProject(second);
  form.ProjectPage()->ListBox()->Dialog()->ShowModal = [](TFormConfirmDialog&) {
    return TFormConfirmDialog::kResultOk;
  };
  // Another project goes: the open one stays.
  form.ProjectPage()->ListBox()->setCurrentRow(0);
  form.ProjectPage()->tbDeleteClick();
  ASSERT_NE(form.Project(), nullptr);
  const QString folder = form.SelectFolder();
  form.ProjectPage()->ListBox()->setCurrentRow(0);
  form.ProjectPage()->tbDeleteClick();
  EXPECT_EQ(form.Project(), nullptr);
  EXPECT_EQ(form.SelectFolder(), QString());
  EXPECT_EQ(VisibleButtons(form), QStringList({"台本"}));
  EXPECT_EQ(form.Panels().ActiveIndex(), TFormSerif::pgProject);
  EXPECT_FALSE(QDir(folder).exists());
  EXPECT_EQ(form.CharaPage()->Charas(), nullptr);
  EXPECT_EQ(form.StatusBar()->LabelStatus()->text(), QStringLiteral("台本が開かれていません"));
}

TEST_F(SerifWindow, ClosingWhileStoppedWritesTheBoundsAndFreesTheWindow) {
  TFormSerif& form = Start();
  form.OpenProject(0);
  const QString folder = form.SelectFolder();
  form.close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(Form.isNull());
  EXPECT_TRUE(QFile::exists(SerifFolder() + "SerifWindow.ini"));
  EXPECT_TRUE(QFile::exists(folder + "Scene.ini"));
}

}  // namespace

namespace {

TEST_F(SerifWindow, ANewLineBreakReBreaksOnlyTheShownScene) {
  TFormSerif& form = Start();
  form.OpenProject(0);
  TSerifProject& project = *form.Project();
  TSerifSceneList& scenes = project.Scenes();
  scenes.GetScenes(0)->Msgs().AddNew()->SetVoice(QStringLiteral("あいうえおかきくけこさし"));
  scenes.GetScenes(0)->Msgs().AddNew()->SetVoice(QStringLiteral("あいうえおかきくけ"));
  scenes.AddNew()->SetName(QStringLiteral("02"));
  scenes.GetScenes(1)->Msgs().AddNew()->SetVoice(QStringLiteral("あいうえおかきくけこさし"));
  form.ScenePage()->ShowList(project.Folder(), &scenes, &project.Charas(), &project.Watchers(),
                             &project.Config());
  form.ScenePage()->SceneTab()->ShowTab(&scenes);
  ASSERT_EQ(form.ScenePage()->SelectScene(), scenes.GetScenes(0));
  form.Panels().Activate(TFormSerif::pgConfig);
  ASSERT_TRUE(ShowActive(form));

  ASSERT_TRUE(PickGridChoice(*form.ConfigPage()->Grid(), 2, 10));
  EXPECT_EQ(scenes.GetScenes(0)->Msgs().GetMsgs(0)->Voice(), QStringLiteral("あいうえおかきくけこ\r\nさし"));
  EXPECT_EQ(scenes.GetScenes(0)->Msgs().GetMsgs(1)->Voice(), QStringLiteral("あいうえおかきくけ"));
  EXPECT_EQ(scenes.GetScenes(1)->Msgs().GetMsgs(0)->Voice(), QStringLiteral("あいうえおかきくけこさし"));
  // Both files follow at once.
  const std::unique_ptr<TSerifProject> reread = TSerifProject::Open(form.SelectFolder());
  EXPECT_EQ(reread->Config().EnterPos(), 10);
  EXPECT_EQ(reread->Scenes().GetScenes(0)->Msgs().GetMsgs(0)->Voice(),
            QStringLiteral("あいうえおかきくけこ\r\nさし"));

  ASSERT_TRUE(PickGridChoice(*form.ConfigPage()->Grid(), 2, 0));  // "自動改行なし"
  EXPECT_EQ(project.Config().EnterPos(), 0);
  EXPECT_EQ(scenes.GetScenes(0)->Msgs().GetMsgs(0)->Voice(), QStringLiteral("あいうえおかきくけこさし"));
}

TEST_F(SerifWindow, WhileWatchingACloseOnlyHidesAndAChangedWatcherStopsIt) {
  QTemporaryDir voices;
  TFormSerif& form = Start();
  bool tray = true;
  form.TrayAvailable = [&tray] { return tray; };
  form.OpenProject(0);
  TSerifWatcherList& watchers = form.Project()->Watchers();
  watchers.GetWatchers(0)->SetFolder(voices.path());
  form.WatcherPage()->ShowList(&watchers);
  form.StatusBar()->ShowStatus(&watchers);
  ASSERT_TRUE(form.StatusBar()->btnStartStop()->isEnabled());
  form.StatusBar()->btnStartStop()->click();
  ASSERT_TRUE(form.IsWatching());
  EXPECT_EQ(form.StatusBar()->LabelStatus()->text(), QStringLiteral("監視中"));
  EXPECT_FALSE(form.Tray()->isVisible());

  form.close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_FALSE(Form.isNull());
  EXPECT_FALSE(form.isVisible());
  EXPECT_TRUE(form.Tray()->isVisible());
  EXPECT_TRUE(form.IsWatching());
  emit form.Tray()->activated(QSystemTrayIcon::Trigger);
  EXPECT_TRUE(form.isVisible());
  EXPECT_FALSE(form.Tray()->isVisible());

  EXPECT_EQ(form.windowTitle(), QStringLiteral("セリフ管理"));

  // Without a notification area nothing could bring a hidden or minimised
  // window back: it stays open, and its title says it is watching.
  tray = false;
  form.close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_FALSE(Form.isNull());
  EXPECT_TRUE(form.isVisible());
  EXPECT_FALSE(form.isMinimized());
  EXPECT_FALSE(form.Tray()->isVisible());
  EXPECT_EQ(form.windowTitle(), QStringLiteral("セリフ管理 - 監視中"));

  // A change on the watcher page stops watching, visibly; the button starts
  // it again.
  form.WatcherPage()->OnChange(form.WatcherPage());
  EXPECT_FALSE(form.IsWatching());
  EXPECT_EQ(form.StatusBar()->WatchState(), 0);
  EXPECT_EQ(form.StatusBar()->LabelStatus()->text(), QStringLiteral("待機中"));
  EXPECT_EQ(form.windowTitle(), QStringLiteral("セリフ管理"));
  form.StatusBar()->btnStartStop()->click();
  EXPECT_TRUE(form.IsWatching());
  EXPECT_EQ(form.StatusBar()->LabelStatus()->text(), QStringLiteral("監視中"));
  EXPECT_EQ(form.windowTitle(), QStringLiteral("セリフ管理 - 監視中"));

  // Closing for good (the plug-in's unload) ends it even while watching.
  form.RequestClose();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(Form.isNull());
  EXPECT_TRUE(QFile::exists(SerifFolder() + "SerifWindow.ini"));
}

}  // namespace

namespace {

// The voices of the first scene of a "Scene.ini" as it stands on disk.
QStringList VoicesOnDisk(const QString& File) {
  TSerifSceneList read;
  read.SetFilename(File);
  QStringList voices;
  if (!read.LoadFromFile() || read.Count() == 0) return voices;
  for (const TSerifSceneMsgItem* msg : read.GetScenes(0)->Msgs()) voices << msg->Voice();
  return voices;
}

QStringList VoicesShown(const TFormSerif& Form) {
  QStringList voices;
  for (const TSerifSceneMsgItem* msg : Form.Project()->Scenes().GetScenes(0)->Msgs()) voices << msg->Voice();
  return voices;
}

// An edit of a project just large enough to be written aside, then at once
// the last line deleted, which leaves it small: whichever save reaches the
// disk first, the file ends as the window, without the deleted line.
TEST_F(SerifWindow, AnEditWrittenAsideNeverLandsAfterTheDeletionThatFollows) {
  TFormSerif& form = Start();
  const int project = AddProject(QStringLiteral("境目"));
  const QString scene = ProjectFolder(project) + "Scene.ini";
  ASSERT_TRUE(ShowActive(form));
  for (int trial = 0; trial < 5; ++trial) {
    WriteScenes(ProjectFolder(project), 501, 60);
    form.OpenProject(0);
    form.OpenProject(project);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.IsReading(); }, 20000));
    ASSERT_EQ(form.SelectFolder(), ProjectFolder(project));
    TFrameSerifSceneMsg* page = form.ScenePage()->SceneMsg();
    page->Confirm = [](const QString&) { return true; };
    TSerifSceneMsgListBoxEditor* lines = page->Lbox();
    ASSERT_EQ(lines->count(), 501);

    lines->setCurrentRow(0);
    QTest::keyClick(lines, '!');
    page->FlushKeySave();
    lines->clearSelection();
    lines->item(500)->setSelected(true);
    page->tbDeleteClick();
    ASSERT_EQ(lines->count(), 500);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->SavePending() && !form.IsSaving(); }, 20000));

    const QStringList shown = VoicesShown(form);
    ASSERT_EQ(shown.size(), 500);
    EXPECT_TRUE(shown[0].endsWith(QStringLiteral("！")));
    const QStringList stored = VoicesOnDisk(scene);
    ASSERT_EQ(stored.size(), 500) << "trial " << trial;
    EXPECT_TRUE(stored == shown) << "the file differs from the window, trial " << trial;
  }
  EXPECT_TRUE(Errors.isEmpty()) << Errors.join(u'\n').toStdString();
}

// A large project edited line after line while voice pairs arrive: each
// import writes the scenes at once and only then deletes its pair's files.
// The edit's save made aside just before never lands after that write, so
// every imported line stays in the file.
TEST_F(SerifWindow, ImportsBetweenEditsOfALargeProjectStayInTheFile) {
  QTemporaryDir voices;
  TFakeWatchRig rig;
  TFormSerif& form = Start();
  const int project = AddProject(QStringLiteral("大きい"));
  WriteScenes(ProjectFolder(project), 2000);
  form.OpenProject(project);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !form.IsReading(); }, 20000));
  ASSERT_EQ(form.SelectFolder(), ProjectFolder(project));
  TSerifWatcherList& watchers = form.Project()->Watchers();
  watchers.SetWatchFactory(rig.Factory);
  watchers.GetWatchers(0)->SetFolder(voices.path());
  form.WatcherPage()->ShowList(&watchers);
  form.StatusBar()->ShowStatus(&watchers);
  form.StatusBar()->btnStartStop()->click();
  ASSERT_TRUE(form.IsWatching());
  ASSERT_TRUE(ShowActive(form));
  TFrameSerifSceneMsg* page = form.ScenePage()->SceneMsg();
  TSerifSceneMsgListBoxEditor* lines = page->Lbox();

  QStringList imported;
  TBusyMachine busy;
  for (int trial = 0; trial < 3; ++trial) {
    lines->setCurrentRow(trial);
    QTest::keyClick(lines, '!');
    busy.Starve([&] { page->FlushKeySave(); });
    const QString base = voices.filePath(QStringLiteral("voice%1").arg(trial));
    imported << QStringLiteral("取り込み%1").arg(trial);
    WriteFileBytes(base + ".txt", (QStringLiteral("太郎＞") + imported.last()).toUtf8());
    WriteFileBytes(base + ".wav", SilentWave(0.05));
    rig.Last()->Report({base + ".txt", base + ".wav"});
    rig.Clock.Advance(2000);
    ASSERT_FALSE(QFileInfo::exists(base + ".wav")) << "trial " << trial;
  }
  ASSERT_TRUE(QTest::qWaitFor([&] { return !page->SavePending() && !form.IsSaving(); }, 20000));

  const QStringList shown = VoicesShown(form);
  ASSERT_EQ(shown.mid(2000), imported);
  const QStringList stored = VoicesOnDisk(ProjectFolder(project) + "Scene.ini");
  EXPECT_EQ(stored.mid(2000), imported);
  EXPECT_TRUE(stored == shown) << "the file differs from the window";
  form.StatusBar()->btnStartStop()->click();
  EXPECT_TRUE(Errors.isEmpty()) << Errors.join(u'\n').toStdString();
}

}  // namespace
