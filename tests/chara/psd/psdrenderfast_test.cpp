// The fast paths of a render (only the changed rectangle composed again,
// only each row's non-transparent span blended, bands on several threads,
// layers decoded concurrently) against the plain render: the whole canvas,
// every pixel of every layer, one thread.
#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>

#include "chara/psd/filebytes.h"
#include "chara/psd/psdchanneldata.h"
#include "chara/psd/psdcompose.h"
#include "chara/psd/psdimagebitmap.h"
#include "chara/psd/psdlayerrows.h"
#include "chara/psd/psdparallel.h"
#include "psdtestfiles.h"

using namespace psdtest;

namespace {

// Restores the thread count a test changed.
class TThreadCount {
 public:
  explicit TThreadCount(int Count) { SetPsdThreadCount(Count); }
  ~TThreadCount() { SetPsdThreadCount(0); }
};

// A layer whose transparency is a soft-edged ellipse in its rectangle, with
// transparent margins, and colours that vary per pixel.
Layer EllipseLayer(QRandomGenerator& Random, int Serial, int CanvasW, int CanvasH) {
  const int w = 10 + Random.bounded(CanvasW * 2 / 3), h = 10 + Random.bounded(CanvasH * 2 / 3);
  const int left = Random.bounded(-w / 2, CanvasW - w / 2), top = Random.bounded(-h / 2, CanvasH - h / 2);
  Layer l;
  l.Left = left;
  l.Top = top;
  l.Right = left + w;
  l.Bottom = top + h;
  l.Name = "layer " + QByteArray::number(Serial);
  static const QByteArray modes[] = {"norm", "norm", "norm", "mul ", "scrn", "over", "lddg", "lbrn"};
  l.BlendKey = modes[Random.bounded(8)];
  l.Opacity = Random.bounded(4) == 0 ? Random.bounded(256) : 255;
  QByteArray a(qsizetype(w) * h, '\0'), r(a.size(), '\0'), g(a.size(), '\0'), b(a.size(), '\0');
  const double rx = w / 2.0, ry = h / 2.0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double dx = (x + 0.5 - rx) / rx, dy = (y + 0.5 - ry) / ry, d = std::sqrt(dx * dx + dy * dy);
      const qsizetype i = qsizetype(y) * w + x;
      a[i] = char(d >= 1 ? 0 : d > 0.8 ? int((1 - d) * 5 * 255) : 255);
      r[i] = char((x * 7 + Serial * 31) & 0xFF);
      g[i] = char((y * 5 + Serial * 17) & 0xFF);
      b[i] = char(Random.bounded(256));
    }
  // Every way a render reads a channel: decoded whole (ZIP), in place (raw),
  // by rows found from their counts (PackBits) or by walking its packets
  // (PackBits followed by bytes the counts leave out).
  const int kind = Serial % 4;
  const int compression = kind == 0 ? kZip : kind == 2 ? kRaw : kPackBits;
  l.Channels = {
      {-1, a, compression, {}}, {0, r, compression, {}}, {1, g, compression, {}}, {2, b, compression, {}}};
  if (kind == 3)
    for (Channel& c : l.Channels)
      c.Data = EncodeSamples(c.Samples, w, h, kPackBits) + QByteArray(3, char(0x80));
  return l;
}

Document RandomDocument(QRandomGenerator& Random) {
  Document d;
  d.Width = 300;
  d.Height = 220;
  int serial = 0;
  for (int f = 0; f < 4; ++f) {
    d.Layers.push_back(FolderEnd());
    for (int k = 0; k < 6; ++k) {
      Layer l = EllipseLayer(Random, serial++, d.Width, d.Height);
      l.Flags = Random.bounded(2) ? 2 : 0;
      d.Layers.push_back(l);
    }
    d.Layers.push_back(FolderLayer("folder " + QByteArray::number(f)));
  }
  for (int k = 0; k < 4; ++k) d.Layers.push_back(EllipseLayer(Random, serial++, d.Width, d.Height));
  return d;
}

// The plain render of what Image shows now.
QImage PlainRender(TPSDImage& Image) {
  QImage canvas(Image.Width(), Image.Height(), QImage::Format_ARGB32);
  std::vector<TLayerPlanes> planes;
  std::vector<TBlendSpanFunc> blends;
  for (TPsdFileLayer* layer : Image.DrawnLayers()) {
    EXPECT_TRUE(layer->LoadImage());
    TLayerPlanes p = LayerPlanes(*layer);
    p.Spans = nullptr;
    planes.push_back(p);
    blends.push_back(Image.BlendTable()[size_t(layer->FBlendMode)]);
  }
  ComposeLayers(canvas, planes, blends, QRect(), 1);
  return canvas;
}

}  // namespace

