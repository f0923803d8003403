/*
 * Converts between packed colours and hue, saturation and value, and computes the colours of the
 * hue bar. Fractional channels go through one rounding helper and are clamped to 0 to 255 before
 * they are packed.
 */
#include "controls/colormath.h"

#include <algorithm>
#include <cmath>

#include "persistence/colorbgr.h"

namespace {

// Halves go to even. The value is first snapped to a millionth, so that a
// half reached through cos() and friends (63.4999999…) counts as a half.
int RoundEven(double Value) { return int(std::nearbyint(std::round(Value * 1e6) / 1e6)); }

constexpr double kPi = 3.14159265358979323846;

}  // namespace

int ClampChannel(int Value) { return std::clamp(Value, 0, 255); }

double ColorHue(int Color) {
  const QColor c = ColorFromBGR(Color);
  const int r = c.red(), g = c.green(), b = c.blue();
  const int max = std::max({r, g, b});
  const int min = std::min({r, g, b});
  // Without this return a grey would divide by zero below.
  if (max == min) return 0;
  double hue;
  if (r == max)
    hue = double(g - b) * 60 / (max - min);
  else if (g == max)
    hue = double(b - r) * 60 / (max - min) + 120;
  else
    hue = double(r - g) * 60 / (max - min) + 240;
  // Only the red case can go below zero: red 255, green 0, blue 128 gives about -30.1, returned as
  // 329.9.
  return hue < 0 ? hue + 360 : hue;
}

bool HasHue(int Color) {
  const QColor c = ColorFromBGR(Color);
  return !(c.red() == c.green() && c.green() == c.blue());
}

int HSVToColor(double H, double S, double V) {
  const double c = V * S;
  // The second fmod is for negative angles: -30 becomes 330, then 5.5, which selects the default
  // case below.
  const double h = std::fmod(std::fmod(H, 360) + 360, 360) / 60;
  const double x = c * (1 - std::abs(std::fmod(h, 2) - 1));
  double r = 0, g = 0, b = 0;
  switch (int(h)) {
    case 0:
      r = c;
      g = x;
      break;
    case 1:
      r = x;
      g = c;
      break;
    case 2:
      g = c;
      b = x;
      break;
    case 3:
      g = x;
      b = c;
      break;
    case 4:
      r = x;
      b = c;
      break;
    default:
      r = c;
      b = x;
      break;
  }
  const double m = V - c;
  return ColorToBGR(QColor(ClampChannel(RoundEven((r + m) * 255)), ClampChannel(RoundEven((g + m) * 255)),
                           ClampChannel(RoundEven((b + m) * 255))));
}

int HueBarColor(double Theta, double Scale) {
  const double t = Theta * kPi / 180;
  auto channel = [&](double Shift) {
    // Three cosines 120 degrees apart: at Theta 0 and Scale 127, red is 254 while green and blue
    // come to 63.5, which rounds to 64.
    return ClampChannel(RoundEven((std::cos(t - Shift * kPi / 180) + 1) * Scale));
  };
  return ColorToBGR(QColor(channel(0), channel(120), channel(240)));
}
