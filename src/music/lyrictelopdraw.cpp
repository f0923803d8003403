#include "music/lyrictelopdraw.h"

#include <QHash>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "music/musiclyrictelop.h"

namespace {

bool IsOpaque32(QImage::Format Format) {
  return Format == QImage::Format_RGB32 || Format == QImage::Format_ARGB32;
}

// Whether the line is drawn at Sec: its row setting's window, end excluded.
bool InDrawWindow(const TMusicLyricTelopItem& Line, double Sec, TMusicLyricTelopConfigRowList& Rows) {
  const TMusicLyricTelopConfigRow* row = Rows.RowOrFirst(Line.RowIndex());
  return Line.StartSec() - row->StartOffset() <= Sec && Sec < Line.EndSec() + row->EndOffset();
}

void DrawWhole(QImage& Target, const TMusicLyricTelopWordItem& Word) {
  const QImage& picture = Word.BitmapBefore();
  if (!picture.isNull()) CopyPictureColumns(Target, Word.X(), Word.Y(), picture, 0, picture.width());
}

// The wipe over one word list of a group; Lyric says whether a word without
// pictures silences the whole list (lyric) or is only passed over (ruby).
void WipeWords(QImage& Target, const TMusicLyricTelopWordList& Words, bool Lyric, double Progress) {
  qint64 left = 0, right = 0;
  bool any = false;
  for (const TMusicLyricTelopWordItem* word : Words) {
    if (word->BitmapBefore().isNull()) {
      if (Lyric) return;
      continue;
    }
    const qint64 x = word->X();
    left = any ? std::min(left, x) : x;
    right = any ? std::max(right, x + word->BitmapBefore().width()) : x + word->BitmapBefore().width();
    any = true;
  }
  if (!any || right - left <= 0) return;
  const qint64 wipe = qint64(std::trunc(double(right - left) * Progress));
  for (const TMusicLyricTelopWordItem* word : Words) {
    const QImage& before = word->BitmapBefore();
    const QImage& after = word->BitmapAfter();
    if (before.isNull() || after.isNull()) {
      if (Lyric) return;
      continue;
    }
    const qint64 sung = wipe + left - word->X();  // columns of this word already sung
    if (sung > 0)
      CopyPictureColumns(Target, word->X(), word->Y(), after, 0, std::min<qint64>(sung, after.width()));
    if (sung < before.width())
      CopyPictureColumns(Target, word->X(), word->Y(), before, std::max<qint64>(sung, 0), before.width());
  }
}

// Whether Line takes the place of Other at Sec: once either has begun, the
// one that began last (it is being sung); before that, the one due first.
bool TakesPlace(const TMusicLyricTelopItem& Line, const TMusicLyricTelopItem& Other, double Sec) {
  const bool begun = Line.StartSec() <= Sec;
  if (begun != (Other.StartSec() <= Sec)) return begun;
  return begun ? Line.StartSec() >= Other.StartSec() : Line.StartSec() < Other.StartSec();
}

}  // namespace

double LyricWipeProgress(double StartSec, double EndSec, double Sec) {
  if (StartSec >= Sec) return 0;
  if (EndSec <= Sec || EndSec - StartSec <= 0) return 1;
  return std::clamp((Sec - StartSec) / (EndSec - StartSec), 0.0, 1.0);
}

