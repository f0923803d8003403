/*
 * Paints the passes of a piano-roll frame: lanes and beat lines, the keyboard, the notes, and the
 * marks of sounding keys. The classes at the end mainly pick the orientation, while shared
 * functions do the work for both layouts. Notes and beats are placed by their offset from the hit
 * line, the place of song time Sec, then clamped and converted to pixels. Culling runs the other
 * way, from visible pixels to logical offsets to a time window. That window is deliberately a
 * little too wide, so found entries are tested again before drawing.
 */
#include "music/musicpianorollrenderpasses.h"

#include <QPainter>
#include <cmath>
#include <limits>
#include <vector>

#include "music/musicpianoroll.h"
#include "music/pianorollmath.h"
#include "music/pianorollpaint.h"

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr int kBeatLineColor = 32896;        // olive
constexpr int kBlackKeyMarginColor = 65793;  // each channel 1

// The fallback when no limits can be worked out: nothing is culled.
std::pair<double, double> Everything() { return {-kInfinity, kInfinity}; }

// (T - Sec) * TimeScale rounded, as a logical offset.
qint64 TimeOffset(double T, const TMusicPianoRollPassContext& Context) {
  // With a positive scale later times give larger offsets: T = 2.5, Sec = 2 and a scale of 100
  // give 50. The 64-bit result lets callers add the hit line without overflow.
  return RoundLogical((T - Context.Sec) * Context.Config.TimeScale());
}

QPoint Pixel(const TMusicPianoRollPassContext& Context, qint64 X, qint64 Y) {
  return Context.Config.LogicalPointToPixelPoint(QPoint(ClampLogical(X), ClampLogical(Y)));
}

QRect PixelRect(const TMusicPianoRollPassContext& Context, qint64 X1, qint64 Y1, qint64 X2, qint64 Y2) {
  // QRect counts both corner points as inside, so corners at x = 10 and x = 20 make it 11 pixels
  // wide.
  return QRect(Pixel(Context, X1, Y1), Pixel(Context, X2, Y2));
}

// The hit line of the vertical layout (y) or of the horizontal one (x).
int HitLine(const TMusicPianoRollConfig& Config, bool Vertical) {
  // The vertical layout measures the margin up from the bottom of the view, the horizontal one
  // rightwards from its left edge. ViewBottom 240, margin 60 and offset 0 put the vertical line at
  // y = 180.
  return Vertical ? ClampLogical(qint64(Config.ViewBottom()) - Config.KeyBottomMargin() + Config.NoteOffset())
                  : ClampLogical(qint64(Config.ViewLeft()) + Config.KeyBottomMargin() + Config.NoteOffset());
}

// Notes whose drawn part can reach the picture: the part runs from the
// later of the start and the hit line to the end, so only offsets from 0 on
// count. Low..High are the offsets the picture shows.
std::vector<int> NotesOnScreen(const TMusicPianoRollPassContext& Context, double Low, double High) {
  std::vector<int> found;
  const auto [from, to] =
      PianoRollTimeWindow(Context.Sec, Context.Config.TimeScale(), std::max(Low, 0.0), High);
  Context.Data.FindNotes(from, to, found);
  return found;
}

void RenderLanes(const TMusicPianoRollPassContext& Context, bool Vertical) {
  const TMusicPianoRollConfig& config = Context.Config;
  const int h = HitLine(config, Vertical);
  for (int i = 0; i < Context.Keys.GetCount(); ++i) {
    const TMusicPianoRollKeyItem& key = Context.Keys.GetItem(i);
    const int color = key.IsBlackKey ? config.LaneBlackKeyColor() : config.LaneWhiteKeyColor();
    // Lanes take the key's full extent, not the narrowed note lane; black keys come later in the
    // list and so paint over the white lanes they overlap. In the vertical layout the added margin
    // closes the gap between white keys: 12..32 with margin 2 reaches 34, where the next one
    // starts.
    const QRect lane = Vertical ? PixelRect(Context, key.XLeft, -config.HalfHeight(),
                                            qint64(key.XRight) + config.WhiteKeyMargin(), h)
                                : PixelRect(Context, h, key.XLeft, config.HalfWidth(), key.XRight);
    FillPianoRollRect(Context.Painter, lane, color);
  }
}

