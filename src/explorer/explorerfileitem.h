#pragma once

#include <QStringList>

#include "persistence/rttipersistent.h"

// One entry of a folder's entry list: a file or sub-folder of the folder and
// the settings the user gave it. The four kinds share one list file per
// folder, so an entry keeps the lines of keys its class does not have and
// writes them back after its own: showing a folder as another kind never
// loses the settings of the kind it was shown as before.
class TExplorerFileItem : public TRTTIPersistentIni {
  Q_OBJECT
  Q_PROPERTY(QString FileName READ FileName WRITE SetFileName)
  Q_PROPERTY(QString Name READ Name WRITE SetName)
  RTTI_FIELD(QString, FileName, QString())
  RTTI_FIELD(QString, Name, QString())

 public:
  using TRTTIPersistentIni::TRTTIPersistentIni;

  // The kept lines of other kinds' keys, as read (still escaped), in the
  // order of their first appearance; a key read twice keeps its last line.
  QStringList ForeignLines() const { return FForeignLines; }

  // Copies the stored properties and, from another entry, its kept lines.
  void Assign(const TRTTIPersistent* Source) override;
  // The class's own lines, then the kept ones.
  void SerializeToStrings(const QObject& Instance, QStringList& Dest) const override;
  // Reads the class's own keys; keeps every other "key=value" line. Lines
  // without "=" or with an empty key are dropped.
  void DeserializeFromStrings(QObject& Instance, const QStringList& Src) const override;

 private:
  QStringList FForeignLines;
};

// An entry of the plain list: no settings of its own.
class TExplorerFileNormalItem : public TExplorerFileItem {
  Q_OBJECT
 public:
  using TExplorerFileItem::TExplorerFileItem;
};

// An entry of the sound list. The key order is the file format.
class TExplorerFileSoundItem : public TExplorerFileItem {
  Q_OBJECT
  Q_PROPERTY(double Volume READ Volume WRITE SetVolume)
  Q_PROPERTY(double Pan READ Pan WRITE SetPan)
  Q_PROPERTY(double PlaySpeed READ PlaySpeed WRITE SetPlaySpeed)
  Q_PROPERTY(int PlayLoop READ PlayLoop WRITE SetPlayLoop)
  Q_PROPERTY(int Track READ Track WRITE SetTrack)
  Q_PROPERTY(int FadeMode READ FadeMode WRITE SetFadeMode)
  Q_PROPERTY(double FadeIn READ FadeIn WRITE SetFadeIn)
  Q_PROPERTY(double FadeOut READ FadeOut WRITE SetFadeOut)
  RTTI_FIELD(double, Volume, 100.0)
  RTTI_FIELD(double, Pan, 0)
  RTTI_FIELD(double, PlaySpeed, 100.0)
  RTTI_FIELD(int, PlayLoop, 0)
  RTTI_FIELD(int, Track, 0)
  // 0 none, 1 fade in, 2 fade out, 3 both.
  RTTI_FIELD(int, FadeMode, 0)
  RTTI_FIELD(double, FadeIn, 2.0)
  RTTI_FIELD(double, FadeOut, 2.0)

 public:
  using TExplorerFileItem::TExplorerFileItem;
};

// An entry of the alias list: the same keys and defaults as a sound entry.
// It adds no property, so its lines stay in the sound entry's order.
class TExplorerFileAliasItem : public TExplorerFileSoundItem {
  Q_OBJECT
 public:
  using TExplorerFileSoundItem::TExplorerFileSoundItem;
};

// An entry of the picture list (the class name is spelled so in the files
// of the tool's other parts). The key order is the file format.
class TExplorerFilePicturelItem : public TExplorerFileItem {
  Q_OBJECT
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
  Q_PROPERTY(int Group READ Group WRITE SetGroup)
  Q_PROPERTY(double CenterX READ CenterX WRITE SetCenterX)
  Q_PROPERTY(double CenterY READ CenterY WRITE SetCenterY)
  Q_PROPERTY(double CenterZ READ CenterZ WRITE SetCenterZ)
  RTTI_FIELD(double, X, 0)
  RTTI_FIELD(double, Y, 0)
  RTTI_FIELD(double, Z, 0)
  RTTI_FIELD(double, Scale, 100.0)
  RTTI_FIELD(double, Transparent, 0)
  RTTI_FIELD(double, RotateX, 0)
  RTTI_FIELD(double, RotateY, 0)
  RTTI_FIELD(double, RotateZ, 0)
  RTTI_FIELD(QString, BlendMode, QStringLiteral("通常"))
  RTTI_FIELD(double, AspectRatio, 0)
  RTTI_FIELD(int, Group, 1)
  RTTI_FIELD(double, CenterX, 0)
  RTTI_FIELD(double, CenterY, 0)
  RTTI_FIELD(double, CenterZ, 0)

 public:
  using TExplorerFileItem::TExplorerFileItem;
};
