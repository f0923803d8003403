/*
 * Composes a stack of layers into a 32-bit canvas whose colours are not premultiplied by alpha.
 * LayerPlanes turns a layer into plane pointers and strides, and a blend table gives the span
 * function to put beside it; ComposeLayers then splits the area into bands that run in parallel,
 * clears the pixels to compose and blends the layers from the first, lowest one up. When some
 * layer is read from file rows, ComposeRowHidden does the band's rows instead, working out from
 * the top down what shows before it blends. ComposeOne holds the pixel rule that the spans, the
 * vector code and ComposePixel share. RowSpans and SpansBounds measure where a layer has visible
 * pixels.
 */
#include "chara/psd/psdcompose.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "chara/psd/psdlayerrows.h"
#include "chara/psd/psdlimits.h"
#include "chara/psd/psdparallel.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Stand-ins for channels a layer lacks: a row long enough for any layer the
// reader accepts.
constexpr size_t kMaxRow = size_t(kPsdMaxSide);
// Built on first use and kept until the program ends, so LayerPlanes can hand out plain pointers
// into it.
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
  // Exact without a division: 127 gives 255, then 255 >> 8 = 0; 128 gives 256, then 257 >> 8 = 1,
  // as 128 / 255 is just over one half.
  X += 128;
  return (X + (X >> 8)) >> 8;
}

// The modes' blend functions B(Dc, Sc): the per-channel formulas with the
// layer fully opaque; the source alpha is applied by the common rule.
struct TNormal {
  static int Blend(int D, int S) { return S; }
};
// The division truncates, unlike Div255: 128 over 128 is 16384 / 255 = 64.25, so 64.
struct TMultiply {
  static int Blend(int D, int S) { return S * D / 255; }
};
// Goes below zero for dark pairs, hence the clamp: 100 over 200 gives 45, 50 over 100 gives 0.
struct TLinearBurn {
  static int Blend(int D, int S) { return std::clamp(S + D - 255, 0, 255); }
};
// The truncated part is subtracted, so the result rounds up: 128 over 128 is 255 - 16129 / 255 =
// 255 - 63 = 192.
struct TScreen {
  static int Blend(int D, int S) { return 255 - (255 - S) * (255 - D) / 255; }
};
struct TLinearDodge {
  static int Blend(int D, int S) { return std::min(S + D, 255); }
};
// Overlay, softened towards the destination and mixed at half strength, as
// the tool has always drawn it.
struct TOverlay {
  // With S = 200 and D = 100: o = 40000 / 255 = 156, f = (156 + 200) / 3 = 118, and the result is
  // (118 * 127 + 100 * 128) / 255 = 108. The weights 127 and 128 add up to 255, so the result
  // stays within a byte.
  static int Blend(int D, int S) {
    const int o = D < 128 ? 2 * S * D / 255 : 255 - 2 * (255 - S) * (255 - D) / 255;
    const int f = D <= 160 ? (o + 2 * D) / 3 : (o + 3 * D) / 4;
    return (f * 127 + D * 128) / 255;
  }
};

