/*
 * Encodes one image as a GIF in memory through giflib, after reducing it to at most 256 palette
 * entries. The reduction keeps the exact colours when they fit and otherwise falls back to a
 * median cut over a coarse colour histogram. Pixels below the alpha threshold share one extra
 * index placed right after the colours, so the colour limit drops by one when there are any. The
 * encoder then turns the palette into a colour table and writes header, transparency block and
 * rows in that order. Failures leave as EPictureError.
 */
#include "persistence/gifwriter.h"

#include <gif_lib.h>

#include <QHash>
#include <QImage>
#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "persistence/bitmapex.h"
#include "persistence/usermessage.h"

namespace {

constexpr int kMaxEntries = 256;

// ---- palette reduction

bool SeeThrough(QRgb Pixel) { return qAlpha(Pixel) < kPaletteAlphaThreshold; }

// Pixels that differ only in alpha must share one entry: 0xC0FF0000 and 0xFFFF0000 both become
// 0xFFFF0000.
QRgb Opaque(QRgb Pixel) { return Pixel | 0xFF000000u; }

// The opaque colours of Image in order of first appearance, when they fit
// into Limit entries; false when there are more.
bool ExactColours(const QImage& Image, int Limit, QHash<QRgb, int>& Index, QList<QRgb>& Palette) {
  for (int y = 0; y < Image.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(Image.constScanLine(y));
    for (int x = 0; x < Image.width(); ++x) {
      if (SeeThrough(line[x])) continue;
      const QRgb colour = Opaque(line[x]);
      if (Index.contains(colour)) continue;
      // Tested only for a colour not seen before, so exactly Limit colours still fit. On false,
      // Index and Palette stay partly filled and the caller has to clear what it uses again.
      if (Palette.size() == Limit) return false;
      Index.insert(colour, int(Palette.size()));
      Palette.append(colour);
    }
  }
  return true;
}

// A colour's cell of the five-bit-a-channel histogram.
int CellOf(QRgb Colour) {
  // Red 255, green 128, blue 8 give 31, 16 and 1, hence cell 31744 + 512 + 1 = 32257.
  return (qRed(Colour) >> 3) << 10 | (qGreen(Colour) >> 3) << 5 | qBlue(Colour) >> 3;
}

// Undoes CellOf for one channel: the shift is 10, 5 or 0 for axis 0, 1 or 2.
int ChannelOfCell(int Cell, int Axis) { return (Cell >> (10 - 5 * Axis)) & 31; }

// The sums hold the full eight-bit channels, so a palette entry can be averaged more finely than
// the five-bit cells.
struct TCell {
  quint64 Count = 0, Red = 0, Green = 0, Blue = 0;
};

// A box of the median cut: the cells Order[Begin, End).
struct TBox {
  int Begin = 0, End = 0;
  quint64 Count = 0;
  int Axis = 0;    // the channel with the widest spread: 0 red, 1 green, 2 blue
  int Spread = 0;  // that channel's maximum minus minimum
};

TBox MakeBox(const std::vector<int>& Order, const std::vector<TCell>& Cells, int Begin, int End) {
  TBox box{Begin, End, 0, 0, 0};
  // The bounds start reversed, so the first cell sets both.
  std::array<int, 3> low{31, 31, 31}, high{0, 0, 0};
  for (int i = Begin; i < End; ++i) {
    box.Count += Cells[std::size_t(Order[std::size_t(i)])].Count;
    for (int axis = 0; axis < 3; ++axis) {
      const int value = ChannelOfCell(Order[std::size_t(i)], axis);
      low[std::size_t(axis)] = std::min(low[std::size_t(axis)], value);
      high[std::size_t(axis)] = std::max(high[std::size_t(axis)], value);
    }
  }
  for (int axis = 0; axis < 3; ++axis) {
    const int spread = high[std::size_t(axis)] - low[std::size_t(axis)];
    // On a tie the earlier channel wins, red before green before blue.
    if (spread > box.Spread) {
      box.Spread = spread;
      box.Axis = axis;
    }
  }
  return box;
}

// Splits boxes until there are Limit of them or none can be split: always
// the box whose pixel count times spread is largest, at the pixel median of
// its widest channel, so that both common colours and far-apart rare ones
// get entries of their own.
std::vector<TBox> MedianCut(std::vector<int>& Order, const std::vector<TCell>& Cells, int Limit) {
  std::vector<TBox> boxes{MakeBox(Order, Cells, 0, int(Order.size()))};
  while (int(boxes.size()) < Limit) {
    auto widest = boxes.end();
    quint64 best = 0;
    for (auto it = boxes.begin(); it != boxes.end(); ++it) {
      const quint64 score = it->Count * quint64(it->Spread);
      // A box of one cell has no spread and cannot be split.
      if (it->End - it->Begin > 1 && it->Spread > 0 && score > best) {
        best = score;
        widest = it;
      }
    }
    if (widest == boxes.end()) break;
    // A copy, because the entry behind widest is overwritten below while the old bounds and axis
    // are still needed.
    const TBox box = *widest;
    // Only this box's range is reordered, so the ranges of the other boxes keep their cells.
    std::sort(Order.begin() + box.Begin, Order.begin() + box.End,
              [&](int A, int B) { return ChannelOfCell(A, box.Axis) < ChannelOfCell(B, box.Axis); });
    quint64 running = 0;
    int split = box.Begin + 1;
    // Stopping before the last cell leaves at least one for the upper half. Counts 2, 5, 3 total
    // 10: after the second cell 7 * 2 >= 10, so the split falls behind it.
    for (int i = box.Begin; i < box.End - 1; ++i) {
      running += Cells[std::size_t(Order[std::size_t(i)])].Count;
      split = i + 1;
      if (running * 2 >= box.Count) break;
    }
    // Cells of one value of the channel stay together: a cut through them
    // would leave the spread of both halves as it was, and a lone colour far
    // from the rest would share its box for many more splits.
    const auto value = [&](int I) { return ChannelOfCell(Order[std::size_t(I)], box.Axis); };
    int forward = split;
    while (forward < box.End && value(forward - 1) == value(forward)) ++forward;
    // Channel values 3, 7, 7, 9 with a split at 2 move on to 3, before the 9. With 3, 7, 7 the run
    // reaches the end of the box, so the split goes back to 1 instead; neither half ends up empty.
    if (forward < box.End) {
      split = forward;
    } else {
      while (split > box.Begin + 1 && value(split - 1) == value(split)) --split;
    }
    *widest = MakeBox(Order, Cells, box.Begin, split);
    // Must follow the assignment above: push_back may move the vector's storage and leave widest
    // dangling.
    boxes.push_back(MakeBox(Order, Cells, split, box.End));
  }
  return boxes;
}

void ReduceByMedianCut(const QImage& Image, int Limit, TPalettePicture& Picture) {
  // One cell for each 15-bit value. Colours that fall into the same cell can't be told apart from
  // here on and get the same entry.
  std::vector<TCell> cells(1 << 15);
  for (int y = 0; y < Image.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(Image.constScanLine(y));
    for (int x = 0; x < Image.width(); ++x) {
      if (SeeThrough(line[x])) continue;
      TCell& cell = cells[std::size_t(CellOf(line[x]))];
      ++cell.Count;
      cell.Red += quint64(qRed(line[x]));
      cell.Green += quint64(qGreen(line[x]));
      cell.Blue += quint64(qBlue(line[x]));
    }
  }
  std::vector<int> order;
  // This runs only after ExactColours found too many opaque colours, so order is never empty and
  // each box holds at least one counted pixel.
  for (int cell = 0; cell < int(cells.size()); ++cell)
    if (cells[std::size_t(cell)].Count > 0) order.push_back(cell);
  std::vector<quint8> entryOfCell(cells.size(), 0);
  for (const TBox& box : MedianCut(order, cells, Limit)) {
    TCell sum;
    for (int i = box.Begin; i < box.End; ++i) {
      const int cell = order[std::size_t(i)];
      const TCell& c = cells[std::size_t(cell)];
      sum.Count += c.Count;
      sum.Red += c.Red;
      sum.Green += c.Green;
      sum.Blue += c.Blue;
      // The box's mean is appended after this loop, so the present size is the index it will get.
      // Limit is at most 256, so the index fits a byte.
      entryOfCell[std::size_t(cell)] = quint8(Picture.Palette.size());
    }
    // Adding half the count rounds to the nearest value: a total of 7 over 2 pixels gives 4, not
    // 3. Count is above zero because only filled cells are in order.
    const auto mean = [&](quint64 Total) { return int((Total + sum.Count / 2) / sum.Count); };
    Picture.Palette.append(qRgb(mean(sum.Red), mean(sum.Green), mean(sum.Blue)));
  }
  // See-through pixels keep index 0 for now; ReducePalette overwrites them once it knows the
  // transparent index.
  auto* out = reinterpret_cast<quint8*>(Picture.Indexes.data());
  for (int y = 0; y < Image.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(Image.constScanLine(y));
    for (int x = 0; x < Image.width(); ++x, ++out)
      if (!SeeThrough(line[x])) *out = entryOfCell[std::size_t(CellOf(line[x]))];
  }
}

// ---- encoding

int AppendToArray(GifFileType* Gif, const GifByteType* Data, int Length) {
  // UserData is the byte array handed to EGifOpen. giflib takes a returned count other than Length
  // as a failed write.
  static_cast<QByteArray*>(Gif->UserData)->append(reinterpret_cast<const char*>(Data), Length);
  return Length;
}

// Closes the encoder when an exception leaves EncodeGif early; the error is dropped since another
// one is already on its way. Closing may still write, so the byte array must outlive the handle.
struct TGifCloser {
  void operator()(GifFileType* Gif) const {
    int error = 0;
    EGifCloseFile(Gif, &error);
  }
};

struct TMapFree {
  void operator()(ColorMapObject* Map) const { GifFreeMapObject(Map); }
};

[[noreturn]] void Fail(const QString& Name, int Error) {
  // giflib returns null for a code it doesn't know, in which case the number itself is shown.
  const char* text = GifErrorString(Error);
  throw EPictureError(QStringLiteral("「%1」を書き込めません：%2")
                          .arg(Name, ReasonWithSystemText(QStringLiteral("GIF 画像を書き出せませんでした"),
                                                          text ? QString::fromLatin1(text)
                                                               : QStringLiteral("GIF error %1").arg(Error))));
}

}  // namespace

