#include "music/ui/musiclayerlist.h"

#include <QListWidget>
#include <algorithm>

namespace {

// The rows the list boxes of the tool were designed with.
constexpr int kMinimumRowHeight = 15;
constexpr int kRowPadding = 3;

}  // namespace

void FillMusicLayerList(QListWidget& List, int Count) {
  List.clear();
  // A list row is as high as the font's ascent and descent by default; the
  // Japanese glyphs fill that whole height, so the rows run into each other.
  const int rowHeight = std::max(kMinimumRowHeight, List.fontMetrics().height() + 2 * kRowPadding);
  for (int i = 1; i <= Count; ++i) {
    const QString text = QStringLiteral("レイヤー %1").arg(i);
    auto* item = new QListWidgetItem(text, &List);
    item->setSizeHint(QSize(List.fontMetrics().horizontalAdvance(text) + 2 * kRowPadding, rowHeight));
  }
}
