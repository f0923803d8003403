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