// Composes one source pixel over D, packed as 0xAARRGGBB. Sa already includes the layer's opacity.
// Callers skip Sa == 0, since over an empty pixel this would store the source colour with alpha 0
// instead of leaving D alone.
template <class Mode>
inline std::uint32_t ComposeOne(int Sr, int Sg, int Sb, int Sa, std::uint32_t D) {
  const int da = int(D >> 24);
  const int dr = int((D >> 16) & 0xFF), dg = int((D >> 8) & 0xFF), db = int(D & 0xFF);
  if (da == 255) {
    if (Sa == 255)
      return 0xFF000000u | std::uint32_t(Mode::Blend(dr, Sr)) << 16 |
             std::uint32_t(Mode::Blend(dg, Sg)) << 8 | std::uint32_t(Mode::Blend(db, Sb));
    // The canvas stays opaque, so no division by the result's alpha is needed. Normal mode, 200 at
    // alpha 128 over 100: 200 * 128 + 100 * 127 = 38300, which Div255 rounds to 150.
    const int keep = 255 - Sa;
    return 0xFF000000u | std::uint32_t(Div255(Mode::Blend(dr, Sr) * Sa + dr * keep)) << 16 |
           std::uint32_t(Div255(Mode::Blend(dg, Sg) * Sa + dg * keep)) << 8 |
           std::uint32_t(Div255(Mode::Blend(db, Sb) * Sa + db * keep));
  }
  // With nothing below there is nothing to blend with, so the mode is ignored and the source is
  // stored as it is.
  if (da == 0)
    return std::uint32_t(Sa) << 24 | std::uint32_t(Sr) << 16 | std::uint32_t(Sg) << 8 | std::uint32_t(Sb);
  // Both partly transparent: the general source-over rule.
  const int keep = 255 - Sa;
  // This is 255 times the resulting alpha. It cannot be 0 here, because da is at least 1 and a
  // zero keep means Sa is 255. For Sa = da = 128 it is 32640 + 16256 = 48896, an alpha of 192.
  const int den = Sa * 255 + da * keep;
  const int half = den / 2;
  auto channel = [&](int Dc, int Sc) {
    // The source colour is the plain one where the canvas is empty and the blended one where it is
    // filled, weighted by da. Normal mode with Sc = 200, Dc = 100 and both alphas 128: 6528000 +
    // 1625600 = 8153600, over 48896 and rounded, 167. The largest sum is 255 cubed, which fits an
    // int.
    const int num = ((255 - da) * Sc + da * Mode::Blend(Dc, Sc)) * Sa + Dc * da * keep;
    return std::uint32_t((num + half) / den);
  };
  return std::uint32_t(Div255(den)) << 24 | channel(dr, Sr) << 16 | channel(dg, Sg) << 8 | channel(db, Sb);
}

// Blends Count pixels; the five pointers stand at the span's first pixel. Pixels whose alpha is 0
// after scaling by Opacity leave the canvas as it is, which ComposeOne relies on.
template <class Mode>
void BlendSpan(std::uint32_t* Dst, const std::uint8_t* R, const std::uint8_t* G, const std::uint8_t* B,
               const std::uint8_t* A, int Count, int Opacity) {
  if (Opacity == 255) {
    for (int i = 0; i < Count; ++i)
      if (const int sa = A[i]) Dst[i] = ComposeOne<Mode>(R[i], G[i], B[i], sa, Dst[i]);
  } else {
    // A faint pixel can round away here: alpha 1 at opacity 100 gives Div255(100) = 0 and is
    // skipped.
    for (int i = 0; i < Count; ++i)
      if (const int sa = Div255(A[i] * Opacity)) Dst[i] = ComposeOne<Mode>(R[i], G[i], B[i], sa, Dst[i]);
  }
}

#if defined(__SSE2__)
// Normal mode sixteen pixels at a time. Character layers are mostly fully
// transparent or fully opaque, drawn over an empty or an opaque canvas: those
// chunks take the vector paths below, which give exactly what ComposeOne
// gives; any other chunk goes through ComposeOne pixel by pixel.
inline __m128i Div255Epu16(__m128i X) {
  // Div255 in unsigned 16-bit lanes. The largest input, 65025, grows to 65153 and then 65407, so
  // neither addition wraps; the shifts must be logical because such values have the top bit set.
  X = _mm_add_epi16(X, _mm_set1_epi16(128));
  return _mm_srli_epi16(_mm_add_epi16(X, _mm_srli_epi16(X, 8)), 8);
}

// Source over an opaque destination, two pixels in 16-bit lanes.
inline __m128i OverOpaque(__m128i S, __m128i D) {
  // Lane 3 of a pixel is its alpha; the shuffles copy it over the pixel's four lanes. The two
  // products add up to at most 255 * 255, so 16 bits hold them. The alpha lane of the result has
  // no meaning and the caller overwrites it with 255.
  __m128i a = _mm_shufflelo_epi16(S, _MM_SHUFFLE(3, 3, 3, 3));
  a = _mm_shufflehi_epi16(a, _MM_SHUFFLE(3, 3, 3, 3));
  const __m128i keep = _mm_sub_epi16(_mm_set1_epi16(255), a);
  return Div255Epu16(_mm_add_epi16(_mm_mullo_epi16(S, a), _mm_mullo_epi16(D, keep)));
}

