#include "persistence/appfolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "persistence/textfile.h"

namespace {

QString GAppFolderRoot;

QString WithDelimiter(const QString& Path) { return Path.endsWith(u'/') ? Path : Path + u'/'; }

QString FromEnvironment(const char* Name) { return qEnvironmentVariable(Name); }

QStringList CandidateBases() {
  QString local = FromEnvironment("LOCALAPPDATA");
  if (local.isEmpty()) local = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  return {QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), local,
          FromEnvironment("ProgramData"), QDir::tempPath()};
}

}  // namespace

void SetAppFolderRoot(const QString& Name) {
  GAppFolderRoot.clear();
  if (TrimControl(Name).isEmpty()) return;
  for (const QString& base : CandidateBases()) {
    if (base.isEmpty()) continue;
    const QString candidate = WithDelimiter(base) + Name + u'/';
    if (ForceFolder(candidate) && QFileInfo(candidate).isWritable()) {
      GAppFolderRoot = candidate;
      return;
    }
  }
}

QString AppFolderRoot() { return GAppFolderRoot; }

QString GetAppSubFolder(const QString& Sub) {
  if (GAppFolderRoot.isEmpty()) return QString();
  if (TrimControl(Sub).isEmpty()) return GAppFolderRoot;
  if (Sub.contains(QChar(u'\0'))) return GAppFolderRoot;
  const QString folder = WithDelimiter(GAppFolderRoot + Sub);
  ForceFolder(folder);
  return folder;
}

bool ForceFolder(const QString& Path) {
  if (Path.isEmpty() || Path.contains(QChar(u'\0'))) return false;
  const QFileInfo info(Path);
  if (info.isDir()) return true;
  if (info.exists()) return false;
  return QDir().mkpath(Path);
}