void CopyPictureColumns(QImage& Target, qint64 X, qint64 Y, const QImage& Source, qint64 FromColumn,
                        qint64 ToColumn) {
  if (Target.isNull() || Source.isNull()) return;
  // The source columns, then the part of them that lands inside the target.
  qint64 from = std::max<qint64>(FromColumn, 0);
  qint64 to = std::min<qint64>(ToColumn, Source.width());
  from = std::max(from, -X);
  to = std::min(to, Target.width() - X);
  const qint64 top = std::max<qint64>(0, -Y);
  const qint64 bottom = std::min<qint64>(Source.height(), Target.height() - Y);
  if (from >= to || top >= bottom) return;
  const int width = int(to - from);
  const int targetX = int(X + from);
  if (Source.format() == Target.format() && Source.depth() % 8 == 0) {
    const int bytes = Source.depth() / 8;
    for (qint64 row = top; row < bottom; ++row)
      std::memcpy(Target.scanLine(int(Y + row)) + qsizetype(targetX) * bytes,
                  Source.constScanLine(int(row)) + from * bytes, size_t(width) * size_t(bytes));
    return;
  }
  if (IsOpaque32(Source.format()) && Target.format() == QImage::Format_RGB888) {
    for (qint64 row = top; row < bottom; ++row) {
      const QRgb* source = reinterpret_cast<const QRgb*>(Source.constScanLine(int(row))) + from;
      uchar* target = Target.scanLine(int(Y + row)) + qsizetype(targetX) * 3;
      for (int i = 0; i < width; ++i) {
        const QRgb pixel = source[i];
        target[0] = uchar(qRed(pixel));
        target[1] = uchar(qGreen(pixel));
        target[2] = uchar(qBlue(pixel));
        target += 3;
      }
    }
    return;
  }
  QPainter painter(&Target);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.drawImage(QPoint(targetX, int(Y + top)), Source,
                    QRect(int(from), int(top), width, int(bottom - top)));
}

void RenderLineNoMotion(QImage& Target, const TMusicLyricTelopItem& Line, double Sec,
                        TMusicLyricTelopConfigRowList& Rows) {
  if (!InDrawWindow(Line, Sec, Rows)) return;
  for (const TMusicLyricTelopGroupItem* group : Line.Groups()) {
    for (const TMusicLyricTelopWordItem* word : group->Lyrics()) DrawWhole(Target, *word);
    for (const TMusicLyricTelopWordItem* word : group->Rubis()) DrawWhole(Target, *word);
  }
}

void RenderLineMotionColorLR(QImage& Target, const TMusicLyricTelopItem& Line, double Sec,
                             TMusicLyricTelopConfigRowList& Rows) {
  if (!InDrawWindow(Line, Sec, Rows)) return;
  for (const TMusicLyricTelopGroupItem* group : Line.Groups()) {
    const double progress = LyricWipeProgress(group->StartSec(), group->EndSec(), Sec);
    WipeWords(Target, group->Lyrics(), true, progress);
    WipeWords(Target, group->Rubis(), false, progress);
  }
}

void DrawLyricTelopFrame(QImage& Target, TMusicLyricTelop& Document, double Sec) {
  TMusicLyricTelopConfigRowList& rows = Document.Rows();
  // Lines on the same row share one place on the screen, and the start
  // offset of a line reaches into the time of the line before it: each place
  // shows one line, never the characters of one under the ruby of another.
  QHash<qint64, TMusicLyricTelopItem*> placed;
  for (TMusicLyricTelopItem* line : Document.Lines()) {
    if (line->Groups().Count() == 0 || !line->IsView(Sec, &rows) || !InDrawWindow(*line, Sec, rows)) continue;
    const qint64 place = qint64(line->Row()) * rows.RowOrFirst(line->RowIndex())->RowHeight();
    const auto it = placed.constFind(place);
    if (it == placed.constEnd() || TakesPlace(*line, **it, Sec)) placed.insert(place, line);
  }
  for (TMusicLyricTelopItem* line : Document.Lines()) {
    const qint64 place = qint64(line->Row()) * rows.RowOrFirst(line->RowIndex())->RowHeight();
    if (placed.value(place) != line) continue;
    // Lines that follow no track are laid out too: after a reload they have
    // no pictures, and nothing else would make them.
    if (!line->MakedBitmap()) line->LayoutAndRender(Target.width(), Target.height(), Document.Styles(), rows);
    if (line->FollowsNoTrack())
      RenderLineNoMotion(Target, *line, Sec, rows);
    else
      RenderLineMotionColorLR(Target, *line, Sec, rows);
  }
}

void DrawLyricTelopLine(QImage& Target, const TMusicLyricTelopItem& Line) {
  for (const TMusicLyricTelopGroupItem* group : Line.Groups()) {
    for (const TMusicLyricTelopWordItem* word : group->Lyrics()) DrawWhole(Target, *word);
    for (const TMusicLyricTelopWordItem* word : group->Rubis()) DrawWhole(Target, *word);
  }
}
