#pragma once

#include <QPoint>
#include <QPolygon>
#include <QRect>
#include <vector>

#include "persistence/rttipersistent.h"

// The drawing settings of a piano roll and the mapping from its logical
// area to the bitmap. Colours are 0x00BBGGRR values; lengths are logical
// pixels unless a setting says otherwise. Logical coordinates have their
// origin at the centre of the base area, x to the right and y downward.
class TMusicPianoRollConfig : public TRTTIPersistentIni {
  Q_OBJECT

 public:
  // The enumerations below are stored by name: never rename an identifier,
  // and add new ones only at the end.
  enum class TMusicPianoRollStyle { prsVertical, prsHorizontal };
  Q_ENUM(TMusicPianoRollStyle)
  enum class TMusicPianoRollStrikeMarkStyle { smCircle, smRect };
  Q_ENUM(TMusicPianoRollStrikeMarkStyle)
  enum class TColorVariation {
    cvTrackDOS,
    cvTrackRainbow,
    cvTrackSoft,
    cvTrackDark,
    cvKeyDOS,
    cvKeyRainbow,
    cvKeyScaleC_Blue,
    cvKeyLowDarkHighLight,
    cvKeyWhiteBrightBlackDark,
    cvKeyTwelveTone,
    cvKeyOctaveBand,
    cvKeyPitchGradient
  };
  Q_ENUM(TColorVariation)
  enum class TColorGradientStyle { cgsLinear, cgsStep };
  Q_ENUM(TColorGradientStyle)