// Beat lines across the view where the beat's offset lies between 0 and
// Reach: the stretch from the hit line to the far edge of the lanes.
void RenderBeatLines(const TMusicPianoRollPassContext& Context, bool Vertical) {
  const TMusicPianoRollConfig& config = Context.Config;
  const qint64 h = HitLine(config, Vertical);
  // The lanes' far edge is y = -HalfHeight or x = HalfWidth. With h = 180 and HalfHeight 240 the
  // vertical reach is 420; a negative reach means the hit line lies beyond that edge and there is
  // no stretch to draw on.
  const qint64 reach = Vertical ? h + config.HalfHeight() : qint64(config.HalfWidth()) - h;
  if (reach < 0) return;
  std::vector<int> found;
  const auto [from, to] = PianoRollTimeWindow(Context.Sec, config.TimeScale(), 0, double(reach));
  Context.Data.FindBeats(from, to, found);
  for (int index : found) {
    const qint64 offset = TimeOffset(Context.Data.Beats().GetNotes(index)->StartSec(), Context);
    // The time window has slack on both sides, so beats just outside the stretch are dropped here.
    if (offset < 0 || offset > reach) continue;
    if (Vertical) {
      const QPoint start = Pixel(Context, config.ViewLeft(), h - offset);
      const QPoint end = Pixel(Context, config.ViewRight(), h - offset);
      DrawPianoRollBeatLine(Context.Painter, true, start.y(), start.x(), end.x(), kBeatLineColor);
    } else {
      const QPoint start = Pixel(Context, h + offset, config.ViewTop());
      const QPoint end = Pixel(Context, h + offset, config.ViewBottom());
      DrawPianoRollBeatLine(Context.Painter, false, start.x(), start.y(), end.y(), kBeatLineColor);
    }
  }
}

void RenderPiano(const TMusicPianoRollPassContext& Context, bool BlackKeyMargin) {
  const TMusicPianoRollConfig& config = Context.Config;
  if (config.PianoWhiteKeyView()) {
    const TPianoRollPen pen{config.WhiteKeyPenColor(), config.WhiteKeyPenWidth()};
    for (int i = 0; i < Context.Keys.GetCount(); ++i) {
      const TMusicPianoRollKeyItem& key = Context.Keys.GetItem(i);
      if (key.IsBlackKey) continue;
      DrawPianoRollPolygon(Context.Painter, config.LogicalPolygonToPixelPolygon(key.KeyPolygon),
                           config.WhiteKeyFillColor(), &pen);
    }
  }
  // Black keys get their own loop after the white ones, so they lie on top and either kind can be
  // hidden alone.
  if (config.PianoBlackKeyView()) {
    const TPianoRollPen pen{config.BlackKeyPenColor(), config.BlackKeyPenWidth()};
    const qint64 padding = config.BlackKeyPadding();
    for (int i = 0; i < Context.Keys.GetCount(); ++i) {
      const TMusicPianoRollKeyItem& key = Context.Keys.GetItem(i);
      if (!key.IsBlackKey) continue;
      if (BlackKeyMargin) {
        // The outline's first point is the key's upper left corner, its
        // third the lower right one.
        const QPoint top = key.KeyPolygon[0];
        const QPoint bottom = key.KeyPolygon[2];
        // Painted before the key itself, so that it shows as a border on the left, right and
        // bottom but not the top: padding 2 widens a key 5..17 to 3..19.
        FillPianoRollRect(Context.Painter,
                          PixelRect(Context, key.XLeft - padding, top.y(), key.XRight + padding,
                                    qint64(bottom.y()) + padding),
                          kBlackKeyMarginColor);
      }
      DrawPianoRollPolygon(Context.Painter, config.LogicalPolygonToPixelPolygon(key.KeyPolygon),
                           config.BlackKeyFillColor(), &pen);
    }
  }
}

