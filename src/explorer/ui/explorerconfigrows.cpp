/*
 * Turns a style number into a fixed set of rows on a property grid. The style picks one table of
 * rows; Declare adds them in table order, then sizes the caption column once from the captions it
 * has seen. The sound rows get their choice texts in a second step, which finds each row by name
 * and so has to follow the declaration.
 */
#include "explorer/ui/explorerconfigrows.h"

#include <QApplication>
#include <QPalette>
#include <algorithm>

#include "controls/listvieweditplugin.h"
#include "controls/listviewrtti.h"
#include "persistence/colorbgr.h"

namespace {

// Texts are UTF-8 literals, turned into QString only when the row is declared.
struct TRow {
  const char* Name;
  const char* Caption;
  const char* Hint;
  int ColorBGR;  // -1: the button face
  int EditType;
};

// Negative, so it cannot equal one of the colour values below; Declare replaces it with the
// palette's button colour.
constexpr int kButtonFace = -1;
constexpr int kPosition = 0xF0CAA6;
constexpr int kCentre = 0xC0DCC0;
constexpr int kRotation = 0xCBC0FF;

// The caption column's designed width.
constexpr int kCaptionWidth = 100;

// Declares the rows, the caption column wide enough for every shown caption:
// "フェードアウト(秒)" is wider than the designed column in most fonts, and
// a cut caption leaves the user guessing which fade a row sets.
void Declare(TListViewRTTI& Grid, std::initializer_list<TRow> Rows) {
  // Read on each call, so rows declared after a palette change get the new button colour.
  const QColor face = QApplication::palette().color(QPalette::Button);
  int width = kCaptionWidth;
  for (const TRow& row : Rows) {
    const QString caption = QString::fromUtf8(row.Caption);
    Grid.AddCaption(QString::fromUtf8(row.Name), caption, QString::fromUtf8(row.Hint),
                    row.ColorBGR == kButtonFace ? face : ColorFromBGR(row.ColorBGR), row.EditType);
    // EditIdNone rows are hidden and do not count towards the width. The designed width is the
    // lower limit: a caption needing 80 pixels leaves it at 100, one needing 130 raises it to 130.
    if (row.EditType != EditIdNone) width = std::max(width, Grid.CaptionFitWidth(caption));
  }
  Grid.SetFixedWidth(width);
}

// Name must belong to a row already declared on Grid, as the row found is used at once. Old
// choices are dropped first, so a repeated call does not pile them up. Each text is numbered by
// its position from 0: for FadeMode, "しない" gets 0 and "フェードインアウト" gets 3.
void SetChoices(TListViewRTTI& Grid, const char* Name, std::initializer_list<const char*> Texts) {
  TListViewRowItem* row = Grid.RTTINames(QString::fromUtf8(Name));
  row->Strings.clear();
  int index = 0;
  for (const char* text : Texts) row->Strings.append(TRowString{QString::fromUtf8(text), index++});
}

void DeclarePictureRows(TListViewRTTI& Grid) {
  Declare(Grid, {{"FileName", "", "", kButtonFace, EditIdNone},
                 {"Name", "", "", kButtonFace, EditIdNone},
                 {"Group", "", "", kButtonFace, EditIdNone},
                 {"X", "X", "", kPosition, EditIdText},
                 {"Y", "Y", "", kPosition, EditIdText},
                 {"Z", "Z", "", kPosition, EditIdText},
                 {"CenterX", "中心X", "", kCentre, EditIdText},
                 {"CenterY", "中心Y", "", kCentre, EditIdText},
                 {"CenterZ", "中心Z", "", kCentre, EditIdText},
                 {"RotateX", "X軸回転", "", kRotation, EditIdText},
                 {"RotateY", "Y軸回転", "", kRotation, EditIdText},
                 {"RotateZ", "Z軸回転", "", kRotation, EditIdText},
                 {"Scale", "拡大率", "", kPosition, EditIdText},
                 {"AspectRatio", "縦横比", "", kPosition, EditIdText},
                 {"Transparent", "透明度", "", kPosition, EditIdText},
                 {"BlendMode", "合成モード", "", kButtonFace, EditIdText}});
}

void DeclareSoundRows(TListViewRTTI& Grid) {
  Declare(Grid, {{"FileName", "", "", kButtonFace, EditIdNone},
                 {"Name", "", "", kButtonFace, EditIdNone},
                 {"Volume", "音量", "音声ファイルの音量を設定", kPosition, EditIdText},
                 {"Pan", "位置", "再生位置（左右バランス）を設定", kCentre, EditIdText},
                 {"PlaySpeed", "早さ", "音声の再生速度", kButtonFace, EditIdText},
                 {"PlayLoop", "ループ", "音声のループ設定", kButtonFace, EditIdBool},
                 {"Track", "トラック", "", kButtonFace, EditIdText},
                 {"FadeMode", "フェード種類", "フェードインフェードアウトを設定", kRotation, EditIdComboBox},
                 {"FadeIn", "フェードイン(秒)", "フェードイン時間を設定", kRotation, EditIdText},
                 {"FadeOut", "フェードアウト(秒)", "フェードアウト時間を設定", kRotation, EditIdText}});
  // The order of the texts fixes their numbers, here 0 for "しない" and 1 for "する"; inserting or
  // moving a text renumbers those after it.
  SetChoices(Grid, "PlayLoop", {"しない", "する"});
  SetChoices(Grid, "FadeMode", {"しない", "フェードイン", "フェードアウト", "フェードインアウト"});
}

// The alias entry keeps no text of its own: the row shows an empty value,
// and an edit in it changes nothing, as for any row whose property the
// shown object lacks.
void DeclareAliasRows(TListViewRTTI& Grid) {
  Declare(Grid, {{"FileName", "", "", kButtonFace, EditIdNone},
                 {"Name", "", "", kButtonFace, EditIdNone},
                 {"Text", "テキスト", "オブジェクトのテキスト設定", kPosition, EditIdText}});
}

}  // namespace

void DeclareExplorerConfigRows(TListViewRTTI& Grid, int Style) {
  switch (Style) {
    case 1:
      DeclarePictureRows(Grid);
      break;
    case 2:
      DeclareSoundRows(Grid);
      break;
    case 3:
      DeclareAliasRows(Grid);
      break;
    // Neither rows nor the column width are touched for other styles.
    default:
      break;
  }
}
