/*
 * Carries out the folder side of a project list: making, deleting and copying folders, and
 * comparing the names in the list with what stands on disk. The functions take the list as const
 * and only report indexes or names; changing the entries is left to TProjectManager. Paths are
 * built by plain joining, so ProjectFolder must already end in "/", as WithDelimiter leaves it.
 */
#include "persistence/projectmanager.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "persistence/debugoutput.h"
#include "persistence/entryname.h"
#include "persistence/fileremoval.h"
#include "persistence/textfile.h"
#include "persistence/timestamp.h"

namespace {

// A folder's path without trailing "/": with one, the system would follow a
// link standing at the folder's own name.
QString WithoutDelimiter(QString Folder) {
  while (Folder.size() > 1 && Folder.endsWith(u'/')) Folder.chop(1);
  return Folder;
}

// The cast is unchecked: the list must hold TProjectInfo items, which TProjectManager asserts for
// its item type.
const TProjectInfo* ProjectAt(const TRTTIPersistentIniListBase& Projects, int Index) {
  return static_cast<const TProjectInfo*>(Projects.ItemAt(Index));
}

}  // namespace

namespace ProjectFolders {

QString WithDelimiter(const QString& Folder) {
  return Folder.isEmpty() || Folder.endsWith(u'/') ? Folder : Folder + u'/';
}

void RequireFolder(const QString& ProjectFolder) {
  if (ProjectFolder.isEmpty())
    throw ENoDataFolderError(
        QStringLiteral("データフォルダーを作れないため、プロジェクトを置くフォルダーがありません。ホームフォ"
                       "ルダーに書き込めるか確かめてください"));
}

int IndexOfFolder(const TRTTIPersistentIniListBase& Projects, const QString& Folder) {
  for (int i = 0; i < Projects.Count(); ++i)
    if (ProjectAt(Projects, i)->FolderName() == Folder) return i;
  return -1;
}

QString MakeFolder(const TRTTIPersistentIniListBase& Projects, const QString& ProjectFolder) {
  const QString name =
      MakeTimeStampName(kTimeStampFormat, QDateTime::currentDateTime(), QString(), [&](const QString& Name) {
        // exists() follows links and is false for a dangling one, hence the separate link test. A
        // name still in the list is refused even when its folder is gone, or two projects would
        // share the new folder.
        return QFileInfo::exists(ProjectFolder + Name) || QFileInfo(ProjectFolder + Name).isSymLink() ||
               IndexOfFolder(Projects, Name) >= 0;
      });
  QDir().mkdir(ProjectFolder + name);
  return name;
}

void DeleteFolder(const TRTTIPersistentIniListBase& Projects, const QString& ProjectFolder, int Index) {
  const QString name = ProjectAt(Projects, Index)->FolderName();
  const QString path = ProjectFolder + name;
  // The name is joined to the path as it stands, so an empty one would mean the tool's whole
  // folder.
  if (!IsPlainEntryName(name))
    throw EProjectFolderError(
        QStringLiteral(
            "プロジェクトのフォルダー名「%1」は「%2」の中のフォルダーではないため、何も消しませんでした")
            .arg(name, ProjectFolder));
  const QFileInfo info(path);
  // Tested before isDir(), which follows links and would accept a link to a folder.
  if (info.isSymLink())
    throw EProjectFolderError(
        QStringLiteral("プロジェクトのフォルダー「%1」はシンボリックリンクなので、何も消しませんでした")
            .arg(path));
  // Returning normally lets ProjectDelete drop this entry while the folder stays for the other
  // project.
  for (int i = 0; i < Projects.Count(); ++i)
    if (i != Index && ProjectAt(Projects, i)->FolderName() == name) return;
  // A folder already gone is no error, so its project can still be removed from the list.
  if (!info.isDir()) return;
  if (!RemoveFolderTree(path))
    throw EFileError(
        QStringLiteral(
            "プロジェクトのフォルダー「%"
            "1」をすべては消せませんでした。中のファイルがほかのプログラムに使われていないか確かめてください")
            .arg(path));
}

QList<int> MissingFolders(const TRTTIPersistentIniListBase& Projects, const QString& ProjectFolder) {
  QList<int> missing;
  // Walking backwards lets SyncProjectFolders delete by these indexes one after another: with 1
  // and 3 missing it deletes 3 first, and 1 still means the same project.
  for (int i = Projects.Count() - 1; i >= 0; --i) {
    const QString name = ProjectAt(Projects, i)->FolderName();
    if (name.isEmpty() || !QFileInfo(ProjectFolder + name).isDir()) missing.append(i);
  }
  return missing;
}

QStringList UnlistedFolders(const TRTTIPersistentIniListBase& Projects, const QString& ProjectFolder) {
  QStringList folders = QDir(ProjectFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
  std::sort(folders.begin(), folders.end());
  QStringList unlisted;
  for (const QString& folder : folders)
    if (!folder.isEmpty() && IndexOfFolder(Projects, folder) < 0) unlisted.append(folder);
  return unlisted;
}

void CopyFiles(const QString& From, const QString& To, const QStringList& Names) {
  const auto isLink = [](const QString& Folder) { return QFileInfo(WithoutDelimiter(Folder)).isSymLink(); };
  if (isLink(From) || isLink(To) || !QFileInfo(From).isDir()) return;
  for (const QString& name : Names) {
    const QFileInfo source(QDir(From).filePath(name));
    if (source.isSymLink() || !source.isFile()) continue;
    try {
      // Reached only once a source file has qualified, so To is not made when there is nothing to
      // copy.
      QDir().mkpath(To);
      SaveWholeFile(QDir(To).filePath(name), ReadWholeFile(source.filePath()));
    } catch (const Exception& e) {
      OutputDebugText(QStringLiteral("Project copy: ") + e.Message());
    }
  }
}

}  // namespace ProjectFolders
