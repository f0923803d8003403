#pragma once

#include <QString>

#include "persistence/usermessage.h"

// What a music page says when its stored document could not be read: which
// file and why, and that the page saves nothing over it, so the user's file
// waits intact until it is mended or moved.
inline QString UnreadPageMessage(const QString& FileName, const QString& Reason) {
  return CannotReadFileMessage(FileName, Reason) +
         QStringLiteral("\nこのファイルを直すか移すまで、このページの変更は保存されません。");
}

// What the music window says of a song file that holds no note: it opens as
// an empty song, and FileName (without its folder) is named.
inline QString SongWithoutNotesMessage(const QString& FileName) {
  return QStringLiteral("「%1」には音符がありません。").arg(FileName);
}
