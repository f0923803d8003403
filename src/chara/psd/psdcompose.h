#pragma once

#include <QImage>
#include <array>
#include <cstdint>
#include <vector>

#include "chara/psd/psdfilelayer.h"

struct TLayerRows;

// One layer's samples as the compositor reads them: four planes of Width x
// Height bytes (a plane with stride 0 repeats one constant row), placed at
// Left, Top on the canvas. Opacity multiplies the alpha. Spans, when set,
// holds one TRowSpan per row: only those columns are drawn, which gives the
// same picture, as a pixel of transparency 0 changes nothing. Rows, when
// set, gives the planes' rows instead of R, G, B and A (decoded as they are
// drawn); SpansOut, with Rows, receives each drawn row's span (in the columns
// drawn, so clipped to the area), found from its transparency as RowSpans
// finds it, and only those columns are blended.
struct TLayerPlanes {
  int Left = 0, Top = 0, Width = 0, Height = 0;
  const std::uint8_t* R = nullptr;
  const std::uint8_t* G = nullptr;
  const std::uint8_t* B = nullptr;
  const std::uint8_t* A = nullptr;
  qsizetype StrideR = 0, StrideG = 0, StrideB = 0, StrideA = 0;
  int Opacity = 255;
  const TRowSpan* Spans = nullptr;
  const TLayerRows* Rows = nullptr;
  TRowSpan* SpansOut = nullptr;
};

// Blends Count layer pixels (the planes' bytes from R, G, B, A on) over Count
// canvas pixels (0xAARRGGBB, straight colour). One function per blend mode,
// chosen once per layer: the per-pixel formula is inlined in its loop.
using TBlendSpanFunc = void (*)(std::uint32_t* Dst, const std::uint8_t* R, const std::uint8_t* G,
                                const std::uint8_t* B, const std::uint8_t* A, int Count, int Opacity);
using TBlendSpanTable = std::array<TBlendSpanFunc, kPsdBlendTypeCount>;

// Every mode drawn as normal.
TBlendSpanTable NormalBlendTable();
// Normal, multiply, linear burn, screen, linear dodge and overlay with their
// own formulas; pass through and every other mode as normal.
TBlendSpanTable ModeBlendTable();

// One pixel, S and D as 0xAARRGGBB with straight colour (S's alpha already
// multiplied by the opacity): the mode's blend B(Dc, Sc) over an opaque
// destination, the source-over rule over a transparent one:
// C' = (1 - Da) Sc + Da B; A = Sa + Da (1 - Sa); C = (C' Sa + Dc Da (1 - Sa)) / A,
// correctly rounded. Modes without a formula of their own blend as normal.
std::uint32_t ComposePixel(TPsdFileBlandType Mode, std::uint32_t S, std::uint32_t D);

// Clears Area of Canvas (Format_ARGB32; the whole canvas when Area is
// empty or not given) to transparent black and draws the layers, bottom-most
// first, clipped to it. Works in bands of canvas rows, so a band stays in
// cache while it is cleared and every layer that covers it is drawn: each
// layer byte is read once and the canvas written once. Bands go to up to
// Threads threads; every pixel is composed by the same formula whatever the
// threads and the area, so the result is the same byte for byte. AreaRows,
// when given, narrows each canvas row y of Area to the columns
// [AreaRows[y].First, AreaRows[y].End) (one entry per canvas row).
void ComposeLayers(QImage& Canvas, const std::vector<TLayerPlanes>& Layers,
                   const std::vector<TBlendSpanFunc>& Blends, const QRect& Area = QRect(), int Threads = 1,
                   const std::vector<TRowSpan>* AreaRows = nullptr);

// The row spans of Planes' transparency (with its opacity), one per row.
std::vector<TRowSpan> RowSpans(const TLayerPlanes& Planes);
// The canvas rectangle that holds every pixel of Planes that is not fully
// transparent, from its spans (empty when there is none).
QRect SpansBounds(const TLayerPlanes& Planes, const std::vector<TRowSpan>& Spans);

// The planes of a decoded layer: colour and transparency channels (ids 0, 1,
// 2, -1) of the layer's colour rectangle; a missing transparency channel is
// opaque, any other missing or undecoded channel zero.
TLayerPlanes LayerPlanes(const TPsdFileLayer& Layer);
