#pragma once

#include <QString>

class QAction;
class QMenu;

// Popup items of the dialogue pages that cannot act are greyed, never left
// enabled to do nothing, and a greyed item's hint says why.

// Greys Item when Why is not empty and gives it Why as its hint; otherwise
// enables it without a hint (its caption says what it does).
void ShowItemState(QAction* Item, const QString& Why);
// Lets Menu show its items' hints under the pointer.
void ShowMenuHints(QMenu* Menu);
// Why a paste has nothing to take: empty when the clipboard holds text that
// is more than blanks.
QString ClipboardTextRefusal();

// The reasons more than one page gives.
inline const QString kOnlyInEditor =
    QStringLiteral("AviUtl2の中で開いたときに使えます。ここではセリフをAviUtl2へドラッグして置けます");
inline const QString kCharaFromVoices =
    QStringLiteral("配役は取り込んだ音声の話者から作られます。名前や色は「配役」で変えられます");
inline const QString kNoLines = QStringLiteral("セリフがありません");
