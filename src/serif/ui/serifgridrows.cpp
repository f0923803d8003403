/*
 * Describes three kinds of settings object to a property grid, one row per property. The
 * file-local Row turns literals into the grid's AddCaption call and hands back the new row. Rows
 * edited through a combo box then get their choices, each a text paired with the number it stands
 * for.
 */
#include "serif/ui/serifgridrows.h"

#include "controls/listvieweditplugin.h"
#include "controls/listviewrtti.h"
#include "persistence/colorbgr.h"

namespace {

// Layer choices: "レイヤー " followed by 1 to 100, attached to First to First + 99.
void AddLayerChoices(TListViewRowItem* Row, int First) {
  // Clearing first leaves exactly 100 choices, whatever the row held before. The text counts from
  // 1 and the number from First: with First 0, "レイヤー 7" carries 6; with First 1 it carries 7.
  Row->Strings.clear();
  for (int i = 0; i < 100; ++i) Row->Strings.append({QStringLiteral("レイヤー %1").arg(i + 1), First + i});
}

// Color is written 0xBBGGRR: 0xF0CAA6 is red A6, green CA, blue F0.
TListViewRowItem* Row(TListViewRTTI& Grid, const char* Name, const QString& Caption, const QString& Hint,
                      int Color, int Editor) {
  return Grid.AddCaption(QString::fromLatin1(Name), Caption, Hint, ColorFromBGR(Color), Editor);
}

}  // namespace

void DeclareCharaRows(TListViewRTTI& Grid) {
  Row(Grid, "Name", QStringLiteral("名称"), QStringLiteral("配役の名称としてわかりやすくする"), 0xF0CAA6,
      EditIdText);
  Row(Grid, "Keyword", QStringLiteral("キーワード"), QStringLiteral("受け取るときの検索ワード"), 0xF0CAA6,
      EditIdText);
  Row(Grid, "Emotion", QStringLiteral("感情"), QStringLiteral("受け取るときの感情ワード（未使用）"), 0xF0CAA6,
      EditIdText);
  AddLayerChoices(Row(Grid, "LayerSerif", QStringLiteral("セリフレイヤー"),
                      QStringLiteral("セリフテキストの送信先レイヤー"), 0xC0DCC0, EditIdComboBoxObject),
                  0);
  AddLayerChoices(Row(Grid, "LayerWave", QStringLiteral("音声レイヤー"),
                      QStringLiteral("セリフ音声の送信先レイヤー"), 0xC0DCC0, EditIdComboBoxObject),
                  0);
  Row(Grid, "Volume", QStringLiteral("音量"), QStringLiteral("セリフの音量"), 0xC0DCC0, EditIdText);
  Row(Grid, "Pan", QStringLiteral("位置"), QStringLiteral("セリフの発生位置"), 0xC0DCC0, EditIdText);
  Row(Grid, "ColorBack", QStringLiteral("背景色"), QStringLiteral("このアプリでの表示色"), 0xCBC0FF,
      EditIdColorDialog);
  Row(Grid, "ColorFont", QStringLiteral("文字色"), QStringLiteral("このアプリでの表示色（未使用）"), 0xCBC0FF,
      EditIdColorDialog);
}

void DeclareConfigRows(TListViewRTTI& Grid) {
  Row(Grid, "SecStart", QStringLiteral("セリフ前(秒)"), QStringLiteral("セリフの前の空白の長さ"), 0xF0CAA6,
      EditIdText);
  Row(Grid, "SecEnd", QStringLiteral("セリフ後(秒)"), QStringLiteral("セリフの後の空白の長さ"), 0xF0CAA6,
      EditIdText);
  TListViewRowItem* enter = Row(Grid, "EnterPos", QStringLiteral("改行位置"),
                                QStringLiteral("セリフの改行位置"), 0xC0DCC0, EditIdComboBoxObject);
  enter->Strings.clear();
  // The entry for 0 comes first and the loop starts at 1, so each number sits at its own index.
  enter->Strings.append({QStringLiteral("自動改行なし"), 0});
  for (int i = 1; i <= 100; ++i) enter->Strings.append({QString::number(i), i});
}

void DeclareAliasRows(TListViewRTTI& Grid) {
  // First is 1 here but 0 in DeclareCharaRows; swapping them would shift every chosen layer by
  // one.
  AddLayerChoices(Row(Grid, "LayerSerif", QStringLiteral("参照レイヤー"),
                      QStringLiteral("参照するセリフレイヤーを指定"), 0xF0CAA6, EditIdComboBoxObject),
                  1);
}
