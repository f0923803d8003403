#pragma once

#include <QString>

#include "chara/thumbnailscaleitem.h"
#include "persistence/rttipersistentinilist.h"

class TCharaList;
class TCharaPSDList;
class TCharaFaceList;
class TPSDElementList;
class TPSDImageAviUtl2;

// The name a character's files are kept under: its PSD file name without
// folder ("/" and "\" both cut, for paths from either platform) and without
// its last extension ("girl.v2.psd" gives "girl.v2"); empty for an empty name.
QString CharaBaseName(const QString& FileName);
// The PSD file name without folder, extension kept ("girl.v2.psd"): how a
// file is named to the user, and what the editor's base object cuts its
// extension from, so that the name cut once there is CharaBaseName.
QString CharaFileTitle(const QString& FileName);

// The character list file, "PSD/PSDList.Ini" in the data folder.
QString CharaListFileName();

// One character: a PSD file with its costumes, expressions and elements in
// files of the data folder named after the PSD's base name. Characters whose
// PSDs share a base name share those files.
class TCharaItem : public ThumbnailScaleItem {
  Q_OBJECT
 public:
  using ThumbnailScaleItem::ThumbnailScaleItem;

  // "Chara/", "Dress/", "Element/" and "Face/" in the data folder, then the
  // base name and ".Ini". The folders are made when missing.
  QString CharaFileName() const;
  QString DressFileName() const;
  QString ElementFileName() const;
  QString FaceFileName() const;

  // Empties the list, points it at the costume file and reads the file when
  // it exists (EEncodingError, with the list left empty and unwritable,
  // when the file cannot be decoded).
  void LoadCharaPSD(TCharaPSDList& CharaPSDs) const;
  // The same for the expression list and its file.
  void LoadCharaFace(TCharaFaceList& Faces) const;
  // The same for the element list and its file; when the file gives no
  // element, the elements derived from PsdImage (the loaded PSD of this
  // character) are copied in and the file is written. A file that cannot be
  // decoded raises its error and is not written over.
  void LoadCharaElements(TPSDElementList& Elements, TPSDImageAviUtl2& PsdImage) const;
  // Deletes the costume, expression, dress and element files, in that order,
  // unless a character of Remaining (this one not counted) has the same base
  // name, letter case ignored: those files are shared with it then. A missing
  // file is no error.
  void DeleteFileData(const TCharaList& Remaining) const;
};

// The characters of the character tool, a "[n]" list file.
class TCharaList : public TRTTIPersistentIniList<TCharaItem> {
 public:
  TCharaItem* GetPSDs(int Index) const { return Items(Index); }
  // Index of the last character whose FileName equals the text exactly, -1
  // when none.
  int IndexOfFileName(const QString& FileName) const;
};