TPalettePicture ReducePalette(const QImage& Image) {
  // Every later pass reads the scan lines as QRgb with unpremultiplied colours, which this format
  // guarantees.
  const QImage pixels = Image.convertToFormat(QImage::Format_ARGB32);
  TPalettePicture picture;
  picture.Width = pixels.width();
  picture.Height = pixels.height();
  // One byte a pixel, rows packed without padding. The cast keeps the product from being computed
  // in int.
  picture.Indexes = QByteArray(qsizetype(picture.Width) * picture.Height, '\0');
  bool seeThrough = false;
  for (int y = 0; y < pixels.height() && !seeThrough; ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
    seeThrough = std::any_of(line, line + pixels.width(), SeeThrough);
  }
  // One entry is held back for transparency, so 255 colours are left when any pixel is
  // see-through.
  const int limit = kMaxEntries - (seeThrough ? 1 : 0);

  QHash<QRgb, int> index;
  if (ExactColours(pixels, limit, index, picture.Palette)) {
    auto* out = reinterpret_cast<quint8*>(picture.Indexes.data());
    for (int y = 0; y < pixels.height(); ++y) {
      const auto* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
      for (int x = 0; x < pixels.width(); ++x, ++out)
        if (!SeeThrough(line[x])) *out = quint8(index.value(Opaque(line[x])));
    }
  } else {
    // ExactColours left its first colours behind; with them the median cut would number its
    // entries from the wrong start.
    picture.Palette.clear();
    ReduceByMedianCut(pixels, limit, picture);
  }

  if (seeThrough) {
    // With 3 colours the index is 3, one past the palette, which itself holds no transparent
    // entry. A wholly see-through image has an empty palette and index 0.
    picture.TransparentIndex = int(picture.Palette.size());
    auto* out = reinterpret_cast<quint8*>(picture.Indexes.data());
    for (int y = 0; y < pixels.height(); ++y) {
      const auto* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
      for (int x = 0; x < pixels.width(); ++x, ++out)
        if (SeeThrough(line[x])) *out = quint8(picture.TransparentIndex);
    }
  }
  return picture;
}