// Same contract as BlendSpan<TNormal>. Loads and stores are unaligned because a span may start at
// any column.
void BlendSpanNormal(std::uint32_t* Dst, const std::uint8_t* R, const std::uint8_t* G, const std::uint8_t* B,
                     const std::uint8_t* A, int Count, int Opacity) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i all = _mm_set1_epi8(char(0xFF));
  const __m128i alphaMask = _mm_set1_epi32(int(0xFF000000u));
  const __m128i opacity = _mm_set1_epi16(short(Opacity));
  int i = 0;
  for (; i + 16 <= Count; i += 16) {
    __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(A + i));
    // From here on a holds alpha with the opacity applied, as BlendSpan would compute it, so the
    // tests below judge the alpha that is really drawn.
    if (Opacity != 255)
      a = _mm_packus_epi16(Div255Epu16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), opacity)),
                           Div255Epu16(_mm_mullo_epi16(_mm_unpackhi_epi8(a, zero), opacity)));
    const __m128i transparent = _mm_cmpeq_epi8(a, zero);
    if (_mm_movemask_epi8(transparent) == 0xFFFF) continue;
    const __m128i r = _mm_loadu_si128(reinterpret_cast<const __m128i*>(R + i));
    const __m128i g = _mm_loadu_si128(reinterpret_cast<const __m128i*>(G + i));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(B + i));
    // Two rounds of interleaving turn the planes into pixels: first B,G and R,A byte pairs, then
    // B,G,R,A groups, which read as 0xAARRGGBB on this little-endian platform.
    const __m128i bgLo = _mm_unpacklo_epi8(b, g), bgHi = _mm_unpackhi_epi8(b, g);
    const __m128i raLo = _mm_unpacklo_epi8(r, a), raHi = _mm_unpackhi_epi8(r, a);
    const __m128i s[4] = {_mm_unpacklo_epi16(bgLo, raLo), _mm_unpackhi_epi16(bgLo, raLo),
                          _mm_unpacklo_epi16(bgHi, raHi), _mm_unpackhi_epi16(bgHi, raHi)};
    auto* dst = reinterpret_cast<__m128i*>(Dst + i);
    // Fully opaque pixels replace the canvas whatever its alpha, so the canvas is not even read.
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(a, all)) == 0xFFFF) {
      for (int k = 0; k < 4; ++k) _mm_storeu_si128(dst + k, s[k]);
      continue;
    }
    __m128i d[4];
    // One bit per canvas pixel, four from each vector, so 0xFFFF means that the whole chunk is
    // opaque or empty.
    int opaque = 0, empty = 0;
    for (int k = 0; k < 4; ++k) {
      d[k] = _mm_loadu_si128(dst + k);
      const __m128i da = _mm_and_si128(d[k], alphaMask);
      opaque |= _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(da, alphaMask))) << (4 * k);
      empty |= _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(da, zero))) << (4 * k);
    }
    // Source pixels with alpha 0 need no mask here: OverOpaque then gives Div255(D * 255), which
    // is D again.
    if (opaque == 0xFFFF) {
      for (int k = 0; k < 4; ++k) {
        const __m128i lo = OverOpaque(_mm_unpacklo_epi8(s[k], zero), _mm_unpacklo_epi8(d[k], zero));
        const __m128i hi = OverOpaque(_mm_unpackhi_epi8(s[k], zero), _mm_unpackhi_epi8(d[k], zero));
        _mm_storeu_si128(dst + k, _mm_or_si128(_mm_packus_epi16(lo, hi), alphaMask));
      }
      continue;
    }
    if (empty == 0xFFFF) {
      // Over nothing the layer pixel itself; a transparent one leaves the canvas.
      const __m128i keepLo = _mm_unpacklo_epi8(transparent, transparent);
      // Each unpacking of the mask with itself doubles its width, so after two rounds a
      // transparent byte has become a 32-bit mask for its pixel.
      const __m128i keepHi = _mm_unpackhi_epi8(transparent, transparent);
      const __m128i keep[4] = {_mm_unpacklo_epi16(keepLo, keepLo), _mm_unpackhi_epi16(keepLo, keepLo),
                               _mm_unpacklo_epi16(keepHi, keepHi), _mm_unpackhi_epi16(keepHi, keepHi)};
      for (int k = 0; k < 4; ++k)
        _mm_storeu_si128(dst + k,
                         _mm_or_si128(_mm_and_si128(keep[k], d[k]), _mm_andnot_si128(keep[k], s[k])));
      continue;
    }
    // The alpha is stored after scaling and goes straight to ComposeOne; applying Opacity again
    // would fade the pixel twice.
    alignas(16) std::uint8_t alpha[16];
    _mm_store_si128(reinterpret_cast<__m128i*>(alpha), a);
    for (int k = 0; k < 16; ++k)
      if (alpha[k]) Dst[i + k] = ComposeOne<TNormal>(R[i + k], G[i + k], B[i + k], alpha[k], Dst[i + k]);
  }
  // The last pixels, fewer than 16, go with the unscaled A, since BlendSpan applies Opacity
  // itself.
  BlendSpan<TNormal>(Dst + i, R + i, G + i, B + i, A + i, Count - i, Opacity);
}
#endif

