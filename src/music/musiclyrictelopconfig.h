#pragma once

#include <QFont>
#include <QHash>
#include <QImage>
#include <QString>

#include "persistence/listboxrttiitem.h"

// Which of a style's two colours a picture is drawn in.
enum class TMusicLyricTelopConfigStyleBA { baBefore, baAfter };

// A caption style: font, the colours of text not yet sung and already sung,
// and the character heights of lyric and ruby text. Drawing needs a
// QGuiApplication (fonts). User-interface thread only.
class TMusicLyricTelopConfigStyle : public TListBoxRTTIItem {
  Q_OBJECT
  // The order of these lines is the key order of "LyricTelopData.Ini";
  // Caption and Hint follow them.
  Q_PROPERTY(QString FontName READ FontName WRITE SetFontName)
  Q_PROPERTY(int ColorBefore READ ColorBefore WRITE SetColorBefore)
  Q_PROPERTY(int ColorAfter READ ColorAfter WRITE SetColorAfter)
  Q_PROPERTY(int SizeLyric READ SizeLyric WRITE SetSizeLyric)
  Q_PROPERTY(int SizeRubi READ SizeRubi WRITE SetSizeRubi)
  RTTI_FIELD(QString, FontName, QString())  // empty keeps the face the font has
  RTTI_FIELD(int, ColorBefore, 0xFFFFFF)    // 0x00BBGGRR: white
  RTTI_FIELD(int, ColorAfter, 0xFFFF00)     // cyan
  RTTI_FIELD(int, SizeLyric, 96)            // character height in pixels
  RTTI_FIELD(int, SizeRubi, 48)

 public:
  explicit TMusicLyricTelopConfigStyle(QObject* Parent = nullptr);

  // Draws AText in the lyric font (face from FontName when it is not empty,
  // SizeLyric pixels high) into ABitmap, sized to exactly the text and
  // filled with LyricTextBackground first. A size of 0 or less, an empty
  // text or a missing picture draws nothing (the picture is left null when
  // there is nothing to draw); sizes above 2048 are drawn at 2048.
  void DrawLyricToBitmap(const QString& AText, TMusicLyricTelopConfigStyleBA Style, QImage* ABitmap);
  // The same for ruby: SizeRubi high, in the face the last lyric drawing of
  // this style left ("MS Gothic" before any).
  void DrawRubiToBitmap(const QString& AText, TMusicLyricTelopConfigStyleBA Style, QImage* ABitmap);

  // The font of the last picture this style drew.
  const QFont& Font() const { return FFont; }

 private:
  void DrawText(const QString& AText, int PixelSize, TMusicLyricTelopConfigStyleBA Style, QImage* ABitmap);

  QString FFace;  // as the last lyric drawing left it
  QFont FFont;
  // Pictures already drawn, by text, face, size and colour: a song repeats
  // its characters, and drawing text costs far more than sharing a picture.
  QHash<QString, QImage> FDrawn;
};

// A row setting: how long a line shows before its first group and after its
// last, and the distance between two rows.
class TMusicLyricTelopConfigRow : public TListBoxRTTIItem {
  Q_OBJECT
  // The order of these lines is the key order of "LyricTelopData.Ini";
  // Caption and Hint follow them.
  Q_PROPERTY(double StartOffset READ StartOffset WRITE SetStartOffset)
  Q_PROPERTY(double EndOffset READ EndOffset WRITE SetEndOffset)
  Q_PROPERTY(int RowHeight READ RowHeight WRITE SetRowHeight)
  RTTI_FIELD(double, StartOffset, 1.0)  // seconds shown before the first group starts
  RTTI_FIELD(double, EndOffset, 0.2)    // seconds shown after the last group ends
  RTTI_FIELD(int, RowHeight, 100)       // pixels between two rows

 public:
  using TListBoxRTTIItem::TListBoxRTTIItem;
};

class TMusicLyricTelopConfigStyleList : public TListBoxRTTIList<TMusicLyricTelopConfigStyle> {
 public:
  // The style at Index, or style 0 when Index is outside the list; an empty
  // list first gets one default style.
  TMusicLyricTelopConfigStyle* StyleOrFirst(int Index);
};

class TMusicLyricTelopConfigRowList : public TListBoxRTTIList<TMusicLyricTelopConfigRow> {
 public:
  // The row setting at Index, or setting 0 when Index is outside the list; an
  // empty list first gets one default setting.
  TMusicLyricTelopConfigRow* RowOrFirst(int Index);
};

// The background of every character picture: red, green and blue all 1, so
// the editor's filter can tell it from black text.
inline constexpr QRgb LyricTextBackground = 0xFF010101;

// Character heights are drawn within 1..2048 pixels; 0 or less draws nothing.
inline constexpr int LyricMaxFontPixels = 2048;
// A picture is never wider than this, whatever text a file holds.
inline constexpr int LyricMaxPictureWidth = 4096;
