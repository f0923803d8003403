/*
 * Draws both strips by turning seconds into x through the shared layout and keys or bands into y,
 * in painter's order: black ground, beat lines, then the content over them. Each strip is filled
 * before its pointers are checked, so missing data leaves a black picture and not the previous
 * one. Shapes wholly left or right of the picture are skipped. BeatLines, Span and Cell serve as
 * the common pieces, and both strips take their row height from KeyHeight, which keeps them in
 * step when the zoom changes.
 */
#include "music/musiclyricteloppreviewpaint.h"

#include <QImage>
#include <QPainter>
#include <algorithm>

#include "music/lyricfont.h"
#include "music/musiclyrictelop.h"
#include "music/musiclyricteloplayout.h"
#include "music/musiclyricteloptrackcolor.h"
#include "music/songdata.h"
#include "persistence/colorbgr.h"

namespace {

// Values are in 0x00BBGGRR order, so red is the low byte; they must pass through ColorFromBGR
// before Qt sees them.
constexpr int kSilver = 0xC0C0C0, kGrey = 0x808080, kGreen = 0x008000, kRed = 0x0000FF, kLime = 0x00FF00;
constexpr int kBlack = 0x000000, kWhite = 0xFFFFFF;

// The height is held at 1 or more because Qt refuses a pixel size of zero or less, and halving or
// scaling a small key height could reach that.
QFont StripFont(const QString& Face, int PixelHeight) {
  QFont font = LyricFont(Face);
  font.setPixelSize(std::max(PixelHeight, 1));
  return font;
}

// A rectangle from x Left to Right over Top..Bottom is drawn only when part
// of it lies within 0..Width.
bool Outside(int Left, int Right, int Width) { return Right < 0 || Left > Width; }

// Right and Bottom are exclusive while QRect's corner points are inclusive, hence the - 1:
// Span(10, 30, 0, 20) covers x 10..29 and y 0..19. Reversed times are swapped into order.
QRect Span(int Left, int Right, int Top, int Bottom) {
  return QRect(QPoint(std::min(Left, Right), Top), QPoint(std::max(Left, Right) - 1, Bottom - 1));
}

void BeatLines(QPainter& Painter, const TSongData& Song, const TMusicLyricTelopLayout& Layout, int Width,
               int Height, bool Labels) {
  Painter.setPen(ColorFromBGR(kSilver));
  // Two thirds of a key, in whole pixels: a key height of 32 gives 21.
  const int labelHeight = 2 * Layout.KeyHeight() / 3;
  if (Labels) Painter.setFont(StripFont(QString(), labelHeight));
  const TSongTempoList& beats = Song.Beats();
  for (int i = 0; i < beats.Count(); ++i) {
    const TSongTempoItem* beat = beats.GetTempos(i);
    const int x = Layout.SecToPixel(beat->Sec());
    if (x < 0 || x > Width) continue;
    // Set again for each beat because drawing a label leaves the pen black.
    Painter.setPen(ColorFromBGR(kSilver));
    Painter.drawLine(x, 0, x, Height);
    if (!Labels) continue;
    const QString text = QString::number(beat->Index());
    const QRect box = Painter.fontMetrics().boundingRect(text).translated(x, 0);
    const QRect cell(x, 0, box.width() + 1, Painter.fontMetrics().height());
    // The white cell hides the top of the beat line just drawn, so the number stays readable.
    Painter.fillRect(cell, Qt::white);
    Painter.setPen(Qt::black);
    Painter.drawText(cell, Qt::AlignLeft | Qt::AlignTop, text);
  }
}

// A filled rectangle with an outline and Text left-aligned, vertically centred.
void Cell(QPainter& Painter, const QRect& Rect, int Fill, int Border, int TextColor, const QString& Text) {
  Painter.setPen(ColorFromBGR(Border));
  Painter.setBrush(ColorFromBGR(Fill));
  // A one-pixel outline falls one pixel beyond the rectangle's width and height, so shrinking by 1
  // keeps it inside Rect and off the neighbouring cell.
  Painter.drawRect(Rect.adjusted(0, 0, -1, -1));
  if (Text.isEmpty()) return;
  Painter.setPen(ColorFromBGR(TextColor));
  Painter.drawText(Rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, Text);
}

}  // namespace