// Layer rows in a band this tall stay in cache with their canvas rows.
constexpr int kBandRows = 32;

}  // namespace

// Fills every entry, so a lookup by blend type finds a function even for a mode without a formula.
// ComposeRowHidden also compares against this function to recognise normal mode.
TBlendSpanTable NormalBlendTable() {
  TBlendSpanTable table;
#if defined(__SSE2__)
  table.fill(&BlendSpanNormal);
#else
  table.fill(&BlendSpan<TNormal>);
#endif
  return table;
}

// Starts from the normal table, so modes not set here draw as normal. The choice must match the
// switch in ComposePixel, or spans and single pixels would differ.
TBlendSpanTable ModeBlendTable() {
  TBlendSpanTable table = NormalBlendTable();
  table[size_t(TPsdFileBlandType::btMul)] = &BlendSpan<TMultiply>;
  table[size_t(TPsdFileBlandType::btLbrn)] = &BlendSpan<TLinearBurn>;
  table[size_t(TPsdFileBlandType::btScrn)] = &BlendSpan<TScreen>;
  table[size_t(TPsdFileBlandType::btLddg)] = &BlendSpan<TLinearDodge>;
  table[size_t(TPsdFileBlandType::btOver)] = &BlendSpan<TOverlay>;
  return table;
}

// S carries its final alpha; a layer's opacity has to be applied before the call.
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

namespace {

// First byte of Row[0, Count) that is not Fill, Count when none.
int FirstNot(const std::uint8_t* Row, int Count, std::uint8_t Fill) {
  // The byte repeated eight times, so eight bytes are compared at once in either byte order.
  const std::uint64_t fill = 0x0101010101010101ull * Fill;
  int i = 0;
  for (; i + 8 <= Count; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, Row + i, 8);
    // Stops in front of the differing word; the byte loop below finds the exact place in it.
    if (word != fill) break;
  }
  for (; i < Count; ++i)
    if (Row[i] != Fill) return i;
  return Count;
}

// One past the last byte of Row[0, Count) that is not Fill, 0 when none.
int LastNotEnd(const std::uint8_t* Row, int Count, std::uint8_t Fill) {
  const std::uint64_t fill = 0x0101010101010101ull * Fill;
  int i = Count;
  // Words are taken from the end: for 20 bytes, 12 to 19, then 4 to 11, and the byte loop handles
  // the remaining 3 to 0.
  for (; i >= 8; i -= 8) {
    std::uint64_t word;
    std::memcpy(&word, Row + i - 8, 8);
    if (word != fill) break;
  }
  for (; i > 0; --i)
    if (Row[i - 1] != Fill) return i;
  return 0;
}

