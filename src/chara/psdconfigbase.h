#pragma once

#include <QString>

#include "host/aviutl2rttibind.h"

// Placement of a costume's character object in the editor. Its items of the
// editor's video-playback effect ("映像再生") are bound, so the character
// tool can read and write them on the focused object. The property order is
// the costume file's key order: add at the end only.
class TPSDConfigBase : public TAviUtl2RTTIBind {
  Q_OBJECT
  Q_PROPERTY(QString PSDFile READ PSDFile WRITE SetPSDFile)
  Q_PROPERTY(double X READ X WRITE SetX)
  Q_PROPERTY(double Y READ Y WRITE SetY)
  Q_PROPERTY(double Z READ Z WRITE SetZ)
  Q_PROPERTY(double Scale READ Scale WRITE SetScale)
  Q_PROPERTY(double Transparent READ Transparent WRITE SetTransparent)
  Q_PROPERTY(double RotateX READ RotateX WRITE SetRotateX)
  Q_PROPERTY(double RotateY READ RotateY WRITE SetRotateY)
  Q_PROPERTY(double RotateZ READ RotateZ WRITE SetRotateZ)
  Q_PROPERTY(QString BlendMode READ BlendMode WRITE SetBlendMode)
  Q_PROPERTY(double AspectRatio READ AspectRatio WRITE SetAspectRatio)
  Q_PROPERTY(double Volume READ Volume WRITE SetVolume)
  Q_PROPERTY(double CenterX READ CenterX WRITE SetCenterX)
  Q_PROPERTY(double CenterY READ CenterY WRITE SetCenterY)
  Q_PROPERTY(double CenterZ READ CenterZ WRITE SetCenterZ)
  Q_PROPERTY(int Inversion READ Inversion WRITE SetInversion)
  Q_PROPERTY(int EyeStyle READ EyeStyle WRITE SetEyeStyle)
  Q_PROPERTY(int LipStyle READ LipStyle WRITE SetLipStyle)
  Q_PROPERTY(int FaceStyle READ FaceStyle WRITE SetFaceStyle)
  Q_PROPERTY(int SongStyle READ SongStyle WRITE SetSongStyle)
  RTTI_FIELD(QString, PSDFile, QString())
  RTTI_FIELD(double, X, 0)
  RTTI_FIELD(double, Y, 0)
  RTTI_FIELD(double, Z, 0)
  // Zoom in percent.
  RTTI_FIELD(double, Scale, 100.0)
  RTTI_FIELD(double, Transparent, 0)
  RTTI_FIELD(double, RotateX, 0)
  RTTI_FIELD(double, RotateY, 0)
  RTTI_FIELD(double, RotateZ, 0)
  // The editor's blend mode by name.
  RTTI_FIELD(QString, BlendMode, QStringLiteral("通常"))
  RTTI_FIELD(double, AspectRatio, 0)
  // Volume of the video-file object; not bound.
  RTTI_FIELD(double, Volume, 100.0)
  RTTI_FIELD(double, CenterX, 0)
  RTTI_FIELD(double, CenterY, 0)
  RTTI_FIELD(double, CenterZ, 0)
  // Mirroring: 0 none, 1 left-right, 2 top-bottom, 3 both.
  RTTI_FIELD(int, Inversion, 0)
  // Which filters the character object gets: 1 on, 0 off.
  RTTI_FIELD(int, EyeStyle, 0)
  RTTI_FIELD(int, LipStyle, 0)
  RTTI_FIELD(int, FaceStyle, 0)
  RTTI_FIELD(int, SongStyle, 0)

 public:
  // Binds the thirteen placement items with the ranges the editor allows.
  explicit TPSDConfigBase(QObject* Parent = nullptr);
};

// The costume's layer visibility: the visibility string of the character's
// PSD, bound to the item "服装" of the editor-side costume script.
class TCharaPSDDressItem : public TAviUtl2RTTIBind {
  Q_OBJECT
  Q_PROPERTY(QString LayerStr READ LayerStr WRITE SetLayerStr)
  RTTI_FIELD(QString, LayerStr, QString())

 public:
  explicit TCharaPSDDressItem(QObject* Parent = nullptr);
};
