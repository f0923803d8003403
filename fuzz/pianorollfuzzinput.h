#pragma once

// Shared by the piano-roll fuzz targets: bytes read as "PianoRoll.Ini" is
// read, strict UTF-8 after an optional byte-order mark, else code page 932.
#include <QStringList>
#include <cstddef>
#include <cstdint>

#include "persistence/textencoding.h"
#include "persistence/textfile.h"

inline QStringList PianoRollFuzzLines(const uint8_t* Data, size_t Size) {
  QByteArrayView bytes(reinterpret_cast<const char*>(Data), qsizetype(Size));
  QByteArrayView body = bytes.startsWith("\xEF\xBB\xBF") ? bytes.sliced(3) : bytes;
  bool highByte = false;
  return SplitTextLines(IsValidUTF8(body, highByte) ? QString::fromUtf8(body) : DecodeAnsi(bytes));
}
