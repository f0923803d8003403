// Draws the dialogue window with a small sample project and writes it as a
// PNG: serif_window_grab <file.png>. It runs on a data folder of its own,
// made and removed here, so no user's projects are read or changed.
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>

#include "controls/listvieweditplugin.h"
#include "persistence/appfolder.h"
#include "serif/serifproject.h"
#include "serif/serifprojectlist.h"
#include "serif/serifsceneitem.h"
#include "serif/ui/formserif.h"

namespace {

// The sample: two speakers and a short scene, written as the tool writes them.
void FillSample(const QString& Folder, const QString& VoiceFolder) {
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
               {u"太郎", u"がんばって"}};
  for (const auto& line : lines) {
    TSerifSceneMsgItem* msg = scene->Msgs().AddNew();
    msg->SetChara(QString::fromUtf16(line.Chara));
    msg->SetVoice(QString::fromUtf16(line.Voice));
    msg->SetWaveLength(1.5);
  }
  project->Scenes().SaveToFile();
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: serif_window_grab <file.png>\n");
    return 2;
  }
  QTemporaryDir home;
  if (!home.isValid()) return 1;
  for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"}) qputenv(name, home.path().toUtf8());
  QApplication app(argc, argv);
  RegisterLibraryEditors();
  int result = 1;
  {
    TFormSerif form;
    form.show();
    FillSample(form.Projects().GetAbsoluteFolderByIndex(0) + QStringLiteral("/"), home.filePath("voice"));
    form.OpenProject(0);
    QApplication::processEvents();
    if (form.grab().save(QString::fromLocal8Bit(argv[1]), "PNG")) result = 0;
  }
  if (result != 0) std::fprintf(stderr, "serif_window_grab: cannot write %s\n", argv[1]);
  return result;
}
