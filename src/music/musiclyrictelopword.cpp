/*
 * Turns a word's text into its before and after pictures and its size, and writes word lists to
 * numbered sections and back. Drawing is left to the style; the word keeps the results for later
 * use.
 */
#include "music/musiclyrictelopword.h"

#include <algorithm>

#include "music/musiclyrictelopconfig.h"

namespace {
// Saving and loading share these marks, so changing them makes sections already stored unreadable.
const QString kWordLeft = QStringLiteral("<");
const QString kWordRight = QStringLiteral(">");
}  // namespace

void TMusicLyricTelopWordItem::SetBitmaps(const QImage& Before, const QImage& After) {
  FBitmapBefore = Before;
  FBitmapAfter = After;
}

void TMusicLyricTelopWordItem::LayoutAndRender(TMusicLyricTelopConfigStyleList& Styles) {
  // Recorded before the empty-text exit, so even a word without pictures knows its style list.
  FStyles = &Styles;
  if (FText.isEmpty()) {
    // Nothing to show takes no room, whatever size a file gave it.
    SetBitmaps(QImage(), QImage());
    FWidth = FHeight = 0;
    return;
  }
  TMusicLyricTelopConfigStyle* style = Styles.StyleOrFirst(FStyleIndex);
  if (FIsRubi) {
    style->DrawRubiToBitmap(FText, TMusicLyricTelopConfigStyleBA::baBefore, &FBitmapBefore);
    style->DrawRubiToBitmap(FText, TMusicLyricTelopConfigStyleBA::baAfter, &FBitmapAfter);
  } else {
    style->DrawLyricToBitmap(FText, TMusicLyricTelopConfigStyleBA::baBefore, &FBitmapBefore);
    style->DrawLyricToBitmap(FText, TMusicLyricTelopConfigStyleBA::baAfter, &FBitmapAfter);
  }
  // Covers both pictures even if the styles differ in size: widths 30 and 34 give 34.
  FWidth = std::max(FBitmapBefore.width(), FBitmapAfter.width());
  FHeight = std::max(FBitmapBefore.height(), FBitmapAfter.height());
}

void TMusicLyricTelopWordList::SaveToSections(QStringList& Dest) const {
  for (int i = 0; i < Count(); ++i) {
    // The heading must precede the word's keys, since it marks where that section begins.
    Dest.append(kWordLeft + QString::number(i) + kWordRight);
    const TMusicLyricTelopWordItem* word = Items(i);
    word->SerializeToStrings(*word, Dest);
  }
}

void TMusicLyricTelopWordList::LoadFromSections(const QStringList& Src) {
  Clear();
  TRTTISectionPersistentList::LoadFromStrings(Src, kWordLeft, kWordRight);
}

QString TMusicLyricTelopWordList::JoinedText() const {
  QString text;
  for (const TMusicLyricTelopWordItem* word : *this) text += word->Text();
  return text;
}
