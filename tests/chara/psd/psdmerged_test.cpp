// Our render against the merged picture the writing program stored in the
// file, for real files whose visible layers are plain: normal mode, full
// opacity, no mask and no clipping.
#include <gtest/gtest.h>

#include <QtEndian>

#include "chara/psd/psdimageaviutl2.h"
#include "psdtestfiles.h"

namespace {

// The image data section after the layers: the composite as RGB planes, raw
// or PackBits. Read here on its own, so that a fault of the reader under test
// cannot hide in the reference.
QImage ReadMergedImage(const QString& Path) {
  QFile file(Path);
  if (!file.open(QIODevice::ReadOnly)) return QImage();
  const QByteArray bytes = file.readAll();
  const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
  const int channels = qFromBigEndian<quint16>(data + 12);
  const int height = int(qFromBigEndian<quint32>(data + 14));
  const int width = int(qFromBigEndian<quint32>(data + 18));
  qsizetype pos = 26;
  for (int section = 0; section < 3; ++section)  // colour mode, resources, layers
    pos += 4 + qsizetype(qFromBigEndian<quint32>(data + pos));
  const int compression = qFromBigEndian<quint16>(data + pos);
  pos += 2;
  std::vector<QByteArray> planes(3, QByteArray(qsizetype(width) * height, '\0'));
  if (compression == 0) {
    for (int c = 0; c < 3; ++c)
      planes[size_t(c)] = bytes.mid(pos + qsizetype(c) * width * height, qsizetype(width) * height);
  } else if (compression == 1) {
    qsizetype rows = pos + qsizetype(channels) * height * 2;
    for (int c = 0; c < 3; ++c)
      for (int y = 0; y < height; ++y) {
        const qsizetype end = rows + qFromBigEndian<quint16>(data + pos + (qsizetype(c) * height + y) * 2);
        int x = 0;
        while (rows < end) {
          const int n = data[rows++];
          if (n < 128) {
            for (int k = 0; k <= n; ++k, ++x)
              planes[size_t(c)][qsizetype(y) * width + x] = char(data[rows++]);
          } else if (n > 128) {
            for (int k = 0; k < 257 - n; ++k, ++x)
              planes[size_t(c)][qsizetype(y) * width + x] = char(data[rows]);
            ++rows;
          }
        }
      }
  } else {
    return QImage();
  }
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const qsizetype i = qsizetype(y) * width + x;
      image.setPixel(x, y, qRgb(quint8(planes[0][i]), quint8(planes[1][i]), quint8(planes[2][i])));
    }
  return image;
}

TEST(PsdMergedImage, PlainFilesRenderAsTheirWritersComposedThem) {
  if (!HasFixtures()) GTEST_SKIP() << "no fixture folder " << PLENVIK_FIXTURES_DIR;
  // Left out: mask and empty-layer (user masks), clipping-mask, the blend
  // mode and opacity files, and unicode_pathname, whose only layer is a
  // shape without pixels.
  const char* files[] = {"1layer.psd",
                         "2layers.psd",
                         "group.psd",
                         "hidden-groups.psd",
                         "hidden-layer.psd",
                         "empty-group.psd",
                         "broken-groups.psd",
                         "transparentbg-gimp.psd",
                         "semi-transparent-layers.psd"};
  for (const char* name : files) {
    TPSDImageAviUtl2 image;
    image.LoadFromFile(FixturePath(name));
    // Only files whose visible layers are plain belong here.
    for (const TPsdFileLayer* layer : image.Layers()) {
      if (layer->LayerType() != 0 || !layer->TreeVisible()) continue;
      EXPECT_EQ(layer->BlendMode(), TPsdFileBlandType::btNorm) << name;
      EXPECT_EQ(layer->TransParent(), 255) << name;
      EXPECT_EQ(layer->Clipping(), 0) << name;
      EXPECT_LT(layer->Channels().IndexOfColorType(TPsdFileColorType::ctMask), 0) << name;
    }
    const QImage merged = ReadMergedImage(FixturePath(name));
    const QImage& ours = image.Bitmap();
    ASSERT_EQ(merged.size(), ours.size()) << name;
    int compared = 0, worst = 0;
    for (int y = 0; y < ours.height(); ++y)
      for (int x = 0; x < ours.width(); ++x) {
        const QRgb p = ours.pixel(x, y);
        if (qAlpha(p) != 255) continue;
        const QRgb q = merged.pixel(x, y);
        worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                          std::abs(qBlue(p) - qBlue(q))});
        ++compared;
      }
    EXPECT_LE(worst, 2) << name;
    EXPECT_GT(compared, 0) << name;
  }
}

}  // namespace
