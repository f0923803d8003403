#include "serif/serifcontrast.h"

#include <cmath>

namespace {

// In thousandths, so that grey 128 is exactly 128 and not a rounding below.
long LuminanceMilli(const QColor& Color) {
  const QColor rgb = Color.toRgb();
  return 299L * rgb.red() + 587L * rgb.green() + 114L * rgb.blue();
}

}  // namespace

double SerifLuminance(const QColor& Color) { return double(LuminanceMilli(Color)) / 1000.0; }

QColor SerifContrastColor(const QColor& Back, double Limit) {
  return LuminanceMilli(Back) < std::lround(Limit * 1000.0) ? QColor(Qt::white) : QColor(Qt::black);
}
