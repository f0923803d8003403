// Property: any typed colour text either is refused or gives a colour within
// 0x000000..0xFFFFFF, and that colour written back in each accepted form
// ("R,G,B", nine digits, "#RRGGBB") reads back as the same colour.
#include <cstdint>
#include <cstdlib>

#include "controls/listvieweditplugincolor.h"
#include "persistence/colorbgr.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(Data), qsizetype(Size));
  const std::optional<int> color = ParseColorText(text);
  if (!color) return 0;
  if (*color < 0 || *color > 0xFFFFFF) std::abort();
  const QColor c = ColorFromBGR(*color);
  const QString forms[] = {
      QStringLiteral("%1,%2,%3").arg(c.red()).arg(c.green()).arg(c.blue()),
      QString::asprintf("%03d%03d%03d", c.red(), c.green(), c.blue()),
      QString::asprintf("#%02X%02X%02X", c.red(), c.green(), c.blue()),
  };
  for (const QString& form : forms)
    if (ParseColorText(form) != color) std::abort();
  return 0;
}
