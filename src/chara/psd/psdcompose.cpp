#include "chara/psd/psdcompose.h"

#include <algorithm>

namespace {

// Stand-ins for channels a layer lacks: a row long enough for any layer.
constexpr int kMaxRow = 30000;
const std::array<std::uint8_t, kMaxRow>& ZeroRow() {
  static const std::array<std::uint8_t, kMaxRow> row{};
  return row;
}
const std::array<std::uint8_t, kMaxRow>& OpaqueRow() {
  static const std::array<std::uint8_t, kMaxRow> row = [] {
    std::array<std::uint8_t, kMaxRow> r{};
    r.fill(255);
    return r;
  }();
  return row;
}

// X / 255 correctly rounded, for 0 <= X <= 255 * 255.
inline int Div255(int X) {
  X += 128;
  return (X + (X >> 8)) >> 8;
}

// The modes' blend functions B(Dc, Sc): the per-channel formulas with the
// layer fully opaque; the source alpha is applied by the common rule.
struct TNormal {
  static int Blend(int D, int S) { return S; }
};
struct TMultiply {
  static int Blend(int D, int S) { return S * D / 255; }
};
struct TLinearBurn {
  static int Blend(int D, int S) { return std::clamp(S + D - 255, 0, 255); }
};
struct TScreen {
  static int Blend(int D, int S) { return 255 - (255 - S) * (255 - D) / 255; }
};
struct TLinearDodge {
  static int Blend(int D, int S) { return std::min(S + D, 255); }
};
// Overlay, softened towards the destination and mixed at half strength, as
// the tool has always drawn it.
struct TOverlay {
  static int Blend(int D, int S) {
    const int o = D < 128 ? 2 * S * D / 255 : 255 - 2 * (255 - S) * (255 - D) / 255;
    const int f = D <= 160 ? (o + 2 * D) / 3 : (o + 3 * D) / 4;
    return (f * 127 + D * 128) / 255;
  }
};

template <class Mode>
inline std::uint32_t ComposeOne(int Sr, int Sg, int Sb, int Sa, std::uint32_t D) {
  const int da = int(D >> 24);
  const int dr = int((D >> 16) & 0xFF), dg = int((D >> 8) & 0xFF), db = int(D & 0xFF);
  if (da == 255) {
    if (Sa == 255)
      return 0xFF000000u | std::uint32_t(Mode::Blend(dr, Sr)) << 16 |
             std::uint32_t(Mode::Blend(dg, Sg)) << 8 | std::uint32_t(Mode::Blend(db, Sb));
    const int keep = 255 - Sa;
    return 0xFF000000u | std::uint32_t(Div255(Mode::Blend(dr, Sr) * Sa + dr * keep)) << 16 |
           std::uint32_t(Div255(Mode::Blend(dg, Sg) * Sa + dg * keep)) << 8 |
           std::uint32_t(Div255(Mode::Blend(db, Sb) * Sa + db * keep));
  }
  if (da == 0)
    return std::uint32_t(Sa) << 24 | std::uint32_t(Sr) << 16 | std::uint32_t(Sg) << 8 | std::uint32_t(Sb);
  // Both partly transparent: the general source-over rule.
  const int keep = 255 - Sa;
  const int den = Sa * 255 + da * keep;
  const int half = den / 2;
  auto channel = [&](int Dc, int Sc) {
    const int num = ((255 - da) * Sc + da * Mode::Blend(Dc, Sc)) * Sa + Dc * da * keep;
    return std::uint32_t((num + half) / den);
  };
  return std::uint32_t(Div255(den)) << 24 | channel(dr, Sr) << 16 | channel(dg, Sg) << 8 | channel(db, Sb);
}

template <class Mode>
void BlendSpan(std::uint32_t* Dst, const std::uint8_t* R, const std::uint8_t* G, const std::uint8_t* B,
               const std::uint8_t* A, int Count, int Opacity) {
  if (Opacity == 255) {
    for (int i = 0; i < Count; ++i)
      if (const int sa = A[i]) Dst[i] = ComposeOne<Mode>(R[i], G[i], B[i], sa, Dst[i]);
  } else {
    for (int i = 0; i < Count; ++i)
      if (const int sa = Div255(A[i] * Opacity)) Dst[i] = ComposeOne<Mode>(R[i], G[i], B[i], sa, Dst[i]);
  }
}

// Layer rows in a band this tall stay in cache with their canvas rows.
constexpr int kBandRows = 16;

}  // namespace

TBlendSpanTable NormalBlendTable() {
  TBlendSpanTable table;
  table.fill(&BlendSpan<TNormal>);
  return table;
}

