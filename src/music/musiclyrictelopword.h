#pragma once

#include <QImage>
#include <QString>

#include "persistence/rttisectionpersistentlist.h"

class TMusicLyricTelopConfigStyleList;

// One lyric character, ruby character or sync slot of a caption line. After
// the line analysis Text is one code point (two UTF-16 units outside the
// basic plane), so no word ever holds half a surrogate pair.
class TMusicLyricTelopWordItem : public TRTTIPersistentIni {
  Q_OBJECT
  // The order of these lines is the key order of "LyricTelopData.Ini".
  Q_PROPERTY(QString Text READ Text WRITE SetText)
  Q_PROPERTY(double StartSec READ StartSec WRITE SetStartSec)
  Q_PROPERTY(double EndSec READ EndSec WRITE SetEndSec)
  Q_PROPERTY(int LineIndex READ LineIndex WRITE SetLineIndex)
  Q_PROPERTY(int GroupIndex READ GroupIndex WRITE SetGroupIndex)
  Q_PROPERTY(int WordIndex READ WordIndex WRITE SetWordIndex)
  Q_PROPERTY(int IndexInGroup READ IndexInGroup WRITE SetIndexInGroup)
  Q_PROPERTY(bool IsRubi READ IsRubi WRITE SetIsRubi)
  Q_PROPERTY(int X READ X WRITE SetX)
  Q_PROPERTY(int Y READ Y WRITE SetY)
  Q_PROPERTY(int Width READ Width WRITE SetWidth)
  Q_PROPERTY(int Height READ Height WRITE SetHeight)
  Q_PROPERTY(int StyleIndex READ StyleIndex WRITE SetStyleIndex)
  RTTI_FIELD(QString, Text, QString())
  RTTI_FIELD(double, StartSec, 0)
  RTTI_FIELD(double, EndSec, 0)
  RTTI_FIELD(int, LineIndex, 0)  // stored for the editor's filter; never set here
  RTTI_FIELD(int, GroupIndex, 0)
  RTTI_FIELD(int, WordIndex, 0)  // stored for the editor's filter; never set here
  RTTI_FIELD(int, IndexInGroup, 0)
  RTTI_FIELD(bool, IsRubi, false)
  RTTI_FIELD(int, X, 0)  // top-left of the picture in the caption area
  RTTI_FIELD(int, Y, 0)
  RTTI_FIELD(int, Width, 0)
  RTTI_FIELD(int, Height, 0)
  RTTI_FIELD(int, StyleIndex, 0)  // past the end of the style list means style 0

 public:
  explicit TMusicLyricTelopWordItem(QObject* Parent = nullptr) : TRTTIPersistentIni(Parent) {}

  // EndSec - StartSec; setting it moves EndSec.
  double Len() const { return FEndSec - FStartSec; }
  void SetLen(double Value) { FEndSec = FStartSec + Value; }

  // The character drawn in its style's before and after colours; null until
  // the word is laid out, and for an empty text. Pictures share their pixels
  // (QImage), so a copy costs nothing.
  const QImage& BitmapBefore() const { return FBitmapBefore; }
  const QImage& BitmapAfter() const { return FBitmapAfter; }
  void SetBitmaps(const QImage& Before, const QImage& After);
  // The style list the word was last laid out with (not owned).
  TMusicLyricTelopConfigStyleList* Styles() const { return FStyles; }

  // Makes both pictures with the style at StyleIndex (style 0 when outside
  // the list; an empty list gets a default style) and sets Width and Height
  // to the larger of the two. Nothing for an empty Text.
  void LayoutAndRender(TMusicLyricTelopConfigStyleList& Styles);

 private:
  QImage FBitmapBefore;
  QImage FBitmapAfter;
  TMusicLyricTelopConfigStyleList* FStyles = nullptr;
};

// The characters of a group, its ruby characters, its note intervals, or a
// line's sync slots; stored as numbered sections "<0>", "<1>", ….
class TMusicLyricTelopWordList : public TRTTISectionPersistentList<TMusicLyricTelopWordItem> {
 public:
  TMusicLyricTelopWordItem* GetWords(int Index) const { return Items(Index); }
  // Appends "<i>" and the word's keys for every word.
  void SaveToSections(QStringList& Dest) const;
  // Replaces the words by one per numbered section "<0>", "<1>", …, in the
  // order of the numbers and past gaps.
  void LoadFromSections(const QStringList& Src);
  // The texts of the words joined.
  QString JoinedText() const;
};
