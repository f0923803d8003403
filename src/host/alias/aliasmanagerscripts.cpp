/*
 * Writes the filter sections of four kinds of script object as alias text. Each
 * SaveSectionsToAlias opens a section with AddEffect and then adds its items, so an item belongs
 * to the effect added last before it. The dialogue input and display objects also get a standard
 * drawing section, begun by AddZeroPlacement and finished by AddStandardDrawTail. The display
 * object holds no dialogue itself: its text is a script call that asks for the text by layer
 * number.
 */
#include "host/alias/aliasmanagerscripts.h"

#include "host/alias/aliasformat.h"
#include "host/alias/aliasstringlist.h"

namespace {

// The end of "標準描画" after its placement items.
void AddStandardDrawTail(TAliasStringList& Strings, double Zoom) {
  Strings.AddKeyFloat(QStringLiteral("拡大率"), Zoom, 2);
  Strings.AddKeyFloat(QStringLiteral("縦横比"), 0, 3);
  Strings.AddKeyFloat(QStringLiteral("透明度"), 0, 2);
  Strings.AddKeyValue(QStringLiteral("合成モード"), QStringLiteral("通常モード"));
}

}  // namespace

void TAliasManagerScriptDress::SaveSectionsToAlias(TAliasStringList& Strings) const {
  Strings.AddEffect(QStringLiteral("服装設定@Plenvik_Script"));
  Strings.AddKeyValue(QStringLiteral("服装"), EscapeAliasText(DressStr()));
}

void TAliasManagerScriptFace::SaveSectionsToAlias(TAliasStringList& Strings) const {
  Strings.AddEffect(QStringLiteral("表情設定@Plenvik_Script"));
  Strings.AddKeyValue(QStringLiteral("表情"), EscapeAliasText(FaceStr()));
}

void TAliasManagerScriptSerifInput::SaveSectionsToAlias(TAliasStringList& Strings) const {
  Strings.AddEffect(QStringLiteral("セリフ入力@Plenvik_Script"));
  // The line breaks must be turned into backslash-"n" first, because AddKeyValue raises
  // EAliasError for a raw one.
  Strings.AddKeyValue(QStringLiteral("セリフ"), SerifLineBreaksToAlias(Serif()));
  Strings.AddEffect(QStringLiteral("標準描画"));
  AddZeroPlacement(Strings);
  // The input object only carries text for the display object; drawn at
  // zoom 0 it stays invisible.
  AddStandardDrawTail(Strings, 0);
}

QString TAliasManagerScriptSerifOutput::ModuleCall() const {
  // The doubled backslashes keep the call free of real line breaks, which AddKeyValue would
  // refuse. LayerView 3 gives a text that starts with <?\nlocal layer=3\n\nlocal func.
  return QStringLiteral("<?\\nlocal layer=") + QString::number(LayerView()) +
         QStringLiteral(
             "\\n\\nlocal func = obj.module(\"Plenvik_Module\")\\nmes(func.get_text(layer));\\n?>\\n");
}

void TAliasManagerScriptSerifOutput::SaveSectionsToAlias(TAliasStringList& Strings) const {
  Strings.AddEffect(QStringLiteral("テキスト"));
  Strings.AddKeyFloat(QStringLiteral("サイズ"), 40, 2);
  Strings.AddKeyFloat(QStringLiteral("字間"), 0, 2);
  Strings.AddKeyFloat(QStringLiteral("行間"), 0, 2);
  Strings.AddKeyFloat(QStringLiteral("表示速度"), 0, 2);
  Strings.AddKeyValue(QStringLiteral("フォント"), QStringLiteral("Yu Gothic UI"));
  Strings.AddKeyValue(QStringLiteral("文字色"), QStringLiteral("ffffff"));
  Strings.AddKeyValue(QStringLiteral("影・縁色"), QStringLiteral("000000"));
  Strings.AddKeyValue(QStringLiteral("文字装飾"), QStringLiteral("標準文字"));
  Strings.AddKeyValue(QStringLiteral("文字揃え"), QStringLiteral("中央揃え[中]"));
  // A plain 0 picks the qint64 overload, so the line becomes "B=0".
  Strings.AddKeyValue(QStringLiteral("B"), 0);
  Strings.AddKeyValue(QStringLiteral("I"), 0);
  Strings.AddKeyValue(QStringLiteral("テキスト"), ModuleCall());
  // The editor's own key is cut short like this; it must stay so.
  Strings.AddKeyValue(QStringLiteral("文字毎に個別オブジェク"), 0);
  Strings.AddKeyValue(QStringLiteral("自動スクロール"), 0);
  Strings.AddKeyValue(QStringLiteral("移動座標上に表示"), 0);
  Strings.AddKeyValue(QStringLiteral("オブジェクトの長さを自動調節"), 0);
  Strings.AddEffect(QStringLiteral("標準描画"));
  AddZeroPlacement(Strings);
  // Zoom 100 is what makes this object visible, unlike the input object with its zoom of 0.
  AddStandardDrawTail(Strings, 100);
}
