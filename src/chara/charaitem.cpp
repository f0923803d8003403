/*
 * Derives the paths of a character's four data files from its PSD name, and loads, fills and
 * deletes those files. Each path goes through CharaBaseName, so PSDs of the same name in different
 * folders meet in the same files. The loaders empty the list and set its file name before reading,
 * so that a later save goes to this character's file.
 */
#include "chara/charaitem.h"

#include <QFile>

#include "chara/charafaceitem.h"
#include "chara/charapsditem.h"
#include "chara/psd/psdimageaviutl2.h"
#include "persistence/appfolder.h"

QString CharaFileTitle(const QString& FileName) {
  // Without a separator both searches give -1, and mid(0) returns the whole name.
  const qsizetype slash = qMax(FileName.lastIndexOf(u'/'), FileName.lastIndexOf(u'\\'));
  return FileName.mid(slash + 1);
}

QString CharaBaseName(const QString& FileName) {
  QString name = CharaFileTitle(FileName);
  // A leading dot starts a name, not an extension.
  const qsizetype dot = name.lastIndexOf(u'.');
  // A name without a dot gives -1 and ".psd" gives 0; both stay whole.
  if (dot > 0) name.truncate(dot);
  return name;
}

QString CharaListFileName() { return GetAppSubFolder(QStringLiteral("PSD")) + QStringLiteral("PSDList.Ini"); }

namespace {

QString CharaFile(const QString& Folder, const QString& FileName) {
  return GetAppSubFolder(Folder) + CharaBaseName(FileName) + QStringLiteral(".Ini");
}

}  // namespace

QString TCharaItem::CharaFileName() const { return CharaFile(QStringLiteral("Chara"), FileName()); }
QString TCharaItem::DressFileName() const { return CharaFile(QStringLiteral("Dress"), FileName()); }
QString TCharaItem::ElementFileName() const { return CharaFile(QStringLiteral("Element"), FileName()); }
QString TCharaItem::FaceFileName() const { return CharaFile(QStringLiteral("Face"), FileName()); }

void TCharaItem::LoadCharaPSD(TCharaPSDList& CharaPSDs) const {
  CharaPSDs.Clear();
  CharaPSDs.SetFileName(CharaFileName());
  CharaPSDs.LoadFromFile();
}

void TCharaItem::LoadCharaFace(TCharaFaceList& Faces) const {
  Faces.Clear();
  Faces.SetFilename(FaceFileName());
  Faces.LoadFromFile();
}

void TCharaItem::LoadCharaElements(TPSDElementList& Elements, TPSDImageAviUtl2& PsdImage) const {
  Elements.Clear();
  Elements.SetFileName(ElementFileName());
  Elements.LoadFromFile();
  if (Elements.IsEnableData()) return;
  Elements.Assign(PsdImage.Elements());
  Elements.SaveToFile();
}

void TCharaItem::DeleteFileData(const TCharaList& Remaining) const {
  const QString base = CharaBaseName(FileName());
  // The test against this compares addresses, so a copy of this character in Remaining would count
  // as another one and keep the files.
  for (const TCharaItem* other : Remaining)
    if (other != this && CharaBaseName(other->FileName()).compare(base, Qt::CaseInsensitive) == 0) return;
  for (const QString& file : {CharaFileName(), FaceFileName(), DressFileName(), ElementFileName()})
    QFile::remove(file);
}

int TCharaList::IndexOfFileName(const QString& FileName) const {
  // Searching from the end makes the last of several equal names win; letter case and folder both
  // count.
  for (int i = Count() - 1; i >= 0; --i)
    if (Items(i)->FileName() == FileName) return i;
  return -1;
}
