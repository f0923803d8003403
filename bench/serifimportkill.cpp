// The driver of the kill loop of the voice import (serif-import-kill.sh):
// stages voice pairs in a watched folder, imports them as the dialogue
// window does (watcher pass, analyzer, saves of the cast and the scene,
// deletion of the sources) so that the script can kill it at any moment,
// and checks afterwards that every pair is exactly once: in the watched
// folder, or named by a stored line.
//
//   serifimportkill stage <voice folder> <prefix> <count>   prints the ids
//   serifimportkill import <project folder> <voice folder>
//   serifimportkill peek <project folder>   what a kill left, before anything is finished
//   serifimportkill check <project folder> <voice folder> <ids file> [--final]
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTimer>
#include <cstdio>

#include "persistence/exception.h"
#include "persistence/textfile.h"
#include "serif/serifanalyzer.h"
#include "serif/serifimportjournal.h"
#include "serif/serifinflow.h"
#include "serif/serifproject.h"

namespace {

// A PCM wave of 16-bit mono samples at 48 kHz, Seconds long.
QByteArray Wave(double Seconds) {
  const quint32 data = quint32(Seconds * 48000) * 2;
  QByteArray bytes;
  auto le32 = [&](quint32 Value) {
    for (int i = 0; i < 4; ++i) bytes += char((Value >> (8 * i)) & 0xFF);
  };
  auto le16 = [&](quint16 Value) {
    bytes += char(Value & 0xFF);
    bytes += char(Value >> 8);
  };
  bytes += "RIFF";
  le32(36 + data);
  bytes += "WAVEfmt ";
  le32(16);
  le16(1);
  le16(1);
  le32(48000);
  le32(96000);
  le16(2);
  le16(16);
  bytes += "data";
  le32(data);
  bytes += QByteArray(int(data), '\0');
  return bytes;
}

void Write(const QString& Path, const QByteArray& Bytes) {
  QFile file(Path);
  if (!file.open(QIODevice::WriteOnly) || file.write(Bytes) != Bytes.size()) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(Path));
    std::exit(2);
  }
}

int Stage(const QString& Voice, const QString& Prefix, int Count) {
  for (int i = 0; i < Count; ++i) {
    const QString id = QStringLiteral("%1_%2").arg(Prefix).arg(i);
    Write(Voice + u'/' + id + QStringLiteral(".wav"), Wave(0.2 + 0.01 * (i % 30)));
    Write(Voice + u'/' + id + QStringLiteral(".txt"), (QStringLiteral("太郎＞") + id).toUtf8());
    std::printf("%s\n", qPrintable(id));
  }
  return 0;
}

// A watch that reports every file of the folder as added once watching
// begins: the files staged before the start, and the ones a killed run
// left, are imported at once.
class TListingWatch : public TSerifFolderWatch {
 public:
  void Start(const QString& Folder) override {
    QTimer::singleShot(0, &FContext, [this, Folder] {
      QStringList files;
      for (const QString& name : QDir(Folder).entryList(QDir::Files, QDir::Name))
        files << Folder + u'/' + name;
      if (OnFileChange) OnFileChange(files, {}, {});
    });
  }
  void Stop() override {}

 private:
  QObject FContext;
};

bool VoiceFilesLeft(const QString& Voice) {
  return !QDir(Voice).entryList({QStringLiteral("*.txt"), QStringLiteral("*.wav")}, QDir::Files).isEmpty();
}

int Import(const QString& ProjectFolder, const QString& Voice) {
  std::unique_ptr<TSerifProject> project = TSerifProject::Open(ProjectFolder);
  if (project->Scenes().Count() == 0) {
    project->Scenes().AddNew()->SetName(QStringLiteral("01"));
    project->Scenes().SaveToFile();
  }
  TSerifWatcherItem* watcher = project->Watchers().GetWatchers(0);
  watcher->SetFolder(Voice);
  watcher->SetDelaySec(0.001);
  TSerifWatchFactory factory = SystemWatchFactory();
  factory.MakeWatch = [] { return std::make_unique<TListingWatch>(); };
  project->Watchers().SetWatchFactory(factory);
  TSerifInflow route;
  route.HasTarget = [] { return true; };
  route.OnLines = [&](const TSerifSceneMsgList& Msgs) {
    for (const TSerifSceneMsgItem* msg : Msgs) project->Scenes().GetScenes(0)->Msgs().AddNew()->Assign(msg);
  };
  route.SetProject(project.get());
  route.SetWatchState(1);
  QElapsedTimer clock;
  clock.start();
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (!VoiceFilesLeft(Voice) || clock.elapsed() > 20000) QCoreApplication::quit();
  });
  poll.start(5);
  QCoreApplication::exec();
  route.SetProject(nullptr);
  return VoiceFilesLeft(Voice) ? 1 : 0;
}

