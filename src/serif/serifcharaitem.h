#pragma once

#include <QString>

#include "persistence/rttipersistentinilist.h"

// One speaker of a project's cast, with the editor layers and the audio
// settings its lines are sent with. The order of the properties is the
// file format of "Charas.ini": add new ones at the end, never rename one.
class TSerifCharaItem : public TRTTIPersistentIni {
  Q_OBJECT
  // Lines are matched to the cast by Name (IsMatch).
  Q_PROPERTY(QString Name READ Name WRITE SetName)
  // Equal to Name when the entry is made; shown and edited, never matched.
  Q_PROPERTY(QString Keyword READ Keyword WRITE SetKeyword)
  // Emotion word of the first imported line of this speaker.
  Q_PROPERTY(QString Emotion READ Emotion WRITE SetEmotion)
  // Editor layers, counted from 0, of the serif-input and audio objects.
  Q_PROPERTY(int LayerSerif READ LayerSerif WRITE SetLayerSerif)
  Q_PROPERTY(int LayerWave READ LayerWave WRITE SetLayerWave)
  // Colours 0x00BBGGRR: text (stored only) and background of the speaker's
  // lines on the tool's lists.
  Q_PROPERTY(int ColorFont READ ColorFont WRITE SetColorFont)
  Q_PROPERTY(int ColorBack READ ColorBack WRITE SetColorBack)
  Q_PROPERTY(double Volume READ Volume WRITE SetVolume)
  Q_PROPERTY(double Pan READ Pan WRITE SetPan)
  RTTI_FIELD(QString, Name, QString())
  RTTI_FIELD(QString, Keyword, QString())
  RTTI_FIELD(QString, Emotion, QString())
  RTTI_FIELD(int, LayerSerif, 0)
  RTTI_FIELD(int, LayerWave, 1)
  RTTI_FIELD(int, ColorFont, 0)
  RTTI_FIELD(int, ColorBack, 0)
  RTTI_FIELD(double, Volume, 100.0)
  RTTI_FIELD(double, Pan, 0.0)

 public:
  using TRTTIPersistentIni::TRTTIPersistentIni;

  // True when S names this speaker: equal to Name once blanks and
  // ideographic blanks are removed from both, A-Z compared without case.
  bool IsMatch(const QString& S) const;
};

// A project's cast. User-interface thread only.
class TSerifCharaList : public TRTTIPersistentIniList<TSerifCharaItem> {
 public:
  // Appends an entry whose Name and Keyword are Name, the rest at defaults.
  TSerifCharaItem* AddChara(const QString& Name);
  // EListError when Index is out of range.
  TSerifCharaItem* GetCharas(int Index) const { return Items(Index); }
  // Index of the first entry that IsMatch(Keyword), -1 when none.
  int indexOfKeyword(const QString& Keyword) const;
};