TEST(PsdRenderFast, EveryVisibilityStateGivesThePlainRenderByteForByte) {
  for (const auto& [seed, threadCount] : {std::pair{20261212u, 4}, {7u, 1}}) {
    TThreadCount threads(threadCount);
    QRandomGenerator random(seed);
    TPsdTestFiles files;
    const QString path = files.Put(QStringLiteral("random.psd"), RandomDocument(random));
    TPsdImageBitmap image;
    image.LoadFromFile(path);
    ASSERT_GT(image.Layers().Count(), 20);
    image.Render();  // the first render reads the layers on several threads
    ASSERT_EQ(image.Bitmap(), PlainRender(image)) << "seed " << seed;
    for (int step = 0; step < 60; ++step) {
      // One to three nodes change, folders included.
      const int changes = 1 + random.bounded(3);
      for (int c = 0; c < changes; ++c) {
        TPsdFileTree* node = image.TreeLists().GetTrees(random.bounded(image.TreeLists().Count() - 1));
        node->FVisible = !node->FVisible;
      }
      image.Render();
      const QImage plain = PlainRender(image);
      ASSERT_EQ(image.Bitmap().size(), plain.size());
      ASSERT_EQ(0, std::memcmp(image.Bitmap().constBits(), plain.constBits(), size_t(plain.sizeInBytes())))
          << "seed " << seed << ", step " << step;
    }
    // Nothing changed: nothing to compose, the same picture.
    const QImage before = image.Bitmap();
    image.Render();
    EXPECT_EQ(image.Bitmap(), before);
  }
}

// The canvas and the layers' file data live in blocks of their own: a copy
// of the picture keeps its pixels after the image is freed, and the layers
// read into one block draw after a reload as before.
TEST(PsdRenderFast, ACopyOfThePictureOutlivesItsImage) {
  QRandomGenerator random(31);
  TPsdTestFiles files;
  const QString path = files.Put(QStringLiteral("random.psd"), RandomDocument(random));
  auto image = std::make_unique<TPsdImageBitmap>();
  image->LoadFromFile(path);
  const QImage expected = PlainRender(*image);
  const QImage copy = image->Bitmap();
  ASSERT_EQ(copy, expected);
  image->LoadFromFile(path);
  EXPECT_EQ(image->Bitmap(), expected);
  image.reset();
  EXPECT_EQ(copy, expected);
}

TEST(PsdRenderFast, ALayerShownForTheFirstTimeIsComposedOverItsWholeBox) {
  // Its opaque pixels are only at its corners, two of them off the canvas;
  // its spans are not known before it is drawn.
  Document d;
  d.Width = 40;
  d.Height = 30;
  Layer corners;
  corners.Left = 25;
  corners.Top = -5;
  corners.Right = 45;
  corners.Bottom = 20;
  corners.Name = "corners";
  corners.Flags = 2;
  const int w = 20, h = 25;
  QByteArray a(w * h, '\0'), colour(w * h, char(0x90));
  for (const auto& [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}, {3, 9}})
    a[y * w + x] = char(200);
  corners.Channels = {
      {-1, a, kPackBits, {}}, {0, colour, kPackBits, {}}, {1, colour, kRaw, {}}, {2, colour, kPackBits, {}}};
  d.Layers = {SolidLayer("under", 5, 5, 35, 25, 0x30, 0x40, 0x50, 180, kPackBits), corners};
  for (const int threads : {1, 3}) {
    TThreadCount count(threads);
    TPsdTestFiles files;
    TPsdImageBitmap image;
    image.LoadFromFile(files.Put(QStringLiteral("corners.psd"), d));
    image.Render();
    ASSERT_EQ(image.Bitmap(), PlainRender(image));
    TPsdFileTree* shown = image.Layers()[1]->Tree();
    for (int step = 0; step < 3; ++step) {
      shown->FVisible = !shown->FVisible;
      image.Render();
      ASSERT_EQ(image.Bitmap(), PlainRender(image)) << threads << " threads, step " << step;
    }
    EXPECT_EQ(image.Bitmap().pixel(28, 4), qRgba(0x90, 0x90, 0x90, 200));
    // Its spans hold its drawn pixels only: the corner rows inside the canvas.
    EXPECT_EQ(image.Layers()[1]->FCoverage, QRect(25, 4, 4, 16));
  }
}

