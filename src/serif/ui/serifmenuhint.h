#pragma once

#include <QString>

class QAction;
class QMenu;
class QWidget;

// Popup items of the dialogue pages that cannot act are greyed, never left
// enabled to do nothing, and a greyed item's hint says why.

// Greys Item when Why is not empty and gives it Why as its hint; otherwise
// enables it without a hint (its caption says what it does).
void ShowItemState(QAction* Item, const QString& Why);
// Lets Menu show its items' hints under the pointer.
void ShowMenuHints(QMenu* Menu);
// Shows Why as a hint over Where, for an action refused at the moment the
// user tries it; false, with nothing shown, when Why is empty.
bool SayRefusal(QWidget* Where, const QString& Why);
// Why a paste has nothing to take: empty when the clipboard holds text that
// is more than blanks.
QString ClipboardTextRefusal();

// The reasons more than one page gives.
inline const QString kOnlyInEditor =
    QStringLiteral("AviUtl2の中で開いたときに使えます。ここではセリフをAviUtl2へドラッグして置けます");
inline const QString kCharaFromVoices =
    QStringLiteral("配役は取り込んだ音声の話者から作られます。名前や色は「配役」で変えられます");
inline const QString kNoLines = QStringLiteral("セリフがありません");
// Another program opened the project first: it imports into it and writes
// its files, so edits made here would be lost or write over its imports.
inline const QString kHeldElsewhereEdit = QStringLiteral(
    "別のプログラムがこの台本を開いているため、ここでは変更できません"
    "（そちらで閉じてから、台本を開き直してください）");
