#pragma once

// Shared by the piano-roll fuzz targets: bytes read as "PianoRoll.Ini" is
// read (DecodeStoredText: UTF-8 after an optional byte-order mark, else code
// page 932); damaged UTF-8, which the document refuses, gives no lines.
#include <QStringList>
#include <cstddef>
#include <cstdint>

#include "persistence/textencoding.h"
#include "persistence/textfile.h"

inline QStringList PianoRollFuzzLines(const uint8_t* Data, size_t Size) {
  const QByteArrayView bytes(reinterpret_cast<const char*>(Data), qsizetype(Size));
  if (ClassifyStoredText(bytes) == TStoredEncoding::Damaged) return {};
  return SplitTextLines(DecodeStoredText(bytes, QStringLiteral("PianoRoll.Ini")));
}
