// Feeds arbitrary item texts, as the editor may answer them, to the settings
// binder's real items. Properties: a text item keeps the text exactly; a real
// item always ends finite and within Min..Max (Max when the range is empty);
// the text it writes reads back to a value that writes the same text again.
#include <QLocale>
#include <cmath>
#include <cstdlib>

#include "host/aviutl2rttibinditem.h"

namespace {

void CheckRealItem(const QString& Text, double Min, double Max) {
  TAviUtl2RTTIBindItemFloat item(QStringLiteral("e"), QStringLiteral("i"), Min, Max);
  item.SetValue(Text);
  const double value = item.Value();
  if (!std::isfinite(value)) std::abort();
  if (Min <= Max ? (value < Min || value > Max) : value != Max) std::abort();
  const QString written = item.GetValue();
  TAviUtl2RTTIBindItemFloat back(QStringLiteral("e"), QStringLiteral("i"), -1e300, 1e300);
  back.SetValue(written);
  if (back.GetValue() != written) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(Data), qsizetype(Size));
  TAviUtl2RTTIBindItemStr str(QStringLiteral("e"), QStringLiteral("i"));
  str.SetValue(text);
  if (str.GetValue() != text) std::abort();

  CheckRealItem(text, 0, 100);
  CheckRealItem(text, -1e6, 1e6);
  CheckRealItem(text, 10, 5);
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  CheckRealItem(text, -1e6, 1e6);
  QLocale::setDefault(QLocale::c());
  return 0;
}
