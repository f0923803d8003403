#pragma once

#include "chara/thumbnailscaleitem.h"
#include "host/alias/listviewfaceparts.h"
#include "persistence/rttipersistentinilist.h"

// One expression of a character: its thumbnail entry and the part chosen
// for each element (Faces), stored as the parts' "[n]" list text (FaceStr)
// before the entry's own keys.
class TCharaFaceItem : public ThumbnailScaleItem {
  Q_OBJECT
  Q_PROPERTY(QString FaceStr READ FaceStr WRITE SetFaceStr)
 public:
  // Named "新しい表情".
  explicit TCharaFaceItem(QObject* Parent = nullptr);

  TListViewFaceParts& Faces() { return FFaces; }
  const TListViewFaceParts& Faces() const { return FFaces; }
  // The parts as "[n]" list text; writing it reloads them.
  QString FaceStr() const { return FFaces.SerializeToText(); }
  void SetFaceStr(const QString& Value) { FFaces.DeserializeFromText(Value); }

 private:
  TListViewFaceParts FFaces;
};

// The expressions of one character, a "[n]" list file.
class TCharaFaceList : public TRTTIPersistentIniList<TCharaFaceItem> {
 public:
  TCharaFaceItem* GetFaces(int Index) const { return Items(Index); }
};