 private:
  // The order of these lines is the key order of the "[Config]" section.
  Q_PROPERTY(TMusicPianoRollStyle Style READ Style WRITE SetStyle)
  Q_PROPERTY(double Scale READ Scale WRITE SetScale)
  Q_PROPERTY(double TimeScale READ TimeScale WRITE SetTimeScale)
  Q_PROPERTY(int BaseWidth READ BaseWidth WRITE SetBaseWidth)
  Q_PROPERTY(int BaseHeight READ BaseHeight WRITE SetBaseHeight)
  Q_PROPERTY(int KeyShift READ KeyShift WRITE SetKeyShift)
  Q_PROPERTY(int KeyBottomMargin READ KeyBottomMargin WRITE SetKeyBottomMargin)
  Q_PROPERTY(int WhiteKeyWidth READ WhiteKeyWidth WRITE SetWhiteKeyWidth)
  Q_PROPERTY(int WhiteKeyHeight READ WhiteKeyHeight WRITE SetWhiteKeyHeight)
  Q_PROPERTY(int WhiteKeyMargin READ WhiteKeyMargin WRITE SetWhiteKeyMargin)
  Q_PROPERTY(int WhiteKeyFillColor READ WhiteKeyFillColor WRITE SetWhiteKeyFillColor)
  Q_PROPERTY(int WhiteKeyPenColor READ WhiteKeyPenColor WRITE SetWhiteKeyPenColor)
  Q_PROPERTY(int WhiteKeyPenWidth READ WhiteKeyPenWidth WRITE SetWhiteKeyPenWidth)
  Q_PROPERTY(int BlackKeyWidth READ BlackKeyWidth WRITE SetBlackKeyWidth)
  Q_PROPERTY(int BlackKeyHeight READ BlackKeyHeight WRITE SetBlackKeyHeight)
  Q_PROPERTY(int BlackKeyTopOffset READ BlackKeyTopOffset WRITE SetBlackKeyTopOffset)
  Q_PROPERTY(int BlackKeyPadding READ BlackKeyPadding WRITE SetBlackKeyPadding)
  Q_PROPERTY(int BlackKeyFillColor READ BlackKeyFillColor WRITE SetBlackKeyFillColor)
  Q_PROPERTY(int BlackKeyPenColor READ BlackKeyPenColor WRITE SetBlackKeyPenColor)
  Q_PROPERTY(int BlackKeyPenWidth READ BlackKeyPenWidth WRITE SetBlackKeyPenWidth)
  Q_PROPERTY(int LaneWhiteKeyColor READ LaneWhiteKeyColor WRITE SetLaneWhiteKeyColor)
  Q_PROPERTY(int LaneBlackKeyColor READ LaneBlackKeyColor WRITE SetLaneBlackKeyColor)
  Q_PROPERTY(int NoteOffset READ NoteOffset WRITE SetNoteOffset)
  Q_PROPERTY(bool NoteMultiColor READ NoteMultiColor WRITE SetNoteMultiColor)
  Q_PROPERTY(int NoteFillColor READ NoteFillColor WRITE SetNoteFillColor)
  Q_PROPERTY(int NotePenColor READ NotePenColor WRITE SetNotePenColor)
  Q_PROPERTY(int NotePenWidth READ NotePenWidth WRITE SetNotePenWidth)
  Q_PROPERTY(bool StrikeMarkView READ StrikeMarkView WRITE SetStrikeMarkView)
  Q_PROPERTY(TMusicPianoRollStrikeMarkStyle StrikeMarkStyle READ StrikeMarkStyle WRITE SetStrikeMarkStyle)
  Q_PROPERTY(int StrikeMarkSize READ StrikeMarkSize WRITE SetStrikeMarkSize)
  Q_PROPERTY(bool StrikeMarkMultiColor READ StrikeMarkMultiColor WRITE SetStrikeMarkMultiColor)
  Q_PROPERTY(int StrikeMarkFillColor READ StrikeMarkFillColor WRITE SetStrikeMarkFillColor)
  Q_PROPERTY(int StrikeMarkPenColor READ StrikeMarkPenColor WRITE SetStrikeMarkPenColor)
  Q_PROPERTY(int StrikeMarkPenWidth READ StrikeMarkPenWidth WRITE SetStrikeMarkPenWidth)
  Q_PROPERTY(int StrikeMarkOffsetY READ StrikeMarkOffsetY WRITE SetStrikeMarkOffsetY)
  Q_PROPERTY(bool StrikeKeyView READ StrikeKeyView WRITE SetStrikeKeyView)
  Q_PROPERTY(bool StrikeKeyMultiColor READ StrikeKeyMultiColor WRITE SetStrikeKeyMultiColor)
  Q_PROPERTY(int StrikeKeyFillColor READ StrikeKeyFillColor WRITE SetStrikeKeyFillColor)
  Q_PROPERTY(int StrikeKeyPenColor READ StrikeKeyPenColor WRITE SetStrikeKeyPenColor)
  Q_PROPERTY(int StrikeKeyPenWidth READ StrikeKeyPenWidth WRITE SetStrikeKeyPenWidth)
  Q_PROPERTY(bool PianoWhiteKeyView READ PianoWhiteKeyView WRITE SetPianoWhiteKeyView)
  Q_PROPERTY(bool PianoBlackKeyView READ PianoBlackKeyView WRITE SetPianoBlackKeyView)
  Q_PROPERTY(bool NoteView READ NoteView WRITE SetNoteView)
  Q_PROPERTY(bool LaneView READ LaneView WRITE SetLaneView)
  Q_PROPERTY(bool BeatView READ BeatView WRITE SetBeatView)
  Q_PROPERTY(TColorVariation ColorVariation READ ColorVariation WRITE SetColorVariation)
  Q_PROPERTY(TColorGradientStyle ColorGradientStyle READ ColorGradientStyle WRITE SetColorGradientStyle)
  RTTI_FIELD(TMusicPianoRollStyle, Style, TMusicPianoRollStyle::prsVertical)
  RTTI_FIELD(double, Scale, 1.0)        // display scale about the centre of the base area
  RTTI_FIELD(double, TimeScale, 200.0)  // logical pixels per second of song time
  RTTI_FIELD(int, BaseWidth, 1920)
  RTTI_FIELD(int, BaseHeight, 1080)
  RTTI_FIELD(int, KeyShift, 0)  // in white keys
  // Vertical: height of the keyboard's upper edge above the view's bottom;
  // horizontal: distance of the hit line from the view's left edge.
  RTTI_FIELD(int, KeyBottomMargin, 200)
  RTTI_FIELD(int, WhiteKeyWidth, 40)    // along the keyboard
  RTTI_FIELD(int, WhiteKeyHeight, 160)  // across the keyboard
  RTTI_FIELD(int, WhiteKeyMargin, 2)    // gap between white keys
  RTTI_FIELD(int, WhiteKeyFillColor, 16777215)
  RTTI_FIELD(int, WhiteKeyPenColor, 0)
  RTTI_FIELD(int, WhiteKeyPenWidth, 0)
  RTTI_FIELD(int, BlackKeyWidth, 24)
  RTTI_FIELD(int, BlackKeyHeight, 96)
  RTTI_FIELD(int, BlackKeyTopOffset, 0)
  RTTI_FIELD(int, BlackKeyPadding, 2)  // dark margin around black keys (vertical layout)
  RTTI_FIELD(int, BlackKeyFillColor, 0)
  RTTI_FIELD(int, BlackKeyPenColor, 0)
  RTTI_FIELD(int, BlackKeyPenWidth, 0)
  RTTI_FIELD(int, LaneWhiteKeyColor, 16119285)
  RTTI_FIELD(int, LaneBlackKeyColor, 14803425)
  RTTI_FIELD(int, NoteOffset, 0)  // further offset of the hit line
  RTTI_FIELD(bool, NoteMultiColor, false)
  RTTI_FIELD(int, NoteFillColor, 255)
  RTTI_FIELD(int, NotePenColor, 0)
  RTTI_FIELD(int, NotePenWidth, 0)
  RTTI_FIELD(bool, StrikeMarkView, false)
  RTTI_FIELD(TMusicPianoRollStrikeMarkStyle, StrikeMarkStyle, TMusicPianoRollStrikeMarkStyle::smCircle)
  RTTI_FIELD(int, StrikeMarkSize, 16)  // half the mark's extent, in bitmap pixels
  RTTI_FIELD(bool, StrikeMarkMultiColor, false)
  RTTI_FIELD(int, StrikeMarkFillColor, 255)
  RTTI_FIELD(int, StrikeMarkPenColor, 0)
  RTTI_FIELD(int, StrikeMarkPenWidth, 0)  // 0: no outline
  RTTI_FIELD(int, StrikeMarkOffsetY, 20)  // distance of the mark from the key's outer end
  RTTI_FIELD(bool, StrikeKeyView, false)
  RTTI_FIELD(bool, StrikeKeyMultiColor, false)
  RTTI_FIELD(int, StrikeKeyFillColor, 255)
  RTTI_FIELD(int, StrikeKeyPenColor, 0)
  RTTI_FIELD(int, StrikeKeyPenWidth, 0)  // 0: no outline
  RTTI_FIELD(bool, PianoWhiteKeyView, true)
  RTTI_FIELD(bool, PianoBlackKeyView, true)
  RTTI_FIELD(bool, NoteView, true)
  RTTI_FIELD(bool, LaneView, true)
  RTTI_FIELD(bool, BeatView, true)
  RTTI_FIELD(TColorVariation, ColorVariation, TColorVariation::cvTrackDOS)
  // Kept with the settings; nothing draws by it.
  RTTI_FIELD(TColorGradientStyle, ColorGradientStyle, TColorGradientStyle::cgsLinear)

