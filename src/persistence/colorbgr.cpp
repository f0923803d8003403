/*
 * Converts by shifting bytes and ignores alpha: 0x00FF8000 becomes red 0, green 128, blue 255.
 */
#include "persistence/colorbgr.h"

QColor ColorFromBGR(int Value) {
  const auto v = static_cast<quint32>(Value);
  return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

int ColorToBGR(const QColor& Color) {
  return int(quint32(Color.red()) | (quint32(Color.green()) << 8) | (quint32(Color.blue()) << 16));
}