void RenderNotes(const TMusicPianoRollPassContext& Context, bool Vertical) {
  const TMusicPianoRollConfig& config = Context.Config;
  if (!config.NoteView()) return;
  const qint64 h = HitLine(config, Vertical);
  // Notes move along y in the vertical layout and along x in the horizontal one, so just that axis
  // is used for culling.
  const auto [visibleFirst, visibleLast] =
      PianoRollVisibleRange(config, !Vertical, Vertical ? Context.Bitmap.height() : Context.Bitmap.width());
  // Offsets shown: y = h - offset in the vertical layout, x = h + offset in the horizontal one.
  const double low = Vertical ? h - visibleLast : visibleFirst - h;
  const double high = Vertical ? h - visibleFirst : visibleLast - h;
  const TPianoRollPen pen{config.NotePenColor(), config.NotePenWidth()};
  for (int index : NotesOnScreen(Context, low, high)) {
    const TMusicPianoRollNoteItem* note = Context.Data.Notes().GetNotes(index);
    const int keyIndex = Context.Keys.IndexOfKey(note->Key());
    if (keyIndex < 0) continue;
    const qint64 endOffset = TimeOffset(note->DrawEndSec(), Context);
    // The note's end has already passed the hit line.
    if (endOffset < 0) continue;
    // A note that has begun is cut off at the hit line. From 1 s to 3 s, at Sec = 2 and scale 100,
    // it covers offsets 0 to 100 and shrinks as time goes on.
    const qint64 startOffset = note->StartSec() <= Context.Sec ? 0 : TimeOffset(note->StartSec(), Context);
    const TMusicPianoRollKeyItem& key = Context.Keys.GetItem(keyIndex);
    const int color =
        Context.Data.GetColor(TMusicPianoRollColorType::ctNote, note->TrackIndex(), note->Key());
    // The vertical layout uses the lane narrowed by the black keys, the horizontal one the key's
    // whole extent. The end comes first in the vertical case because it lies higher, at the
    // smaller y.
    const QRect area = Vertical
                           ? PixelRect(Context, key.NoteXLeft, h - endOffset, key.NoteXRight, h - startOffset)
                           : PixelRect(Context, h + startOffset, key.XLeft, h + endOffset, key.XRight);
    DrawPianoRollRect(Context.Painter, area, color, &pen);
  }
}

// Needs no orientation, because the key list already holds mark points and outlines laid out for
// the current style.
void RenderKeyStrike(const TMusicPianoRollPassContext& Context) {
  const TMusicPianoRollConfig& config = Context.Config;
  if (!config.StrikeMarkView() && !config.StrikeKeyView()) return;
  // The notes sounding at Sec whose key is laid out, with their key.
  std::vector<int> found;
  Context.Data.FindNotes(Context.Sec, Context.Sec, found);
  std::vector<std::pair<const TMusicPianoRollNoteItem*, int>> sounding;
  for (int index : found) {
    const TMusicPianoRollNoteItem* note = Context.Data.Notes().GetNotes(index);
    // The end is exclusive, so a note ending exactly at Sec is no longer marked; one without
    // note-off is left out as well.
    if (!note->SoundsAt(Context.Sec)) continue;
    const int keyIndex = Context.Keys.IndexOfKey(note->Key());
    if (keyIndex >= 0) sounding.emplace_back(note, keyIndex);
  }
  if (config.StrikeMarkView()) {
    const TPianoRollPen pen{config.StrikeMarkPenColor(), config.StrikeMarkPenWidth()};
    // A pen width of 0 or less means no outline, passed on as a null pen.
    const TPianoRollPen* outline = config.StrikeMarkPenWidth() > 0 ? &pen : nullptr;
    // The size is used directly in pixels, as a half-width or radius: 5 makes a square reach from
    // centre - 5 to centre + 5. The bound keeps extreme settings from producing huge shapes.
    const int size = int(
        qBound(qint64(-kPianoRollPixelLimit), qint64(config.StrikeMarkSize()), qint64(kPianoRollPixelLimit)));
    for (const auto& [note, keyIndex] : sounding) {
      const TMusicPianoRollKeyItem& key = Context.Keys.GetItem(keyIndex);
      const QPoint centre = config.LogicalPointToPixelPoint(key.StrikeMarkPoint);
      const int color =
          Context.Data.GetColor(TMusicPianoRollColorType::ctStrikeMark, note->TrackIndex(), note->Key());
      if (config.StrikeMarkStyle() == TMusicPianoRollStrikeMarkStyle::smRect)
        DrawPianoRollRect(
            Context.Painter,
            QRect(QPoint(centre.x() - size, centre.y() - size), QPoint(centre.x() + size, centre.y() + size)),
            color, outline);
      else
        DrawPianoRollCircle(Context.Painter, centre, size, color, outline);
    }
  }
  if (config.StrikeKeyView()) {
    const TPianoRollPen pen{config.StrikeKeyPenColor(), config.StrikeKeyPenWidth()};
    const TPianoRollPen* outline = config.StrikeKeyPenWidth() > 0 ? &pen : nullptr;
    for (const auto& [note, keyIndex] : sounding) {
      const TMusicPianoRollKeyItem& key = Context.Keys.GetItem(keyIndex);
      const int color =
          Context.Data.GetColor(TMusicPianoRollColorType::ctStrikeKey, note->TrackIndex(), note->Key());
      // The key is painted again over its normal look; a white key's outline leaves out the parts
      // under its black neighbours, so those stay visible.
      DrawPianoRollPolygon(Context.Painter, config.LogicalPolygonToPixelPolygon(key.KeyPolygon), color,
                           outline);
    }
  }
}

}  // namespace