int FirstNonZero(const std::uint8_t* Row, int Count) { return FirstNot(Row, Count, 0); }
int LastNonZeroEnd(const std::uint8_t* Row, int Count) { return LastNotEnd(Row, Count, 0); }
// Of bytes that are 0 or 0xFF (covered), the first 0 and one past the last.
int FirstUncovered(const std::uint8_t* Covered, int Count) { return FirstNot(Covered, Count, 0xFF); }
int LastUncoveredEnd(const std::uint8_t* Covered, int Count) { return LastNotEnd(Covered, Count, 0xFF); }

// The columns of Row[X0, X1) from the first to the last non-zero byte
// (First == End when all are 0).
TRowSpan NonZeroSpan(const std::uint8_t* Row, int X0, int X1) {
  // The scan counts from X0, so X0 is added back to both ends below.
  const int first = FirstNonZero(Row + X0, X1 - X0);
  if (first == X1 - X0) return TRowSpan{};
  return TRowSpan{X0 + first, X0 + LastNonZeroEnd(Row + X0, X1 - X0)};
}

// Where the layers are read from their file data, a canvas row is composed
// top-down first: a pixel that a layer above covers fully (transparency
// 255, full opacity, normal mode) is replaced by it whatever lies below, so
// the layers below need neither their colours decoded nor their blend there.
// Their transparency there is taken as 0, which the blend functions skip,
// and the picture is the same byte for byte. Then the layers are blended
// bottom-up over what remains of them.
struct TRowScratch {
  std::vector<std::uint8_t> Covered;  // 0xFF where a layer above covers
  std::vector<std::uint8_t> Alphas;   // each drawn layer's transparency, covered pixels 0
  std::vector<std::uint8_t> Line;     // one decoded row of a plane
  struct TDrawn {
    size_t Layer;
    int First, End;  // canvas columns of its pixels that show
  };
  // Filled from the top layer down. Entry k owns the k-th stretch of one row width in Alphas.
  std::vector<TDrawn> Drawn;
};

// The plane row of P at layer row Row, columns [C0, C1) (layer columns).
const std::uint8_t* PlaneRow(const TLayerPlanes& P, const TPlaneRows* Rows, const std::uint8_t* Data,
                             qsizetype Stride, qsizetype Row, int C0, int C1, std::uint8_t* Buffer) {
  // Either way the result is indexed by layer column, with C0 not added, so callers treat both
  // sources alike. Only columns C0 to C1 may be read from it.
  if (Rows) return Rows->Row(int(Row), C0, C1, Buffer);
  return Data + Row * Stride;
}

