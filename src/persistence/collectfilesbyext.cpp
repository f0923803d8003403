/*
 * Gathers files by extension from a mix of file and folder paths. CollectFilesByExt lowers the
 * wanted extensions once, then hands folders to the recursive CollectFolder and files straight to
 * AddIfMatching, so matches land in the caller's list in the order met.
 */
#include "persistence/collectfilesbyext.h"

#include <QDir>
#include <QFileInfo>

namespace {

// ".psd" for "a.PSD", "" when the name has no dot.
QString ExtensionOf(const QString& Path) {
  const QString name = QFileInfo(Path).fileName();
  const qsizetype dot = name.lastIndexOf(u'.');
  // The last dot decides: "a.tar.GZ" gives ".gz", and "a." gives ".".
  return dot < 0 ? QString() : name.mid(dot).toLower();
}

void AddIfMatching(const QString& Path, const QStringList& Exts, QStringList& List) {
  const QString extension = ExtensionOf(Path);
  // The empty check keeps names without a dot out even when Exts holds an empty entry.
  if (!extension.isEmpty() && Exts.contains(extension)) List.append(Path);
}

void CollectFolder(const QString& Folder, const QStringList& Exts, QStringList& List) {
  const QDir dir(Folder);
  const QDir::Filters hidden = QDir::Hidden | QDir::System;
  for (const QFileInfo& file : dir.entryInfoList(QDir::Files | hidden, QDir::Name))
    AddIfMatching(file.filePath(), Exts, List);
  for (const QFileInfo& sub :
       dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks | hidden, QDir::Name))
    CollectFolder(sub.filePath(), Exts, List);
}

}  // namespace

void CollectFilesByExt(const QStringList& Paths, const QStringList& Exts, QStringList* List) {
  if (!List) return;
  QStringList lowered;
  for (const QString& extension : Exts) lowered.append(extension.toLower());
  for (const QString& path : Paths) {
    const QFileInfo info(path);
    if (info.isDir())
      CollectFolder(path, lowered, *List);
    else if (info.isFile())
      AddIfMatching(path, lowered, *List);
  }
}