TEST(PsdRenderFast, SpansCoverEveryPixelThatIsNotTransparent) {
  const std::uint8_t alpha[] = {0, 0, 5, 0, 9, 0,  //
                                0, 0, 0, 0, 0, 0,  //
                                1, 0, 0, 0, 0, 0,  //
                                0, 0, 0, 0, 0, 7};
  TLayerPlanes planes;
  planes.Left = 10;
  planes.Top = 20;
  planes.Width = 6;
  planes.Height = 4;
  planes.A = alpha;
  planes.StrideA = 6;
  const std::vector<TRowSpan> spans = RowSpans(planes);
  ASSERT_EQ(spans.size(), 4u);
  EXPECT_EQ(spans[0].First, 2);
  EXPECT_EQ(spans[0].End, 5);
  EXPECT_EQ(spans[1].First, spans[1].End);
  EXPECT_EQ(spans[2].First, 0);
  EXPECT_EQ(spans[2].End, 1);
  EXPECT_EQ(spans[3].First, 5);
  EXPECT_EQ(spans[3].End, 6);
  EXPECT_EQ(SpansBounds(planes, spans), QRect(10, 20, 6, 4));
  planes.Opacity = 0;  // nothing of it is ever drawn
  EXPECT_EQ(SpansBounds(planes, RowSpans(planes)), QRect());
}

TEST(PsdRenderFast, AFailingTaskStopsTheOthersAndItsErrorArrives) {
  std::atomic<int> ran{0};
  EXPECT_THROW(RunParallel(1000, 4,
                           [&](int Index) {
                             ++ran;
                             std::this_thread::sleep_for(std::chrono::milliseconds(1));
                             if (Index == 3) throw std::runtime_error("bad layer");
                           }),
               std::runtime_error);
  EXPECT_LT(ran.load(), 1000);
  std::vector<int> done(500, 0);
  RunParallel(500, 8, [&](int Index) { done[size_t(Index)] += 1; });
  EXPECT_EQ(std::count(done.begin(), done.end(), 1), 500);
}

TEST(PsdRenderFast, ThumbnailsAreTheFullRenderSampledAtPixelCentres) {
  QRandomGenerator random(7);
  TPsdTestFiles files;
  const QString path = files.Put(QStringLiteral("random.psd"), RandomDocument(random));
  for (int step = 0; step < 8; ++step) {
    // A fresh image reads only sampled rows; the other one has every layer.
    TPsdImageBitmap fresh, full;
    fresh.LoadFromFile(path);
    full.LoadFromFile(path);
    for (int i = 0; i < fresh.TreeLists().Count() - 1; ++i) {
      const bool visible = random.bounded(3) != 0;
      fresh.TreeLists().GetTrees(i)->FVisible = visible;
      full.TreeLists().GetTrees(i)->FVisible = visible;
    }
    const QSize size = step % 2 ? QSize(100, 100) : QSize(37, 251);
    const QImage thumbnail = fresh.RenderThumbnail(size.width(), size.height());
    const QImage& canvas = full.Bitmap();
    ASSERT_EQ(thumbnail.size(), size);
    for (int y = 0; y < size.height(); ++y)
      for (int x = 0; x < size.width(); ++x) {
        const int cx = (2 * x + 1) * canvas.width() / (2 * size.width());
        const int cy = (2 * y + 1) * canvas.height() / (2 * size.height());
        ASSERT_EQ(thumbnail.pixel(x, y), canvas.pixel(cx, cy)) << step << " at " << x << "," << y;
      }
    // The sampled rows of PackBits layers were all they needed.
    int whole = 0;
    for (TPsdFileLayer* layer : fresh.DrawnLayers()) whole += layer->ImageLoaded() ? 1 : 0;
    EXPECT_LT(whole, int(fresh.DrawnLayers().size())) << step;
    EXPECT_EQ(full.RenderThumbnail(size.width(), size.height()), thumbnail) << step;
  }
}

namespace {

// Samples of one channel: runs, with a random sample in every fourth place.
QByteArray ChannelSamples(QRandomGenerator& Random, int Width, int Height) {
  QByteArray samples(Width * Height, '\0');
  for (int i = 0; i < samples.size(); ++i)
    samples[i] = char(Random.bounded(4) == 0 ? Random.bounded(256) : i / 9);
  return samples;
}

}  // namespace

