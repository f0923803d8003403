#include <QDir>
#include <QFileInfo>
#include <QList>
#include <memory>

#include "persistence/clipboard.h"
#include "pictures/pictures.h"
#include "pictures/pictureshooter.h"
#include "serif/serifproject.h"
#include "serif/serifprojectlist.h"
#include "serif/serifsceneitem.h"
#include "serif/ui/formserif.h"
#include "serif/ui/frameserifscenario.h"
#include "serif/ui/serifscenariolistview.h"

namespace {

// Two speakers and a short scene, written as the tool writes them.
void FillProject(const QString& Folder, const QString& VoiceFolder) {
  const std::unique_ptr<TSerifProject> project = TSerifProject::Open(Folder);
  QDir().mkpath(VoiceFolder);
  project->Watchers().GetWatchers(0)->SetFolder(VoiceFolder);
  project->Watchers().SaveToFile();
  TSerifCharaItem* taro = project->Charas().AddChara(QStringLiteral("太郎"));
  taro->SetColorBack(0xF0CAA6);
  TSerifCharaItem* hanako = project->Charas().AddChara(QStringLiteral("花子"));
  hanako->SetColorBack(0xCBC0FF);
  hanako->SetLayerSerif(2);
  hanako->SetLayerWave(3);
  project->Charas().SaveToFile();
  TSerifSceneItem* scene = project->Scenes().AddNew();
  scene->SetName(QStringLiteral("01"));
  const struct {
    const char16_t* Chara;
    const char16_t* Voice;
  } lines[] = {{u"太郎", u"おはよう。\r\n今日は早いね"},
               {u"花子", u"うん、朝から\r\n撮影があるの！"},
               {u"太郎", u"がんばって"},
               {u"花子", u"ありがとう。\r\n行ってきます"}};
  for (const auto& line : lines) {
    TSerifSceneMsgItem* msg = scene->Msgs().AddNew();
    msg->SetChara(QString::fromUtf16(line.Chara));
    msg->SetVoice(QString::fromUtf16(line.Voice));
    msg->SetWaveLength(1.5);
  }
  project->Scenes().SaveToFile();
}

}  // namespace

void GrabSerifWindow(TPictureShooter& Shooter) {
  // The watch page shows the voice folder's path: one that is the same on
  // every run keeps the picture the same. It is removed again when it was
  // made here and is still empty.
  const QString voice = QDir::tempPath() + QStringLiteral("/ボイス");
  const bool madeVoice = !QFileInfo::exists(voice);
  {
    TFormSerif form;
    form.show();
    FillProject(form.Projects().GetAbsoluteFolderByIndex(0) + u'/', voice);
    form.OpenProject(0);
    // A script pasted as the voice program's users paste it: speakers first,
    // then the lines (on the offscreen platform the clipboard is the
    // program's own).
    const QString script = QStringLiteral(
        "太郎＞おはよう。今日は早いね\n花子＞うん、朝から撮影があるの！\n太郎＞がんばって\n"
        "花子＞ありがとう。行ってきます\n");
    SetClipboardText(script);
    form.ScenarioPage()->CharaView()->ItemPaste();
    form.ScenarioPage()->MsgView()->ItemPaste();
    // In the order of the page buttons.
    const char* names[] = {"projects", "script", "lines",    "corrections",
                           "cast",     "watch",  "settings", "display"};
    const QList<QAction*> buttons = form.PageButtons();
    for (int i = 0; i < buttons.size() && i < int(std::size(names)); ++i) {
      buttons[i]->trigger();
      Shooter.Shoot(&form, QStringLiteral("serif-") + QString::fromLatin1(names[i]));
    }
  }
  if (madeVoice) QDir().rmdir(voice);
}
