// Feeds arbitrary bytes to the stored-object reader as a file's text and as
// one escaped line. Properties: no crash, and our own output reads back to
// the same output (read -> write -> read -> write).
#include <QDateTime>
#include <cstdlib>

#include "persistence/propertytext.h"
#include "persistence/rttipersistent.h"
#include "persistence/textencoding.h"
#include "persistence/textfile.h"

namespace {

class TFuzzStored : public TRTTIPersistentIni {
  Q_OBJECT
  Q_PROPERTY(int Width READ Width WRITE SetWidth)
  Q_PROPERTY(double Scale READ Scale WRITE SetScale)
  Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
  Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
  Q_PROPERTY(QDateTime CreatedAt READ CreatedAt WRITE SetCreatedAt)
  Q_PROPERTY(uint Color READ Color WRITE SetColor)
  RTTI_FIELD(int, Width, 0)
  RTTI_FIELD(double, Scale, 0)
  RTTI_FIELD(bool, Visible, false)
  RTTI_FIELD(QString, Caption, QString())
  RTTI_FIELD(QDateTime, CreatedAt, QDateTime())
  RTTI_FIELD(uint, Color, 0)
};

QStringList Written(const TFuzzStored& Object) {
  QStringList lines;
  Object.SerializeToStrings(lines);
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const QByteArrayView bytes(reinterpret_cast<const char*>(Data), qsizetype(Size));
  bool high = false;
  const QString text = IsValidUTF8(bytes, high) ? QString::fromUtf8(bytes) : DecodeAnsi(bytes);

  TFuzzStored first;
  first.DeserializeFromStrings(SplitTextLines(text));
  first.DeserializeFromText(text);
  const QStringList once = Written(first);
  TFuzzStored second;
  second.DeserializeFromStrings(once);
  const QStringList twice = Written(second);
  // Date-times without a parsable text stay invalid on both sides; everything
  // else must survive our own round trip exactly.
  if (once != twice) std::abort();
  if (UnescapePropertyValue(EscapePropertyValue(text)) != text) std::abort();
  return 0;
}

#include "propertytext_fuzz.moc"
