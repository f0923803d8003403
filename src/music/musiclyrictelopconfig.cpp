/*
 * Paints caption text into pictures and looks up style and row settings by index. Lyric and ruby
 * drawing both go through DrawText, which answers from the style's own cache or paints and stores
 * a new picture. They share one remembered face: lyric drawing may change it and ruby drawing only
 * reads it, so a style with its own FontName has to draw a lyric before its ruby matches. The list
 * lookups fall back to entry 0 and create it when the list is empty.
 */
#include "music/musiclyrictelopconfig.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

#include "music/lyricfont.h"
#include "persistence/colorbgr.h"

namespace {

// The face a style starts with, as the captions were first designed in.
const QString kStartFace = QStringLiteral("MS Gothic");
// A style keeps at most this many drawn pictures before it starts afresh.
constexpr int kMaxDrawn = 4096;

}  // namespace

TMusicLyricTelopConfigStyle::TMusicLyricTelopConfigStyle(QObject* Parent)
    : TListBoxRTTIItem(Parent), FFace(kStartFace) {
  SetCaption(QStringLiteral("標準"));
}

void TMusicLyricTelopConfigStyle::DrawLyricToBitmap(const QString& AText, TMusicLyricTelopConfigStyleBA Style,
                                                    QImage* ABitmap) {
  if (!ABitmap || AText.isEmpty()) return;
  if (!FontName().isEmpty()) FFace = FontName();
  DrawText(AText, SizeLyric(), Style, ABitmap);
}

void TMusicLyricTelopConfigStyle::DrawRubiToBitmap(const QString& AText, TMusicLyricTelopConfigStyleBA Style,
                                                   QImage* ABitmap) {
  if (!ABitmap || AText.isEmpty()) return;
  DrawText(AText, SizeRubi(), Style, ABitmap);
}

void TMusicLyricTelopConfigStyle::DrawText(const QString& AText, int PixelSize,
                                           TMusicLyricTelopConfigStyleBA Style, QImage* ABitmap) {
  // Replaces whatever the caller's picture held, whereas the early returns for empty text leave it
  // untouched.
  if (PixelSize <= 0) {
    *ABitmap = QImage();
    return;
  }
  // Limited before the key is built, so sizes 2048 and 3000 share one cache entry.
  PixelSize = std::min(PixelSize, LyricMaxFontPixels);
  const int bgr = Style == TMusicLyricTelopConfigStyleBA::baBefore ? ColorBefore() : ColorAfter();
  // The separator keeps neighbouring parts apart: without it size 96 with colour 5 and size 9 with
  // colour 65 would both end in 965. The colour itself is keyed, not before or after, so equal
  // colours share a picture.
  const QString key = AText + u'\x1f' + FFace + u'\x1f' + LyricJapaneseFontFamily() + u'\x1f' +
                      QString::number(PixelSize) + u'\x1f' + QString::number(bgr);
  if (const auto found = FDrawn.constFind(key); found != FDrawn.cend()) {
    *ABitmap = *found;
    return;
  }
  // Made here, not when the style is made: the Japanese fallback needs the
  // application's font database.
  FFont = LyricFont(FFace);
  FFont.setPixelSize(PixelSize);
  const QFontMetrics metrics(FFont);
  const int width = std::clamp(metrics.horizontalAdvance(AText), 0, LyricMaxPictureWidth);
  const int height = std::max(metrics.height(), 0);
  QImage picture;
  if (width > 0 && height > 0) {
    picture = QImage(width, height, QImage::Format_RGB32);
    picture.fill(LyricTextBackground);
    QPainter painter(&picture);
    painter.setFont(FFont);
    painter.setPen(ColorFromBGR(bgr));
    // drawText takes the baseline, so the ascent puts the top of the font at pixel row 0. Text
    // wider than the clamped picture is cut off on the right.
    painter.drawText(0, metrics.ascent(), AText);
  }
  // Pictures already handed out survive this, because QImage shares its pixels by reference count.
  if (FDrawn.size() >= kMaxDrawn) FDrawn.clear();
  FDrawn.insert(key, picture);
  *ABitmap = picture;
}

TMusicLyricTelopConfigStyle* TMusicLyricTelopConfigStyleList::StyleOrFirst(int Index) {
  if (Count() == 0) AddNew();
  return Items(Index >= 0 && Index < Count() ? Index : 0);
}

TMusicLyricTelopConfigRow* TMusicLyricTelopConfigRowList::RowOrFirst(int Index) {
  if (Count() == 0) AddNew();
  return Items(Index >= 0 && Index < Count() ? Index : 0);
}
