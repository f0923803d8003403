/*
 * Handles paths as text with "/" as delimiter and reads the names in a folder. ListFolderEntries
 * puts the folder straight before each name, so it depends on the closing "/" that
 * NormalFolderPath adds.
 */
#include "explorer/explorerpath.h"

#include <QDir>
#include <QDirIterator>
#include <algorithm>

QString NormalFolderPath(const QString& Folder) {
  if (Folder.isEmpty()) return QString();
  QString path = QDir::cleanPath(Folder);
  // cleanPath leaves the "/" only on a root: "/a/./b/../c//" becomes "/a/c" and gets one here, "/"
  // stays as it is.
  if (!path.endsWith(u'/')) path += u'/';
  return path;
}

QString LastPathPart(const QString& Folder) {
  QString path = Folder;
  while (path.size() > 1 && path.endsWith(u'/')) path.chop(1);
  if (path == QLatin1String("/")) return path;
  return path.mid(path.lastIndexOf(u'/') + 1);
}

QString EntryNameOf(const QString& Path) {
  const QString name = Path.mid(Path.lastIndexOf(u'/') + 1);
  const qsizetype dot = name.lastIndexOf(u'.');
  return dot < 0 ? name : name.left(dot);
}

QStringList FolderEntryNames(const QString& Folder) {
  QStringList names;
  if (Folder.isEmpty()) return names;
  // Without QDir::System broken links would be left out.
  QDirIterator it(Folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  while (it.hasNext()) names.append(it.nextFileInfo().fileName());
  return names;
}

QStringList ListFolderEntries(const QString& Folder) {
  QStringList names = FolderEntryNames(Folder);
  std::sort(names.begin(), names.end());
  for (QString& name : names) name.prepend(Folder);
  return names;
}
