#pragma once

// Picture files of the kinds other programs write, made byte for byte with
// libpng and libjpeg: Qt's writers pick their own depths and colour types,
// so they cannot make a 2-bit palette PNG or a CMYK JPEG.

#include <jpeglib.h>
#include <png.h>

#include <QColor>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QString>
#include <cstdio>
#include <vector>

#include "persistence/gifwriter.h"

namespace picturekinds {

// Eight blocks (four across, two down) whose palette index repeats over
// Colours entries: a decoder that mixes up rows, columns or bits shows it.
inline int BlockIndex(int X, int Y, int Width, int Height, int Colours) {
  return (X * 4 / Width + 4 * (Y * 2 / Height)) % Colours;
}

inline QColor BlockColour(int Index) {
  static const QColor colours[] = {QColor(255, 165, 0),  QColor(20, 40, 200), QColor(240, 240, 240),
                                   QColor(10, 120, 30),  QColor(200, 30, 60), QColor(90, 90, 90),
                                   QColor(250, 230, 40), QColor(0, 0, 0)};
  return colours[Index % 8];
}

// The blocks as 32-bit pixels; with Colours of 1 the picture is one colour.
inline QImage Blocks(QSize Size, int Colours) {
  QImage image(Size, QImage::Format_ARGB32);
  for (int y = 0; y < Size.height(); ++y)
    for (int x = 0; x < Size.width(); ++x)
      image.setPixel(x, y, BlockColour(BlockIndex(x, y, Size.width(), Size.height(), Colours)).rgb());
  return image;
}

struct TPngKind {
  int ColorType;  // PNG_COLOR_TYPE_*
  int BitDepth;
  bool Interlaced = false;
};

// Writes the blocks as a PNG of that colour type and depth. Palette files
// hold Colours entries (one for a one-colour picture, as ImageMagick writes
// it); grey ones hold the blocks' grey levels cut to the depth, 16-bit ones
// each sample stretched to 16 bits.
inline bool WritePng(const QString& Path, QSize Size, TPngKind Kind, int Colours) {
  FILE* file = std::fopen(QFile::encodeName(Path).constData(), "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  bool written = false;
  if (png && info && !setjmp(png_jmpbuf(png))) {
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(Size.width()), png_uint_32(Size.height()), Kind.BitDepth,
                 Kind.ColorType, Kind.Interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    if (Kind.ColorType == PNG_COLOR_TYPE_PALETTE) {
      for (int i = 0; i < Colours; ++i) {
        const QColor c = BlockColour(i);
        palette.push_back(png_color{png_byte(c.red()), png_byte(c.green()), png_byte(c.blue())});
      }
      png_set_PLTE(png, info, palette.data(), int(palette.size()));
    }
    png_write_info(png, info);
    const int channels = png_get_channels(png, info);
    const int sampleBytes = Kind.BitDepth == 16 ? 2 : 1;
    std::vector<std::vector<png_byte>> rows(std::size_t(Size.height()));
    for (int y = 0; y < Size.height(); ++y) {
      std::vector<png_byte>& row = rows[std::size_t(y)];
      row.assign(std::size_t(png_get_rowbytes(png, info)), 0);
      for (int x = 0; x < Size.width(); ++x) {
        const int index = BlockIndex(x, y, Size.width(), Size.height(), Colours);
        const QColor c = BlockColour(index);
        const int grey = qGray(c.rgb());
        if (Kind.BitDepth < 8) {
          // Palette indexes and low grey levels pack several to a byte, the
          // leftmost pixel in the highest bits.
          const int value = Kind.ColorType == PNG_COLOR_TYPE_PALETTE ? index : grey >> (8 - Kind.BitDepth);
          const int perByte = 8 / Kind.BitDepth;
          const int shift = 8 - Kind.BitDepth * (x % perByte + 1);
          row[std::size_t(x / perByte)] |= png_byte(value << shift);
          continue;
        }
        std::vector<int> samples;
        if (Kind.ColorType == PNG_COLOR_TYPE_PALETTE) samples = {index};
        if (Kind.ColorType == PNG_COLOR_TYPE_GRAY) samples = {grey};
        if (Kind.ColorType == PNG_COLOR_TYPE_GRAY_ALPHA) samples = {grey, x < Size.width() / 8 ? 0 : 255};
        if (Kind.ColorType == PNG_COLOR_TYPE_RGB) samples = {c.red(), c.green(), c.blue()};
        if (Kind.ColorType == PNG_COLOR_TYPE_RGB_ALPHA) samples = {c.red(), c.green(), c.blue(), 255};
        for (int s = 0; s < channels; ++s) {
          png_byte* at = &row[std::size_t((x * channels + s) * sampleBytes)];
          at[0] = png_byte(samples[std::size_t(s)]);
          if (sampleBytes == 2) at[1] = png_byte(samples[std::size_t(s)]);
        }
      }
    }
    std::vector<png_bytep> pointers;
    for (auto& row : rows) pointers.push_back(row.data());
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    written = true;
  }
  png_destroy_write_struct(&png, &info);
  return std::fclose(file) == 0 && written;
}

// Writes the blocks as a CMYK JPEG marked as Adobe's (inverted samples), as
// print programs write them.
inline bool WriteCmykJpeg(const QString& Path, QSize Size, int Colours) {
  FILE* file = std::fopen(QFile::encodeName(Path).constData(), "wb");
  if (!file) return false;
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr error{};
  cinfo.err = jpeg_std_error(&error);
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, file);
  cinfo.image_width = JDIMENSION(Size.width());
  cinfo.image_height = JDIMENSION(Size.height());
  cinfo.input_components = 4;
  cinfo.in_color_space = JCS_CMYK;
  jpeg_set_defaults(&cinfo);
  jpeg_set_colorspace(&cinfo, JCS_CMYK);
  cinfo.write_Adobe_marker = TRUE;
  jpeg_set_quality(&cinfo, 95, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<JSAMPLE> row(std::size_t(Size.width()) * 4);
  for (int y = 0; y < Size.height(); ++y) {
    for (int x = 0; x < Size.width(); ++x) {
      const QColor c = BlockColour(BlockIndex(x, y, Size.width(), Size.height(), Colours));
      // Adobe's CMYK is stored inverted: 255 - C is the red share, K none.
      JSAMPLE* at = &row[std::size_t(x) * 4];
      at[0] = JSAMPLE(c.red());
      at[1] = JSAMPLE(c.green());
      at[2] = JSAMPLE(c.blue());
      at[3] = 255;
    }
    JSAMPROW pointer = row.data();
    jpeg_write_scanlines(&cinfo, &pointer, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  return std::fclose(file) == 0;
}

// Baseline or progressive JPEG through Qt's writer.
inline bool WriteJpeg(const QString& Path, QSize Size, int Colours, bool Progressive) {
  QImageWriter writer(Path, "jpeg");
  writer.setQuality(95);
  writer.setProgressiveScanWrite(Progressive);
  return writer.write(Blocks(Size, Colours).convertToFormat(QImage::Format_RGB32));
}

inline bool WriteGif(const QString& Path, QSize Size, int Colours) {
  QFile file(Path);
  return file.open(QIODevice::WriteOnly) && file.write(EncodeGif(Blocks(Size, Colours), Path)) > 0;
}

inline bool WriteQt(const QString& Path, const QImage& Image, const char* Format) {
  return Image.save(Path, Format);
}

}  // namespace picturekinds