 public:
  explicit TMusicPianoRollConfig(QObject* Parent = nullptr) : TRTTIPersistentIni(Parent) {}
  // Does nothing: the settings keep their values.
  void Clear() {}

  // The visible logical area: -HalfWidth..HalfWidth by -HalfHeight..HalfHeight,
  // halves truncated toward zero.
  int HalfWidth() const { return FBaseWidth / 2; }
  int HalfHeight() const { return FBaseHeight / 2; }
  int ViewLeft() const { return -HalfWidth(); }
  int ViewRight() const { return HalfWidth(); }
  int ViewTop() const { return -HalfHeight(); }
  int ViewBottom() const { return HalfHeight(); }

  // Logical to bitmap: round((X - ViewLeft) * Scale + (BaseWidth - BaseWidth * Scale) * 0.5),
  // halves to even, clamped to the bitmap coordinate limit; likewise for Y.
  int LogicalToPixelX(double X) const;
  int LogicalToPixelY(double Y) const;
  // round(Sec * TimeScale), halves to even, within the logical limit.
  int TimeToLogicalY(double Sec) const;
  QPoint LogicalPointToPixelPoint(QPoint Point) const;
  // Both corners mapped; the result runs from the first corner to the second.
  QRect LogicalRectToPixelRect(QPoint TopLeft, QPoint BottomRight) const;
  // Corners (X, Y) and (X + W, Y + H), mapped.
  QRect LogicalPixcelToRect(int X, int Y, int W, int H) const;
  QPolygon LogicalPolygonToPixelPolygon(const std::vector<QPoint>& Points) const;
};

using TMusicPianoRollStyle = TMusicPianoRollConfig::TMusicPianoRollStyle;
using TMusicPianoRollStrikeMarkStyle = TMusicPianoRollConfig::TMusicPianoRollStrikeMarkStyle;
using TColorVariation = TMusicPianoRollConfig::TColorVariation;
using TColorGradientStyle = TMusicPianoRollConfig::TColorGradientStyle;