TEST(PsdRenderFast, RowsDecodedAloneAreTheRowsOfTheWholeChannel) {
  QRandomGenerator random(11);
  const int w = 57, h = 23;
  const QByteArray samples = ChannelSamples(random, w, h);
  const std::vector<int> rows = {0, 3, 3, 4, 10, 22};
  for (const int compression : {kRaw, kPackBits}) {
    QByteArray data;
    Put16(data, compression);
    data += EncodeSamples(samples, w, h, compression);
    std::vector<std::uint8_t> out;
    ASSERT_TRUE(DecodeChannelRows(data, w, h, rows, out));
    ASSERT_EQ(out.size(), rows.size() * w);
    for (size_t i = 0; i < rows.size(); ++i)
      EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(out.data()) + i * w, w), samples.mid(rows[i] * w, w))
          << compression << " row " << rows[i];
    // Cut short before the last row asked for.
    EXPECT_THROW(DecodeChannelRows(data.left(data.size() / 2), w, h, rows, out), Exception) << compression;
  }
  QByteArray zip;
  Put16(zip, kZip);
  zip += EncodeSamples(samples, w, h, kZip);
  std::vector<std::uint8_t> out;
  EXPECT_FALSE(DecodeChannelRows(zip, w, h, rows, out));
}

TEST(PsdRenderFast, RowsReadFromTheFileDataAreTheRowsOfTheWholeDecode) {
  QRandomGenerator random(5);
  const int w = 61, h = 23;
  const QByteArray samples = ChannelSamples(random, w, h);
  struct TCase {
    const char* Name;
    int Compression;
    QByteArray Tail;     // bytes after the rows that no count covers
    bool ByCountsAlone;  // ReadChannelRows takes it
  };
  const std::vector<int> rows = {0, 3, 3, 4, 10, 22};
  TPsdTestFiles files;
  for (const TCase& c : {TCase{"raw", kRaw, {}, true}, TCase{"packbits", kPackBits, {}, true},
                         TCase{"packbits with a tail", kPackBits, QByteArray(2, char(0x80)), false}}) {
    QByteArray data;
    Put16(data, c.Compression);
    data += EncodeSamples(samples, w, h, c.Compression) + c.Tail;
    TChannelImage whole;
    DecodeChannelData(data, w, h, whole);
    auto wholeRow = [&](int Y, int X0, int X1) {
      return QByteArray(reinterpret_cast<const char*>(whole.data()) + Y * w + X0, X1 - X0);
    };
    TPlaneRows plane;
    ASSERT_TRUE(plane.SetChannel(data, w, h)) << c.Name;
    std::vector<std::uint8_t> buffer(w);
    for (int k = 0; k < 40; ++k) {
      const int y = random.bounded(h), x0 = random.bounded(w), x1 = x0 + random.bounded(w - x0 + 1);
      std::fill(buffer.begin(), buffer.end(), 0xEE);
      const std::uint8_t* row = plane.Row(y, x0, x1, buffer.data());
      EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(row) + x0, x1 - x0), wholeRow(y, x0, x1))
          << c.Name << " row " << y << " columns " << x0 << ".." << x1;
    }
    // From a file, past a head that holds none of it.
    const QString path = files.Put(QStringLiteral("rows.bin"), QByteArray(10, 'x') + data);
    TFileRangeReader reader(std::make_shared<const TFileBytes>(path, 4));
    const std::vector<int> columns = {0, 1, 1, 17, 40, w - 1};
    std::vector<std::uint8_t> out;
    ASSERT_EQ(ReadChannelSamples(reader, 10, data.size(), w, h, rows, columns, out), c.ByCountsAlone)
        << c.Name;
    if (!c.ByCountsAlone) continue;
    ASSERT_EQ(out.size(), rows.size() * columns.size());
    for (size_t i = 0; i < rows.size(); ++i)
      for (size_t k = 0; k < columns.size(); ++k)
        EXPECT_EQ(out[i * columns.size() + k], whole[size_t(rows[i] * w + columns[k])])
            << c.Name << " row " << rows[i] << " column " << columns[k];
    plane.Samples(rows[4], columns.data(), int(columns.size()), out.data());
    for (size_t k = 0; k < columns.size(); ++k)
      EXPECT_EQ(out[k], whole[size_t(rows[4] * w + columns[k])]) << c.Name << " column " << columns[k];
  }
  // A run longer than its row's count, counts adding up to the data: the
  // whole decode runs past the end, and so does the row.
  QByteArray crossing;
  Put16(crossing, kPackBits);
  crossing += QByteArray::fromHex("00010003") + QByteArray::fromHex("FD07FD08");
  TChannelImage whole;
  EXPECT_EQ(ErrorOf([&] { DecodeChannelData(crossing, 4, 2, whole); }),
            "データが途中で終わっています。ファイルが壊れているか、書き込みの途中です");
  TPlaneRows plane;
  ASSERT_TRUE(plane.SetChannel(crossing, 4, 2));
  std::uint8_t buffer[4];
  EXPECT_EQ(ErrorOf([&] { plane.Row(0, 0, 4, buffer); }),
            "データが途中で終わっています。ファイルが壊れているか、書き込みの途中です");
}