int Peek(const QString& ProjectFolder) {
  TSerifSceneList scenes;
  const QString folder = ProjectFolder + u'/';
  scenes.SetFilename(folder + kSerifSceneFile);
  scenes.LoadFromFile();
  const QSet<QString> named = NamedVoiceFiles(scenes);
  static const QRegularExpression copyName(QStringLiteral("^\\d{8}_\\d{6}_\\d{3}_\\d{3,}\\.(txt|wav)"));
  int unnamed = 0;
  for (const QString& name : QDir(folder).entryList(QDir::Files))
    if (copyName.match(name).hasMatch() && !named.contains(name)) ++unnamed;
  // A journal that names only rolled-back pairs is what an earlier check
  // left, not a sign of this import.
  int journal = 0;
  for (const TSerifImportRecord& record : LoadImportJournal(folder))
    journal = record.RolledBack() ? journal : 1;
  std::printf("lines %lld, unnamed %d, journal %d\n", qlonglong(named.size() / 2), unnamed, journal);
  return 0;
}

int Check(const QString& ProjectFolder, const QString& Voice, const QString& IdsFile, bool Final) {
  QFile idsFile(IdsFile);
  if (!idsFile.open(QIODevice::ReadOnly)) return 2;
  const QStringList ids = QString::fromUtf8(idsFile.readAll()).split(u'\n', Qt::SkipEmptyParts);
  // The restart: the project as stored, and what its opening finishes.
  std::unique_ptr<TSerifProject> project = TSerifProject::Open(ProjectFolder);
  TSerifInflow route;
  route.SetProject(project.get());

  QHash<QString, int> inScene;
  QSet<QString> named;
  int lines = 0, missing = 0;
  for (const TSerifSceneItem* scene : project->Scenes())
    for (const TSerifSceneMsgItem* msg : scene->Msgs()) {
      ++lines;
      ++inScene[msg->Voice()];
      named << msg->FileNameText() << msg->FileNameWave();
      if (!QFile::exists(project->Folder() + msg->FileNameWave()) ||
          !QFile::exists(project->Folder() + msg->FileNameText()))
        ++missing;
    }
  int waiting = 0, lost = 0, twice = 0, torn = 0;
  for (const QString& id : ids) {
    const bool txt = QFile::exists(Voice + u'/' + id + QStringLiteral(".txt"));
    const bool wav = QFile::exists(Voice + u'/' + id + QStringLiteral(".wav"));
    if (txt != wav) ++torn;
    const int count = inScene.value(id) + (txt && wav ? 1 : 0);
    waiting += txt && wav ? 1 : 0;
    if (count == 0) ++lost;
    if (count > 1) ++twice;
  }
  static const QRegularExpression copyName(QStringLiteral("^\\d{8}_\\d{6}_\\d{3}_\\d{3,}\\.(txt|wav)"));
  // The journal may stay only to name the pairs whose import was rolled
  // back, each still in the watched folder.
  bool journalLeft = false;
  for (const TSerifImportRecord& record : LoadImportJournal(project->Folder()))
    journalLeft = journalLeft || !record.RolledBack() || !QFile::exists(record.Source);
  int leftovers = 0;
  for (const QString& name : QDir(project->Folder()).entryList(QDir::Files))
    if ((copyName.match(name).hasMatch() && !named.contains(name)) ||
        name.endsWith(QStringLiteral(".part")) ||
        (project->Folder() + name == ImportJournalFile(project->Folder()) && (journalLeft || Final)))
      ++leftovers;
  std::printf(
      "pairs %lld, lines %d, waiting %d, lost %d, twice %d, torn %d, copies missing %d, left over %d\n",
      qlonglong(ids.size()), lines, waiting, lost, twice, torn, missing, leftovers);
  route.SetProject(nullptr);
  const bool ok = lost + twice + torn + missing + leftovers == 0 && lines + waiting == ids.size();
  return ok && (!Final || waiting == 0) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  try {
    if (args.size() == 5 && args[1] == QStringLiteral("stage"))
      return Stage(args[2], args[3], args[4].toInt());
    if (args.size() == 4 && args[1] == QStringLiteral("import")) return Import(args[2], args[3]);
    if (args.size() == 3 && args[1] == QStringLiteral("peek")) return Peek(args[2]);
    if (args.size() >= 5 && args[1] == QStringLiteral("check"))
      return Check(args[2], args[3], args[4], args.size() > 5 && args[5] == QStringLiteral("--final"));
  } catch (const Exception& e) {
    std::fprintf(stderr, "%s\n", qPrintable(e.Message()));
    return 2;
  }
  std::fprintf(stderr, "usage: see the head of serifimportkill.cpp\n");
  return 2;
}