TBlendSpanTable ModeBlendTable() {
  TBlendSpanTable table = NormalBlendTable();
  table[size_t(TPsdFileBlandType::btMul)] = &BlendSpan<TMultiply>;
  table[size_t(TPsdFileBlandType::btLbrn)] = &BlendSpan<TLinearBurn>;
  table[size_t(TPsdFileBlandType::btScrn)] = &BlendSpan<TScreen>;
  table[size_t(TPsdFileBlandType::btLddg)] = &BlendSpan<TLinearDodge>;
  table[size_t(TPsdFileBlandType::btOver)] = &BlendSpan<TOverlay>;
  return table;
}

std::uint32_t ComposePixel(TPsdFileBlandType Mode, std::uint32_t S, std::uint32_t D) {
  const int sa = int(S >> 24), sr = int((S >> 16) & 0xFF), sg = int((S >> 8) & 0xFF), sb = int(S & 0xFF);
  if (sa == 0) return D;
  switch (Mode) {
    case TPsdFileBlandType::btMul:
      return ComposeOne<TMultiply>(sr, sg, sb, sa, D);
    case TPsdFileBlandType::btLbrn:
      return ComposeOne<TLinearBurn>(sr, sg, sb, sa, D);
    case TPsdFileBlandType::btScrn:
      return ComposeOne<TScreen>(sr, sg, sb, sa, D);
    case TPsdFileBlandType::btLddg:
      return ComposeOne<TLinearDodge>(sr, sg, sb, sa, D);
    case TPsdFileBlandType::btOver:
      return ComposeOne<TOverlay>(sr, sg, sb, sa, D);
    default:
      return ComposeOne<TNormal>(sr, sg, sb, sa, D);
  }
}

void ComposeLayers(QImage& Canvas, const std::vector<TLayerPlanes>& Layers,
                   const std::vector<TBlendSpanFunc>& Blends) {
  const int width = Canvas.width(), height = Canvas.height();
  for (int bandTop = 0; bandTop < height; bandTop += kBandRows) {
    const int bandBottom = std::min(height, bandTop + kBandRows);
    for (int y = bandTop; y < bandBottom; ++y)
      std::fill_n(reinterpret_cast<std::uint32_t*>(Canvas.scanLine(y)), width, 0u);
    for (size_t l = 0; l < Layers.size(); ++l) {
      const TLayerPlanes& p = Layers[l];
      const int y0 = std::max(bandTop, p.Top), y1 = std::min(bandBottom, p.Top + p.Height);
      const int x0 = std::max(0, p.Left), x1 = std::min(width, p.Left + p.Width);
      if (y0 >= y1 || x0 >= x1) continue;
      const TBlendSpanFunc blend = Blends[l];
      const qsizetype column = x0 - p.Left;
      for (int y = y0; y < y1; ++y) {
        const qsizetype row = y - p.Top;
        auto* dst = reinterpret_cast<std::uint32_t*>(Canvas.scanLine(y)) + x0;
        blend(dst, p.R + row * p.StrideR + column, p.G + row * p.StrideG + column,
              p.B + row * p.StrideB + column, p.A + row * p.StrideA + column, x1 - x0, p.Opacity);
      }
    }
  }
}

TLayerPlanes LayerPlanes(const TPsdFileLayer& Layer) {
  TLayerPlanes planes;
  const TPsdFileChannels& channels = Layer.Channels();
  planes.Width = channels.Width();
  planes.Height = channels.Height();
  for (const TPsdFileChannel* channel : channels)
    if (channel->ColorType() != TPsdFileColorType::ctMask &&
        channel->ColorType() != TPsdFileColorType::ctNil) {
      planes.Left = channel->FLeft;
      planes.Top = channel->FTop;
      break;
    }
  planes.Opacity = Layer.TransParent();
  auto plane = [&](TPsdFileColorType Type, const std::uint8_t*& Data, qsizetype& Stride) {
    const int index = channels.IndexOfColorType(Type);
    const TPsdFileChannel* channel = index >= 0 ? channels[index] : nullptr;
    if (channel && channel->Width() == planes.Width && channel->Height() == planes.Height &&
        !channel->Image().empty()) {
      Data = channel->Image().data();
      Stride = planes.Width;
      return;
    }
    // Without a transparency channel a layer is opaque, as in the file
    // format's background layer.
    Data = Type == TPsdFileColorType::ctAlpha && !channel ? OpaqueRow().data() : ZeroRow().data();
    Stride = 0;
  };
  plane(TPsdFileColorType::ctR, planes.R, planes.StrideR);
  plane(TPsdFileColorType::ctG, planes.G, planes.StrideG);
  plane(TPsdFileColorType::ctB, planes.B, planes.StrideB);
  plane(TPsdFileColorType::ctAlpha, planes.A, planes.StrideA);
  return planes;
}
