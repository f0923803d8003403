#pragma once

// Colour maths of the colour picker on 0x00BBGGRR colours. Roundings are to
// the nearest integer with halves to even.

// Hue in degrees [0, 360); 0 for greys (no hue).
double ColorHue(int Color);
// The standard conversion of hue (degrees), saturation and value (0 to 1).
int HSVToColor(double H, double S, double V);
// True when the colour has a hue (it is not a grey).
bool HasHue(int Color);
// The hue bar's colour at angle Theta (degrees) with the given scale: 127 for
// painting, 127.5 for picking.
int HueBarColor(double Theta, double Scale);
int ClampChannel(int Value);