// Composes canvas row Y between columns Left and Right. Line is the start of the whole canvas row,
// and the columns to compose must already be cleared.
void ComposeRowHidden(const std::vector<TLayerPlanes>& Layers, const std::vector<TBlendSpanFunc>& Blends,
                      int Y, int Left, int Right, std::uint32_t* Line) {
  if (Left >= Right) return;
  // Kept per thread so that the buffers are reused from row to row without locks. Covered and
  // Drawn are reset for each row; Alphas and Line only grow, and hold stale bytes until written.
  thread_local TRowScratch scratch;
  const int width = Right - Left;
  scratch.Covered.assign(size_t(width), 0);
  scratch.Drawn.clear();
  const TBlendSpanFunc normal = NormalBlendTable()[size_t(TPsdFileBlandType::btNorm)];
  // Layers are stored bottom first, so this runs from the top layer down.
  for (size_t l = Layers.size(); l-- > 0;) {
    const TLayerPlanes& p = Layers[l];
    if (Y < p.Top || Y >= p.Top + p.Height) continue;
    const qsizetype row = Y - p.Top;
    int x0 = std::max(Left, p.Left), x1 = std::min(Right, p.Left + p.Width);
    if (x0 >= x1) continue;
    if (p.Spans) {
      x0 = std::max(x0, p.Left + p.Spans[row].First);
      x1 = std::min(x1, p.Left + p.Spans[row].End);
      if (x0 >= x1) continue;
    }
    // The span is taken before hidden pixels are removed, so it does not depend on the layers
    // above, but it is cut to the columns being composed. Rows skipped by the tests above leave
    // their entry untouched.
    if (p.SpansOut) {
      TRowSpan span;
      if (p.Opacity != 0)
        span = p.Rows ? p.Rows->A.Span(int(row), x0 - p.Left, x1 - p.Left)
                      : NonZeroSpan(p.A + row * p.StrideA, x0 - p.Left, x1 - p.Left);
      p.SpansOut[row] = span;
      if (span.First >= span.End) continue;
      x0 = p.Left + span.First;
      x1 = p.Left + span.End;
    }
    // Only the part that no layer above covers is read.
    std::uint8_t* covered = scratch.Covered.data() - Left;
    // With columns 10 to 49 and 10 to 19 and 40 to 49 covered, x0 becomes 20 and x1 becomes 20 +
    // 20 = 40. When everything is covered x0 reaches x1, the second scan gets no bytes, and the
    // layer is skipped.
    x0 += FirstUncovered(covered + x0, x1 - x0);
    x1 = x0 + LastUncoveredEnd(covered + x0, x1 - x0);
    if (x0 >= x1) continue;
    if (scratch.Line.size() < size_t(p.Width)) scratch.Line.resize(size_t(p.Width));
    const std::uint8_t* a = PlaneRow(p, p.Rows ? &p.Rows->A : nullptr, p.A, p.StrideA, row, x0 - p.Left,
                                     x1 - p.Left, scratch.Line.data()) -
                            p.Left;
    // The index this layer gets if it is pushed below. If nothing of it shows, the next layer
    // reuses the same stretch of Alphas.
    const size_t slot = scratch.Drawn.size();
    // Growing may move the buffer, so the alpha pointer is taken afterwards; what the layers above
    // stored is preserved.
    if (scratch.Alphas.size() < (slot + 1) * size_t(width)) scratch.Alphas.resize((slot + 1) * size_t(width));
    std::uint8_t* alpha = scratch.Alphas.data() + slot * size_t(width) - Left;
    // Other modes need the colour below, and a lower opacity lets it through, so such layers hide
    // nothing.
    const bool covers = p.Opacity == 255 && Blends[l] == normal;
    // An empty range turned inside out, so the first shown pixel sets both ends.
    int first = x1, end = x0;
    int x = x0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), all = _mm_set1_epi8(char(0xFF));
    for (; x + 16 <= x1; x += 16) {
      const __m128i av = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + x));
      const __m128i cv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(covered + x));
      const __m128i shown = _mm_andnot_si128(cv, av);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(alpha + x), shown);
      const int some = ~_mm_movemask_epi8(_mm_cmpeq_epi8(shown, zero)) & 0xFFFF;
      if (some) {
        // The guard matters because both builtins are undefined for 0. Bits 0 to 15 stand for the
        // 16 pixels: with some = 0x0008, first is x + 3 and end is x + 32 - 28 = x + 4.
        first = std::min(first, x + __builtin_ctz(unsigned(some)));
        end = x + 32 - __builtin_clz(unsigned(some));
      }
      if (covers) {
        // The cover grows after this layer's alpha has been stored; the other way round, the layer
        // would hide itself.
        const __m128i now = _mm_or_si128(cv, _mm_cmpeq_epi8(av, all));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(covered + x), now);
      }
    }
