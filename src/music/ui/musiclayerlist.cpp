#include "music/ui/musiclayerlist.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>

#include "music/musichosteditor.h"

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

void ShowMusicSendState(QPushButton& Button, QLabel& Label) {
  const bool inEditor = TMusicHostEditor().InEditor();
  Button.setEnabled(inEditor);
  const QString why = inEditor ? QString()
                               : QStringLiteral(
                                     "AviUtl2 に接続していないため、直接は送信できません。"
                                     "出力先レイヤーの一覧を AviUtl2 のタイムラインへドラッグしてください。");
  Button.setToolTip(why);
  Label.setText(why);
}

QString MusicSendResultText(int Row) {
  return Row < 0 ? QStringLiteral("出力先レイヤーを選んでから送信してください。")
                 : QStringLiteral("レイヤー %1 に送信しました。").arg(Row + 1);
}
