#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <thread>

#include "controls/toolbarpanelmanager.h"
#include "persistence/filebytes.h"
#include "serif/serifproject.h"
#include "serif/serifprojectlist.h"
#include "serif/serifsceneitem.h"
#include "serif/ui/formserif.h"
#include "serif/ui/frameserifcharalist.h"
#include "serif/ui/frameserifedit.h"
#include "serif/ui/frameserifproject.h"
#include "serif/ui/frameserifscene.h"
#include "serif/ui/frameserifscenemsg.h"
#include "serif/ui/frameserifwatcher.h"
#include "serif/ui/frameserifwatcherlist.h"
#include "serif/ui/serifpagerig.h"
#include "serif/ui/serifscenemsglistbox.h"
#include "serifuitest.h"

namespace {

// A user's day with the tool in the desktop program, the editor simulated:
// a new project, its cast, a watched folder into which a voice program drops
// ten lines, the lines sent to the editor, one corrected there, and the
// program started again.
TEST(SerifWalkThrough, EverythingIsThereAfterAStartAgain) {
  RegisterLibraryEditors();
  TSerifEditorRig rig;
  QTemporaryDir voices;
  QStringList said;
  for (int i = 1; i <= 10; ++i) said << QStringLiteral("%1番目のセリフです").arg(i);

  QPointer<TFormSerif> form = new TFormSerif;
  form->setAttribute(Qt::WA_DeleteOnClose);
  form->show();
  form->ProjectPage()->tsAddClick();
  const int index = form->ProjectPage()->ListBox()->SelectedIndex();
  ASSERT_EQ(form->Projects().Count(), 2);
  form->OpenProject(index);
  ASSERT_NE(form->Project(), nullptr);
  TSerifProject& project = *form->Project();

  // The cast, its first speaker's serif layer chosen in the grid.
  project.Charas().AddChara(QStringLiteral("太郎"))->SetColorBack(0x40C0FF);
  project.Charas().AddChara(QStringLiteral("花子"))->SetLayerSerif(4);
  project.Charas().SaveToFile();
  form->CharaPage()->ShowList(&project.Charas());
  form->Panels().Activate(TFormSerif::pgChara);
  ASSERT_TRUE(ShowActive(*form));
  ASSERT_TRUE(PickGridChoice(*form->CharaPage()->Grid(), 3, 2));  // "レイヤー 3"
  EXPECT_EQ(project.Charas().GetCharas(0)->LayerSerif(), 2);

  // The watched folder, then watching.
  TSerifWatcherItem* watcher = project.Watchers().GetWatchers(0);
  watcher->SetFolder(voices.path());
  watcher->SetDelaySec(0.3);
  project.Watchers().SaveToFile();
  form->WatcherPage()->ShowList(&project.Watchers());
  form->WatcherPage()->OnChange(form->WatcherPage());
  form->StatusBar()->btnStartStop()->click();
  ASSERT_EQ(form->StatusBar()->LabelStatus()->text(), QStringLiteral("監視中"));
  form->Panels().Activate(TFormSerif::pgSerif);
  QTest::qWait(300);

  std::thread writer([&] {
    for (int i = 0; i < 10; ++i) {
      const QString base = voices.path() + QStringLiteral("/voice-%1").arg(i);
      const QString speaker = i % 2 ? QStringLiteral("花子") : QStringLiteral("太郎");
      WriteFileBytes(base + QStringLiteral(".txt"), (speaker + QStringLiteral("＞") + said[i]).toUtf8());
      WriteFileBytes(base + QStringLiteral(".wav"), SilentWave(0.2));
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  });
  TSerifSceneMsgListBoxEditor* lines = form->ScenePage()->SceneMsg()->Lbox();
  const bool arrived = QTest::qWaitFor([&] { return lines->count() == 10; }, 20000);
  writer.join();
  ASSERT_TRUE(arrived) << lines->count();
  form->StatusBar()->btnStartStop()->click();  // the desktop program: watching, then waiting
  EXPECT_FALSE(form->IsWatching());

  // Sent to the editor, each on its speaker's layer.
  form->ScenePage()->SceneMsg()->tbSendAllClick();
  EXPECT_EQ(rig.PlacedSerifs(), said);
  const TSerifSceneMsgList& msgs = project.Scenes().GetScenes(0)->Msgs();
  EXPECT_EQ(msgs.GetMsgs(0)->Layer(), 2);
  EXPECT_EQ(msgs.GetMsgs(1)->Layer(), 4);

  // One corrected on the correction page: a break before its last character.
  form->Panels().Activate(TFormSerif::pgEdit);
  TSerifSceneMsgListBoxEditor* placed = form->EditPage()->Lbox();
  ASSERT_EQ(placed->count(), 10);
  placed->setFocus();
  placed->setCurrentRow(3);
  QTest::keyClick(placed, Qt::Key_Left);
  EXPECT_EQ(msgs.GetMsgs(3)->Voice(), QStringLiteral("4番目のセリフで\r\nす"));
  EXPECT_EQ(rig.PlacedSerifs()[3], QStringLiteral("4番目のセリフで\\nす"));  // as the editor holds it
  const QString folder = form->SelectFolder();
  QList<int> frames;
  for (int i = 0; i < msgs.Count(); ++i) frames << msgs.GetMsgs(i)->FrameStart();

  form->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_TRUE(form.isNull());

  // The program again.
  form = new TFormSerif;
  form->setAttribute(Qt::WA_DeleteOnClose);
  form->show();
  ASSERT_EQ(form->Projects().Count(), 2);
  form->OpenProject(index);
  ASSERT_EQ(form->SelectFolder(), folder);
  TSerifProject& again = *form->Project();
  ASSERT_EQ(again.Charas().Count(), 2);
  EXPECT_EQ(again.Charas().GetCharas(0)->LayerSerif(), 2);
  EXPECT_EQ(again.Charas().GetCharas(0)->ColorBack(), 0x40C0FF);
  EXPECT_EQ(again.Watchers().GetWatchers(0)->Folder(), voices.path());
  ASSERT_EQ(again.Scenes().Count(), 1);
  const TSerifSceneMsgList& kept = again.Scenes().GetScenes(0)->Msgs();
  ASSERT_EQ(kept.Count(), 10);
  for (int i = 0; i < 10; ++i) {
    EXPECT_TRUE(kept.GetMsgs(i)->IsOutput()) << i;
    EXPECT_EQ(kept.GetMsgs(i)->FrameStart(), frames[i]) << i;
    EXPECT_EQ(kept.GetMsgs(i)->Voice(), i == 3 ? QStringLiteral("4番目のセリフで\r\nす") : said[i]) << i;
    EXPECT_TRUE(QFile::exists(folder + kept.GetMsgs(i)->FileNameWave())) << i;
  }
  EXPECT_EQ(form->ScenePage()->SceneMsg()->Lbox()->count(), 10);
  // The placed lines are still those of the project: all ten listed.
  form->Panels().Activate(TFormSerif::pgEdit);
  EXPECT_EQ(form->EditPage()->Lbox()->count(), 10);
  delete form.data();
}

}  // namespace
