#pragma once

#include <QString>

#include "persistence/rttipersistent.h"

// An entry of the character tool's thumbnail lists: a PSD file, a display
// name and the square cut out of the canvas for its thumbnail.
class ThumbnailScaleItem : public TRTTIPersistentIni {
  Q_OBJECT
  Q_PROPERTY(QString FileName READ FileName WRITE SetFileName)
  Q_PROPERTY(QString Name READ Name WRITE SetName)
  Q_PROPERTY(int ThumbnailX READ ThumbnailX WRITE SetThumbnailX)
  Q_PROPERTY(int ThumbnailY READ ThumbnailY WRITE SetThumbnailY)
  Q_PROPERTY(int ThumbnailScale READ ThumbnailScale WRITE SetThumbnailScale)
  // The PSD file, full path. Stored under "FileName", which is this value
  // and never the object's own file (Filename).
  RTTI_FIELD(QString, FileName, QString())
  RTTI_FIELD(QString, Name, QString())
  // Left and top of the thumbnail square in canvas pixels.
  RTTI_FIELD(int, ThumbnailX, 0)
  RTTI_FIELD(int, ThumbnailY, 0)

 public:
  using TRTTIPersistentIni::TRTTIPersistentIni;

  // No canvas side can exceed this (the large document format's limit).
  static constexpr int MaxThumbnailScale = 300000;

  // Side of the thumbnail square; 0 or less means the whole picture. A side
  // larger than any canvas can be (a damaged file) is taken as 0, so it
  // never sizes a picture.
  int ThumbnailScale() const { return FThumbnailScale; }
  void SetThumbnailScale(int Value) { FThumbnailScale = Value > MaxThumbnailScale ? 0 : Value; }

 private:
  int FThumbnailScale = 0;
};
