#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QString>
#include <QThread>
#include <functional>

// Shared helpers of the Explorer tests: files on disk and a pumped event loop.

inline QByteArray FileBytes(const QString& Path) {
  QFile f(Path);
  if (!f.open(QIODevice::ReadOnly)) return QByteArray();
  return f.readAll();
}

inline void WriteBytes(const QString& Path, const QByteArray& Bytes) {
  QDir().mkpath(Path.left(Path.lastIndexOf(u'/')));
  QFile f(Path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << Path.toStdString();
  ASSERT_EQ(f.write(Bytes), Bytes.size());
}

// Stored-file text as the system writes it: byte-order mark, CR LF after every line.
inline QByteArray StoredText(std::initializer_list<const char*> Lines) {
  QByteArray text("\xEF\xBB\xBF");
  for (const char* line : Lines) text += QByteArray(line) + "\r\n";
  return text;
}

// A PCM wave of Seconds seconds: 8000 Hz, mono, 8 bits.
inline QByteArray WaveBytes(double Seconds) {
  const quint32 data = quint32(Seconds * 8000);
  QByteArray out;
  auto le32 = [&](quint32 v) {
    for (int i = 0; i < 4; ++i) out += char((v >> (8 * i)) & 0xFF);
  };
  auto le16 = [&](quint16 v) {
    out += char(v & 0xFF);
    out += char(v >> 8);
  };
  out += "RIFF";
  le32(36 + data);
  out += "WAVEfmt ";
  le32(16);
  le16(1);
  le16(1);
  le32(8000);
  le32(8000);
  le16(1);
  le16(8);
  out += "data";
  le32(data);
  out += QByteArray(int(data), char(0x80));
  return out;
}

inline void WritePicture(const QString& Path, QSize Size, QColor Color, const char* Format = "png") {
  QDir().mkpath(Path.left(Path.lastIndexOf(u'/')));
  QImage image(Size, QImage::Format_ARGB32);
  image.fill(Color);
  ASSERT_TRUE(image.save(Path, Format)) << Path.toStdString();
}

// Runs the event loop until Done holds or TimeoutMs has passed.
inline bool PumpUntil(const std::function<bool()>& Done, int TimeoutMs) {
  QElapsedTimer timer;
  timer.start();
  while (!Done() && timer.elapsed() < TimeoutMs) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(5);
  }
  return Done();
}

inline void Pump(int Ms) {
  PumpUntil([] { return false; }, Ms);
}
