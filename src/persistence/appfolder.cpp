#include "persistence/appfolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>

#include "persistence/debugoutput.h"
#include "persistence/textfile.h"

namespace {

QString GAppFolderRoot;

QString WithDelimiter(const QString& Path) { return Path.endsWith(u'/') ? Path : Path + u'/'; }

QString FromEnvironment(const char* Name) { return qEnvironmentVariable(Name); }

QStringList CandidateBases() {
  QString local = FromEnvironment("LOCALAPPDATA");
  if (local.isEmpty()) local = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  return {QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), local,
          FromEnvironment("ProgramData")};
}

// The temporary folder is shared by every user of the machine: another user
// could have made the folder first, or put a link there, and read or plant
// the tools' files. It is used only as a folder of the user's own that no
// one else may enter: made with mode 0700, and when it was there already, a
// real folder (no link) that the user owns, its mode narrowed to 0700.
bool IsPrivateTemporaryFolder(const QString& Candidate) {
  QByteArray path = QFile::encodeName(Candidate);
  while (path.size() > 1 && path.endsWith('/')) path.chop(1);
  if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) return false;
  struct stat status;
  if (::lstat(path.constData(), &status) != 0) return false;
  const auto refuse = [&](const char* Why) {
    OutputDebugText(QStringLiteral("Data folder: \"%1\" in the temporary folder %2; it is not used.")
                        .arg(Candidate, QLatin1String(Why)));
    return false;
  };
  if (!S_ISDIR(status.st_mode)) return refuse("is not a folder (perhaps a link)");
  if (status.st_uid != ::geteuid()) return refuse("belongs to another user");
  if ((status.st_mode & 077) != 0 && ::chmod(path.constData(), 0700) != 0)
    return refuse("is open to other users and cannot be made private");
  OutputDebugText(QStringLiteral("Data folder: no other folder can be written; the private folder \"%1\" in "
                                 "the temporary folder is used.")
                      .arg(Candidate));
  return true;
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
  const QString temporary = WithDelimiter(QDir::tempPath()) + Name + u'/';
  if (!Name.contains(u'/') && !Name.contains(QChar(u'\0')) && IsPrivateTemporaryFolder(temporary) &&
      QFileInfo(temporary).isWritable())
    GAppFolderRoot = temporary;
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