QByteArray EncodeGif(const QImage& Image, const QString& Name) {
  if (Image.isNull()) throw EPictureError(QStringLiteral("「%1」を書き込めません：画像が空です").arg(Name));
  if (Image.width() > kGifLargestSide || Image.height() > kGifLargestSide)
    throw EPictureError(QStringLiteral("「%1」を書き込めません：GIF 画像は一辺 %2 画素までです")
                            .arg(Name)
                            .arg(kGifLargestSide));
  const TPalettePicture picture = ReducePalette(Image);

  // The colour table of a GIF holds a power of two entries, at least two.
  const int entries = int(picture.Palette.size()) + (picture.TransparentIndex >= 0 ? 1 : 0);
  // Five colours and a transparent index make 6 entries and a table of 8; a single colour still
  // gets 2.
  int tableSize = 2;
  while (tableSize < entries) tableSize *= 2;
  // Slots past the palette, the transparent one among them, stay black.
  std::vector<GifColorType> colours(std::size_t(tableSize), GifColorType{0, 0, 0});
  for (qsizetype i = 0; i < picture.Palette.size(); ++i)
    colours[std::size_t(i)] =
        GifColorType{GifByteType(qRed(picture.Palette[i])), GifByteType(qGreen(picture.Palette[i])),
                     GifByteType(qBlue(picture.Palette[i]))};
  const std::unique_ptr<ColorMapObject, TMapFree> map(GifMakeMapObject(tableSize, colours.data()));
  if (!map) Fail(Name, E_GIF_ERR_NOT_ENOUGH_MEM);

  // Declared before gif so that it is destroyed after it: closing the encoder can still append
  // here.
  QByteArray bytes;
  int error = 0;
  std::unique_ptr<GifFileType, TGifCloser> gif(EGifOpen(&bytes, AppendToArray, &error));
  if (!gif) Fail(Name, error);
  // Transparency needs the GIF89 format, and the version has to be set before the screen
  // descriptor, which writes the file header.
  EGifSetGifVersion(gif.get(), true);
  if (EGifPutScreenDesc(gif.get(), picture.Width, picture.Height, 8, 0, map.get()) == GIF_ERROR)
    Fail(Name, gif->Error);
  // A graphics control block applies to the image that follows it, so it goes before the image
  // descriptor.
  if (picture.TransparentIndex >= 0) {
    GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 0, picture.TransparentIndex};
    GifByteType block[4];
    const size_t length = EGifGCBToExtension(&control, block);
    if (EGifPutExtension(gif.get(), GRAPHICS_EXT_FUNC_CODE, int(length), block) == GIF_ERROR)
      Fail(Name, gif->Error);
  }
  // The null map makes the image use the screen's colour table; without interlacing the rows
  // follow from top to bottom.
  if (EGifPutImageDesc(gif.get(), 0, 0, picture.Width, picture.Height, false, nullptr) == GIF_ERROR)
    Fail(Name, gif->Error);
  // EGifPutLine takes a writable row and may alter it, so each row is copied here first.
  QByteArray line(picture.Width, '\0');
  for (int y = 0; y < picture.Height; ++y) {
    std::copy_n(picture.Indexes.constData() + qsizetype(y) * picture.Width, picture.Width, line.data());
    if (EGifPutLine(gif.get(), reinterpret_cast<GifPixelType*>(line.data()), picture.Width) == GIF_ERROR)
      Fail(Name, gif->Error);
  }
  // Closing writes the end of the file, so bytes is complete only after this. It is done by hand
  // to catch a failure, and release keeps TGifCloser from closing the handle a second time.
  if (EGifCloseFile(gif.release(), &error) == GIF_ERROR) Fail(Name, error);
  return bytes;
}
