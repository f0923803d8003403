#pragma once

#include "chara/psd/psdimage.h"

// A PSD image that draws multiply, linear burn, screen, linear dodge and
// overlay layers with their own formulas (the plain image draws every layer
// as normal).
class TPsdImageBitmap : public TPSDImage {
 public:
  TPsdImageBitmap() { FBlendModeBMPFuncs = ModeBlendTable(); }
};

// A step of the character tool's image chain; it draws as its base.
class TPSDImageAviUtl2Filter : public TPsdImageBitmap {};