#endif
    for (; x < x1; ++x) {
      const std::uint8_t shown = covered[x] ? 0 : a[x];
      alpha[x] = shown;
      if (shown) {
        first = std::min(first, x);
        end = x + 1;
      }
      if (covers && a[x] == 255) covered[x] = 0xFF;
    }
    if (first < end) scratch.Drawn.push_back({l, first, end});
  }
  // Bottom-up over what shows of each layer.
  for (size_t k = scratch.Drawn.size(); k-- > 0;) {
    // The last entry is the lowest layer. Line is free for colours again, since the alphas that
    // show were copied to Alphas.
    const TRowScratch::TDrawn& drawn = scratch.Drawn[k];
    const TLayerPlanes& p = Layers[drawn.Layer];
    const qsizetype row = Y - p.Top;
    const int c0 = drawn.First - p.Left, c1 = drawn.End - p.Left;
    // Room for R, G and B side by side, made before the buffer pointer is taken because growing
    // may move it.
    if (scratch.Line.size() < 3 * size_t(p.Width)) scratch.Line.resize(3 * size_t(p.Width));
    std::uint8_t* buffer = scratch.Line.data();
    const TLayerRows* rows = p.Rows;
    const std::uint8_t* r = PlaneRow(p, rows ? &rows->R : nullptr, p.R, p.StrideR, row, c0, c1, buffer);
    const std::uint8_t* g =
        PlaneRow(p, rows ? &rows->G : nullptr, p.G, p.StrideG, row, c0, c1, buffer + p.Width);
    const std::uint8_t* b =
        PlaneRow(p, rows ? &rows->B : nullptr, p.B, p.StrideB, row, c0, c1, buffer + 2 * p.Width);
    const std::uint8_t* alpha = scratch.Alphas.data() + k * size_t(width) - Left;
    // Colours are indexed by layer column, alpha by canvas column. Alpha is still unscaled, and
    // the blend function applies the opacity. Hidden pixels inside the range have alpha 0 and are
    // skipped.
    Blends[drawn.Layer](Line + drawn.First, r + c0, g + c0, b + c0, alpha + drawn.First, c1 - c0, p.Opacity);
  }
}

}  // namespace

// Layers run from bottom to top, and Blends must hold one function for each, at the same index. An
// empty Area means the whole canvas. AreaRows narrows the columns row by row, indexed by canvas
// row, and is ignored unless it has one entry per canvas row.
void ComposeLayers(QImage& Canvas, const std::vector<TLayerPlanes>& Layers,
                   const std::vector<TBlendSpanFunc>& Blends, const QRect& Area, int Threads,
                   const std::vector<TRowSpan>* AreaRows) {
  const QRect canvas(0, 0, Canvas.width(), Canvas.height());
  const QRect area = Area.isEmpty() ? canvas : (Area & canvas);
  if (area.isEmpty()) return;
  if (AreaRows && int(AreaRows->size()) != canvas.height()) AreaRows = nullptr;
  // Rows are reached from one pointer taken here: scanLine() may detach, and
  // the threads below must only write.
  uchar* const bits = Canvas.bits();
  const qsizetype stride = Canvas.bytesPerLine();
  // Rounded up, so 70 rows make 3 bands, the last one 6 rows tall.
  const int bandCount = (area.height() + kBandRows - 1) / kBandRows;
  // The right edge is computed because QRect::right() gives the last column, not the one past it.
  const int areaLeft = area.left(), areaRight = area.left() + area.width();
  // One layer read from rows sends the whole picture down the row path, which also takes layers
  // with planes in memory.
  const bool fromRows =
      std::any_of(Layers.begin(), Layers.end(), [](const TLayerPlanes& P) { return P.Rows != nullptr; });
  auto band = [&](int Band) {
    const int bandTop = area.top() + Band * kBandRows;
    const int bandBottom = std::min(area.top() + area.height(), bandTop + kBandRows);
    // Each row's columns to compose.
    int rowLeft[kBandRows], rowRight[kBandRows];
    for (int y = bandTop; y < bandBottom; ++y) {
      int& l = rowLeft[y - bandTop];
      int& r = rowRight[y - bandTop];
      l = areaLeft;
      r = areaRight;
      if (AreaRows) {
        l = std::max(l, (*AreaRows)[size_t(y)].First);
        r = std::min(r, (*AreaRows)[size_t(y)].End);
      }
      // Clears just the columns to compose; pixels outside them keep what they held.
      if (l < r) std::fill_n(reinterpret_cast<std::uint32_t*>(bits + y * stride) + l, r - l, 0u);
    }
    if (fromRows) {
      for (int y = bandTop; y < bandBottom; ++y)
        ComposeRowHidden(Layers, Blends, y, rowLeft[y - bandTop], rowRight[y - bandTop],
                         reinterpret_cast<std::uint32_t*>(bits + y * stride));
      return;
    }
    // Layer by layer within the band, not row by row: the canvas rows stay in cache while the
    // layers are stacked on them.
    for (size_t l = 0; l < Layers.size(); ++l) {
      const TLayerPlanes& p = Layers[l];
      const int y0 = std::max(bandTop, p.Top), y1 = std::min(bandBottom, p.Top + p.Height);
      const int left = std::max(areaLeft, p.Left), right = std::min(areaRight, p.Left + p.Width);
      if (y0 >= y1 || left >= right) continue;
      const TBlendSpanFunc blend = Blends[l];
      for (int y = y0; y < y1; ++y) {
        const qsizetype row = y - p.Top;
        int x0 = std::max(left, rowLeft[y - bandTop]), x1 = std::min(right, rowRight[y - bandTop]);
        if (x0 >= x1) continue;
        if (p.Spans) {
          x0 = std::max(x0, p.Left + p.Spans[row].First);
          x1 = std::min(x1, p.Left + p.Spans[row].End);
          if (x0 >= x1) continue;
        }
        const qsizetype column = x0 - p.Left;
        auto* dst = reinterpret_cast<std::uint32_t*>(bits + y * stride) + x0;
        blend(dst, p.R + row * p.StrideR + column, p.G + row * p.StrideG + column,
              p.B + row * p.StrideB + column, p.A + row * p.StrideA + column, x1 - x0, p.Opacity);
      }
    }
  };
  // Bands share no canvas row, so the threads write pixels, and the SpansOut entries of a layer's
  // rows, without locking.
  RunParallel(bandCount, Threads, band);
}

