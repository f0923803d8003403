/*
 * Builds the wave in memory: a 44-byte little-endian header, then zeroed samples.
 */
#pragma once

#include <QByteArray>

// A PCM wave (8 kHz, mono, 16-bit) of Seconds of silence.
inline QByteArray SilentWave(double Seconds) {
  // Fractions of a sample are dropped; 0.5 seconds gives 4000 samples, 8000 bytes.
  const quint32 samples = quint32(Seconds * 8000);
  const quint32 bytes = samples * 2;
  QByteArray wave;
  auto le32 = [&](quint32 V) {
    for (int i = 0; i < 4; ++i) wave.append(char((V >> (8 * i)) & 0xFF));
  };
  auto le16 = [&](quint16 V) {
    wave.append(char(V & 0xFF));
    wave.append(char(V >> 8));
  };
  wave.append("RIFF");
  // Counts what follows this field: 36 header bytes plus the data.
  le32(36 + bytes);
  wave.append("WAVEfmt ");
  le32(16);
  le16(1);
  le16(1);
  le32(8000);
  le32(16000);
  le16(2);
  le16(16);
  wave.append("data");
  le32(bytes);
  wave.append(QByteArray(int(bytes), '\0'));
  return wave;
}