// Solves offset = (T - Sec) * TimeScale for T, with two units of slack for rounding. Sec = 10,
// scale 100 and offsets 0..400 give 9.98..14.02.
std::pair<double, double> PianoRollTimeWindow(double Sec, double TimeScale, double Low, double High) {
  // A zero scale puts all times at the same offset, so no window can be derived.
  if (TimeScale == 0 || !std::isfinite(TimeScale)) return Everything();
  const double first = Sec + (Low - 2) / TimeScale;
  const double last = Sec + (High + 2) / TimeScale;
  if (std::isnan(first) || std::isnan(last)) return Everything();
  // A negative scale reverses the direction of time, so the ends are swapped to keep the smaller
  // one first.
  return TimeScale > 0 ? std::pair{first, last} : std::pair{last, first};
}

std::pair<double, double> PianoRollVisibleRange(const TMusicPianoRollConfig& Config, bool XAxis, int Size) {
  const double scale = Config.Scale();
  if (scale == 0 || !std::isfinite(scale)) return Everything();
  const double base = XAxis ? Config.BaseWidth() : Config.BaseHeight();
  const double view = XAxis ? Config.ViewLeft() : Config.ViewTop();
  // Half of what scaling takes from the base size, which keeps the picture centred. The lines
  // below solve pixel = (logical - view) * scale + shift for logical: base 480, scale 1, view -240
  // and Size 480 give -244..244.
  const double shift = (base - base * scale) * 0.5;
  // Four pixels beyond each side cover the rounding and the outlines that
  // stand out of a shape.
  const double first = (-4 - shift) / scale + view;
  const double last = (Size + 4 - shift) / scale + view;
  if (std::isnan(first) || std::isnan(last)) return Everything();
  return scale > 0 ? std::pair{first, last} : std::pair{last, first};
}

void TMusicPianoRollRenderVBeat::Render(const TMusicPianoRollPassContext& Context) const {
  // Lanes are filled areas, so they have to come before the beat lines or they would cover them.
  if (Context.Config.LaneView()) RenderLanes(Context, true);
  if (Context.Config.BeatView()) RenderBeatLines(Context, true);
}

void TMusicPianoRollRenderVPiano::Render(const TMusicPianoRollPassContext& Context) const {
  RenderPiano(Context, true);
}

void TMusicPianoRollRenderVNote::Render(const TMusicPianoRollPassContext& Context) const {
  RenderNotes(Context, true);
}

void TMusicPianoRollRenderVKeyStrike::Render(const TMusicPianoRollPassContext& Context) const {
  RenderKeyStrike(Context);
}

void TMusicPianoRollRenderHBeat::Render(const TMusicPianoRollPassContext& Context) const {
  if (Context.Config.LaneView()) RenderLanes(Context, false);
  if (Context.Config.BeatView()) RenderBeatLines(Context, false);
}

void TMusicPianoRollRenderHPiano::Render(const TMusicPianoRollPassContext& Context) const {
  // Unlike the vertical layout, this one draws no margin around the black keys.
  RenderPiano(Context, false);
}

void TMusicPianoRollRenderHNote::Render(const TMusicPianoRollPassContext& Context) const {
  RenderNotes(Context, false);
}

void TMusicPianoRollRenderHKeyStrike::Render(const TMusicPianoRollPassContext& Context) const {
  RenderKeyStrike(Context);
}