// Gives one span per layer row, in layer columns; rows with nothing to draw keep an empty span.
// Reads the A plane directly, so it needs a layer whose planes are in memory.
std::vector<TRowSpan> RowSpans(const TLayerPlanes& Planes) {
  std::vector<TRowSpan> spans(size_t(std::max(Planes.Height, 0)));
  if (Planes.Opacity == 0 || Planes.Width <= 0) return spans;
  for (int y = 0; y < Planes.Height; ++y) {
    const std::uint8_t* row = Planes.A + qsizetype(y) * Planes.StrideA;
    const int first = FirstNonZero(row, Planes.Width);
    if (first == Planes.Width) continue;
    spans[size_t(y)] = {first, LastNonZeroEnd(row, Planes.Width)};
  }
  return spans;
}

// Joins the spans into one rectangle in canvas coordinates, null when all are empty. For a layer
// at Left 10, Top 5 with row 2 spanning 3 to 8 and row 4 spanning 1 to 6, the result starts at
// (11, 7) and is 7 wide and 3 high.
QRect SpansBounds(const TLayerPlanes& Planes, const std::vector<TRowSpan>& Spans) {
  int top = -1, bottom = -1, left = INT_MAX, right = INT_MIN;
  for (int y = 0; y < int(Spans.size()); ++y) {
    const TRowSpan& span = Spans[size_t(y)];
    if (span.First >= span.End) continue;
    if (top < 0) top = y;
    bottom = y;
    left = std::min(left, span.First);
    right = std::max(right, span.End);
  }
  if (top < 0) return QRect();
  return QRect(Planes.Left + left, Planes.Top + top, right - left, bottom - top + 1);
}

TLayerPlanes LayerPlanes(const TPsdFileLayer& Layer) {
  TLayerPlanes planes;
  const TPsdFileChannels& channels = Layer.Channels();
  planes.Width = channels.Width();
  planes.Height = channels.Height();
  // The position comes from the first channel that is neither mask nor nil.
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
    // A channel of another size or without samples is not read, since the planes share one width
    // and height; it counts as zeros. For transparency that makes the layer invisible, whereas a
    // missing transparency channel makes it opaque.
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