void PaintLyricTelopPianoRollStrip(QImage& Buffer, const TSongData* Song,
                                   const TMusicLyricTelopLayout* Layout, int TrackIndex,
                                   const QString& FontFace) {
  Buffer.fill(Qt::black);
  if (!Song || !Layout) return;
  QPainter painter(&Buffer);
  const int width = Buffer.width(), height = Buffer.height();
  const int keyHeight = Layout->KeyHeight();
  BeatLines(painter, *Song, *Layout, width, height, true);

  painter.setPen(ColorFromBGR(kSilver));
  for (int key = 0; key <= 120; key += 12) {
    // A key's top edge is at 127 - key rows, its bottom one row lower: key 60 with KeyPosition 50
    // and height 32 gives (128 - 60 - 50) * 32 = 576.
    const int y = (128 - key - Layout->KeyPosition()) * keyHeight;  // the bottom edge of each C
    if (y >= 0 && y < height) painter.drawLine(0, y, width, y);
  }

  // The index only decides whether notes are drawn at all; the loop below takes the notes of the
  // whole song, not those of this track.
  if (TrackIndex < 0 || TrackIndex >= Song->Tracks().Count()) return;
  const QFont nameFont = StripFont(FontFace, keyHeight / 2);
  painter.setFont(nameFont);
  // Centres the half-height name in the key, then lifts it 4 pixels: for 32 that is (32 - 16) / 2
  // - 4 = 4.
  const int textTop = (keyHeight - keyHeight / 2) / 2 - 4;
  const TSongNoteList& notes = Song->Notes();
  for (int i = 0; i < notes.Count(); ++i) {
    const TSongNoteItem* note = notes.GetNotes(i);
    const int left = Layout->SecToPixel(note->StartSec()), right = Layout->SecToPixel(note->EndSec());
    const int top = (127 - note->Key() - Layout->KeyPosition()) * keyHeight;
    if (Outside(left, right, width) || top >= height || top + keyHeight <= 0) continue;
    const int color = LyricTelopTrackColor(note->TrackIndex());
    painter.fillRect(Span(left, right, top, top + keyHeight), ColorFromBGR(color));
    const QString name = LyricTelopNoteName(note->Key());
    if (name.isEmpty()) continue;
    painter.setPen(ColorFromBGR(LyricTelopTextColor(color)));
    // Drawing at a point places the baseline there, so the ascent is added to turn the wanted top
    // into a baseline.
    painter.drawText(QPoint(left + 4, top + textTop + painter.fontMetrics().ascent()), name);
  }
}

void PaintLyricTelopLyricStrip(QImage& Buffer, const TMusicLyricTelopLayout* Layout, const TSongData* Song,
                               const TMusicLyricTelop* LyricTelop, const TMusicLyricTelopGroupListEx* Syncs,
                               const TMusicLyricTelopGroupItem* SelectGroup, const QString& FontFace) {
  Buffer.fill(Qt::black);
  if (!Layout) return;
  QPainter painter(&Buffer);
  const int width = Buffer.width(), height = Buffer.height();
  // Three bands of height a stack downwards: ruby from 0, characters from a, SyncScale from 2 * a.
  // With a = 32 they start at 0, 32 and 64.
  const int a = std::max(Layout->KeyHeight(), 6);
  if (Song) BeatLines(painter, *Song, *Layout, width, height, false);

  if (LyricTelop) {
    const TMusicLyricTelopConfigRowList& rows = LyricTelop->Rows();
    const TMusicLyricTelopList& lines = LyricTelop->Lines();
    for (int i = 0; i < lines.Count(); ++i) {
      const TMusicLyricTelopItem* line = lines.GetLines(i);
      if (line->FollowsNoTrack()) continue;
      // The line's own row setting when it was laid out, else the document's.
      const TMusicLyricTelopConfigRow* row = line->GetRowStyle();
      // The stored row number is checked against the list, and a line left without a row setting
      // is not drawn.
      if (!row && line->RowIndex() >= 0 && line->RowIndex() < rows.Count())
        row = rows.Items(line->RowIndex());
      if (!row) continue;
      // The offsets widen the bar on both sides: a line from 10.0 to 14.0 with offsets 0.5 and 1.0
      // spans 9.5 to 15.0.
      const int left = Layout->SecToPixel(line->StartSec() - row->StartOffset());
      const int right = Layout->SecToPixel(line->EndSec() + row->EndOffset());
      if (Outside(left, right, width)) continue;
      Cell(painter, Span(left, right, a, 2 * a), kGreen, kGrey, kBlack, QString());
    }
  }
  if (!Syncs) return;

  painter.setFont(StripFont(FontFace, a));
  for (const TMusicLyricTelopGroupItem* group : *Syncs) {
    // Compared by address, so a null SelectGroup selects nothing.
    const bool selected = group == SelectGroup;
    const int fill = selected ? kRed : kLime, text = selected ? kWhite : kBlack;
    const int left = Layout->SecToPixel(group->StartSec()), right = Layout->SecToPixel(group->EndSec());
    if (!Outside(left, right, width)) {
      // Laid down first as the ground, so stretches of the group that no character covers still
      // show its colour.
      Cell(painter, Span(left, right, a, 2 * a), fill, kGrey, text, QString());
      for (int i = 0; i < group->Lyrics().Count(); ++i) {
        const TMusicLyricTelopWordItem* word = group->Lyrics().Items(i);
        const int l = Layout->SecToPixel(word->StartSec()), r = Layout->SecToPixel(word->EndSec());
        if (!Outside(l, r, width)) Cell(painter, Span(l, r, a, 2 * a), fill, kGrey, text, word->Text());
      }
      Cell(painter, Span(left, right, 2 * a, 3 * a), selected ? kRed : kBlack, kGrey, kWhite,
           QString::number(group->SyncScale()));
    }
    // Kept outside the group's visibility test because ruby characters carry their own times and
    // are tested one by one.
    for (int i = 0; i < group->Rubis().Count(); ++i) {
      const TMusicLyricTelopWordItem* ruby = group->Rubis().Items(i);
      const int l = Layout->SecToPixel(ruby->StartSec()), r = Layout->SecToPixel(ruby->EndSec());
      if (!Outside(l, r, width))
        Cell(painter, Span(l, r, 0, a), selected ? kRed : kBlack, kGrey, kWhite, ruby->Text());
    }
  }
  Q_UNUSED(height);
}
