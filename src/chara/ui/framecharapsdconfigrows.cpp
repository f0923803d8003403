// The rows of the costume settings grids.
#include <QApplication>
#include <QPalette>

#include "chara/ui/framecharapsdconfig.h"
#include "controls/listvieweditplugin.h"
#include "controls/listviewrtti.h"

namespace {

// The colours mark rows that belong together: in the base grid, for example, the position is blue,
// the centre green and the rotation pink.
const QColor kBlue(166, 202, 240);
const QColor kGreen(192, 220, 192);
const QColor kPink(255, 192, 203);
// A function rather than a constant like the colours above: the palette is read at each call, so
// it is not fetched during static initialisation, before the application object exists, and a
// later palette is picked up when the rows are set again.
QColor Face() { return QApplication::palette().color(QPalette::Button); }

// A hidden row has an empty caption and EditIdNone, but its name is still given to the grid
// instead of being left out.
void Hide(TListViewRTTI& Grid, std::initializer_list<const char*> Names) {
  for (const char* name : Names)
    Grid.AddCaption(QString::fromLatin1(name), QString(), QString(), Face(), EditIdNone);
}

// Adds text cells that share one colour and have no hint.
void Numbers(TListViewRTTI& Grid, std::initializer_list<std::pair<const char*, const char16_t*>> Rows,
             const QColor& Colour) {
  for (const auto& [name, caption] : Rows)
    Grid.AddCaption(QString::fromLatin1(name), QString::fromUtf16(caption), QString(), Colour, EditIdText);
}

void Choice(TListViewRTTI& Grid, const char* Name, const QString& Caption, const QString& Hint,
            const QColor& Colour, const QStringList& Texts) {
  TListViewRowItem* row =
      Grid.AddCaption(QString::fromLatin1(Name), Caption, Hint, Colour, EditIdComboBoxObject);
  row->Strings.clear();
  // Each text carries its position as its number, so the order of Texts has meaning: putting a new
  // text in the middle renumbers those after it.
  for (int i = 0; i < Texts.size(); ++i) row->Strings.append({Texts[i], i});
}

// Through Choice, "なし" carries 0 and "あり" carries 1; the four switches of the base grid share this
// list.
const QStringList kOnOff = {QStringLiteral("なし"), QStringLiteral("あり")};

// The rows talk and song share.
void MouthRows(TListViewRTTI& Grid) {
  QStringList layers;
  // The captions count from 1 but Choice numbers from 0, so "レイヤー 1" carries 0 and "レイヤー 100"
  // carries 99.
  for (int i = 1; i <= 100; ++i) layers << QStringLiteral("レイヤー %1").arg(i);
  Choice(Grid, "Layer", QStringLiteral("参照レイヤー"),
         QStringLiteral("口パクを参照するセリフレイヤーを指定"), kBlue, layers);
  Grid.AddCaption(QStringLiteral("MouthInterval"), QStringLiteral("間隔(秒)"),
                  QStringLiteral("口パクの間隔を設定"), kPink, EditIdText);
  Grid.AddCaption(QStringLiteral("MouthSpeed"), QStringLiteral("早さ"), QStringLiteral("口パクの早さを設定"),
                  kPink, EditIdText);
  Grid.AddCaption(QStringLiteral("MouthOffset"), QStringLiteral("位置"),
                  QStringLiteral("口パクのオフセット位置を設定"), kPink, EditIdText);
}

}  // namespace

void SetCharaPSDBaseRows(TListViewRTTI& Grid) {
  // The page sets these rows each time it shows a costume, so the old ones go first.
  Grid.Clear();
  Hide(Grid, {"Volume"});
  Grid.AddCaption(QStringLiteral("PSDFile"), QStringLiteral("ファイル名"),
                  QStringLiteral("PSDファイル名を設定"), Face(), EditIdOpenFileDialog);
  Numbers(Grid, {{"X", u"X"}, {"Y", u"Y"}, {"Z", u"Z"}}, kBlue);
  Numbers(Grid, {{"CenterX", u"中心X"}, {"CenterY", u"中心Y"}, {"CenterZ", u"中心Z"}}, kGreen);
  Numbers(Grid, {{"RotateX", u"X軸回転"}, {"RotateY", u"Y軸回転"}, {"RotateZ", u"Z軸回転"}}, kPink);
  Numbers(Grid, {{"Scale", u"拡大率"}, {"AspectRatio", u"縦横比"}, {"Transparent", u"透明度"}}, kBlue);
  // This row is a plain text cell without a hint, unlike the row below, which offers a fixed
  // choice.
  Numbers(Grid, {{"BlendMode", u"合成モード"}}, Face());
  // The four texts carry 0 to 3: 1 flips left and right, 2 flips top and bottom, and 3, their sum,
  // does both. Reordering them would break that pairing.
  Choice(Grid, "Inversion", QStringLiteral("反転"), QStringLiteral("立ち絵の上下左右反転表示"), Face(),
         {QStringLiteral("通常"), QStringLiteral("左右反転"), QStringLiteral("上下反転"),
          QStringLiteral("上下左右反転")});
  Choice(Grid, "EyeStyle", QStringLiteral("目パチ"), QStringLiteral("目パチの有無を選択"), kBlue, kOnOff);
  Choice(Grid, "LipStyle", QStringLiteral("トーク"), QStringLiteral("口パク（トーク）の有無を選択"), kPink,
         kOnOff);
  Choice(Grid, "SongStyle", QStringLiteral("ソング"), QStringLiteral("口パク（ソング）の有無を選択"), kPink,
         kOnOff);
  Choice(Grid, "FaceStyle", QStringLiteral("表情"), QStringLiteral("表情設定の有無を選択"), kGreen, kOnOff);
}

void SetCharaPSDEyeBlinkRows(TListViewRTTI& Grid) {
  Grid.Clear();
  // The mode and the parts of the eye stay out of sight; the three timing rows below are what the
  // user edits here.
  Hide(Grid, {"EyeMode", "EyeParts", "Eye0", "Eye1", "Eye2", "Eye3", "Eye4", "Eye5"});
  Grid.AddCaption(QStringLiteral("EyeInterval"), QStringLiteral("間隔(秒)"),
                  QStringLiteral("瞬きの間隔を設定"), kBlue, EditIdText);
  Grid.AddCaption(QStringLiteral("EyeSpeed"), QStringLiteral("早さ"), QStringLiteral("瞬きの早さを設定"),
                  kBlue, EditIdText);
  Grid.AddCaption(QStringLiteral("EyeOffset"), QStringLiteral("位置"),
                  QStringLiteral("瞬きのオフセット位置を設定"), kBlue, EditIdText);
}

void SetCharaPSDLipTalkRows(TListViewRTTI& Grid) {
  Grid.Clear();
  // Six mouth rows are hidden, so the user sees the four from MouthRows.
  Hide(Grid, {"Mouth0", "Mouth1", "Mouth2", "Mouth3", "Mouth4", "Mouth5"});
  MouthRows(Grid);
}

void SetCharaPSDLipSongRows(TListViewRTTI& Grid) {
  Grid.Clear();
  // The shared rows come before the hidden ones here, the reverse of the talk grid, so the same
  // caption is not at the same position in both grids.
  MouthRows(Grid);
  Hide(Grid, {"MouthNon", "MouthA", "MouthI", "MouthU", "MouthE", "MouthO", "MouthN"});
}
