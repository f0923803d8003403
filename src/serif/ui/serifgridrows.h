#pragma once

class TListViewRTTI;

// The property grid rows of the dialogue tool's settings objects: caption,
// hint, caption colour, cell editor and choices of each shown property, in
// the order the grid shows them.

// A cast entry (TSerifCharaItem): the layers as "レイヤー 1" to "レイヤー 100"
// standing for 0 to 99.
void DeclareCharaRows(TListViewRTTI& Grid);
// The project settings (TSerifConfigItem): EnterPos "自動改行なし" for 0, then
// "1" to "100".
void DeclareConfigRows(TListViewRTTI& Grid);
// The display object (TSerifAliasItem): "レイヤー 1" to "レイヤー 100" standing
// for 1 to 100.
void DeclareAliasRows(TListViewRTTI& Grid);
