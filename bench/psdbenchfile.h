#pragma once

// A large character-sheet-like PSD for the PSD benchmarks, written once per
// process into a temporary folder: 3000 x 4500 canvas, 300 PackBits layers of
// about 2100 x 2100 pixels in nested folders (10 top folders of 3 sub-folders
// of 10 layers; in each top folder only the first sub-folder is visible, so
// 100 layers are drawn). Rows are written already encoded so that making the
// file takes a second, not minutes.
#include <sys/resource.h>

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <vector>

#include "../tests/chara/psd/psdtestwriter.h"

namespace psdbench {

constexpr int kCanvasWidth = 3000;
constexpr int kCanvasHeight = 4500;
constexpr int kTopFolders = 10;
constexpr int kSubFolders = 3;
constexpr int kLayersPerFolder = 10;

// PackBits of a run of Count equal bytes.
inline void AppendRun(QByteArray& Out, int Count, char Value) {
  while (Count > 0) {
    const int n = Count > 128 ? 128 : Count;
    if (n == 1)
      Out.append('\0').append(Value);
    else
      Out.append(char(257 - n)).append(Value);
    Count -= n;
  }
}

struct TEncodedChannel {
  QByteArray Counts;
  QByteArray Rows;
};

// Alpha of an ellipse filling the rectangle, opaque inside with a soft rim.
inline TEncodedChannel EllipseAlpha(int Width, int Height) {
  TEncodedChannel c;
  const double rx = Width / 2.0, ry = Height / 2.0;
  for (int y = 0; y < Height; ++y) {
    const double dy = (y + 0.5 - ry) / ry;
    const double half = dy * dy < 1 ? rx * std::sqrt(1 - dy * dy) : 0;
    const int inner = int(half);
    const int left = int(rx) - inner;
    QByteArray row;
    if (inner < 2) {
      AppendRun(row, Width, 0);
    } else {
      AppendRun(row, left, 0);
      row.append('\1').append(char(128)).append(char(40));  // two rim pixels
      AppendRun(row, Width - 2 * left - 4, char(255));
      row.append('\1').append(char(40)).append(char(128));
      AppendRun(row, Width - (Width - 2 * left - 4) - left - 4, 0);
    }
    psdtest::Put16(c.Counts, int(row.size()));
    c.Rows += row;
  }
  return c;
}

// A colour channel: bands of 32 pixels whose values drift per row, with a
// few literal bytes of texture per row.
inline TEncodedChannel Banded(int Width, int Height, int Seed) {
  TEncodedChannel c;
  for (int y = 0; y < Height; ++y) {
    QByteArray row;
    int x = 0;
    int band = 0;
    while (x < Width) {
      const int n = std::min(32, Width - x);
      if (band % 16 == 7 && n >= 8) {
        row.append(char(7));
        for (int k = 0; k < 8; ++k) row.append(char((Seed * 31 + y * 7 + x + k * 13) & 0xFF));
        AppendRun(row, n - 8, char((Seed + band * 9 + y / 8) & 0xFF));
      } else {
        AppendRun(row, n, char((Seed + band * 9 + y / 8) & 0xFF));
      }
      x += n;
      ++band;
    }
    psdtest::Put16(c.Counts, int(row.size()));
    c.Rows += row;
  }
  return c;
}

struct TBenchFile {
  QTemporaryDir Dir;
  QString Path;
  qint64 Size = 0;
  int LayerCount = 0;
  qint64 VisiblePixelBytes = 0;  // samples of the drawn layers, four channels
};

inline psdtest::Layer Folder(const QByteArray& Name, bool Visible) {
  psdtest::Layer l = psdtest::FolderLayer(Name);
  l.Flags = Visible ? 0 : 2;
  return l;
}

// Writes the file (once per process) and returns it.
inline const TBenchFile& BenchFile() {
  static TBenchFile* file = [] {
    auto* f = new TBenchFile;
    f->Path = f->Dir.filePath(QStringLiteral("large.psd"));
    std::vector<psdtest::Layer> layers;  // file order: bottom-most first
    std::vector<std::vector<QByteArray>> data;
    const QByteArray rawEmpty("\0\0", 2);
    auto addFolderRecord = [&](psdtest::Layer L) {
      data.push_back({rawEmpty, rawEmpty, rawEmpty, rawEmpty});
      layers.push_back(std::move(L));
    };
    int serial = 0;
    // Written bottom-up: each folder's end marker first, the folder record last.
    for (int t = kTopFolders - 1; t >= 0; --t) {
      addFolderRecord(psdtest::FolderEnd());
      for (int s = kSubFolders - 1; s >= 0; --s) {
        addFolderRecord(psdtest::FolderEnd());
        for (int k = 0; k < kLayersPerFolder; ++k, ++serial) {
          const int w = 1500 + (serial * 137) % 1200;
          const int h = 1500 + (serial * 91) % 1200;
          const int left = -200 + (serial * 613) % (kCanvasWidth - w + 400);
          const int top = -200 + (serial * 419) % (kCanvasHeight - h + 400);
          psdtest::Layer l;
          l.Left = left;
          l.Top = top;
          l.Right = left + w;
          l.Bottom = top + h;
          l.Name = "layer " + QByteArray::number(serial);
          l.Channels = {{-1, {}, psdtest::kPackBits, {}},
                        {0, {}, psdtest::kPackBits, {}},
                        {1, {}, psdtest::kPackBits, {}},
                        {2, {}, psdtest::kPackBits, {}}};
          std::vector<QByteArray> channels;
          const TEncodedChannel alpha = EllipseAlpha(w, h);
          channels.push_back(QByteArray("\0\1", 2) + alpha.Counts + alpha.Rows);
          for (int c = 0; c < 3; ++c) {
            const TEncodedChannel colour = Banded(w, h, serial * 3 + c);
            channels.push_back(QByteArray("\0\1", 2) + colour.Counts + colour.Rows);
          }
          data.push_back(std::move(channels));
          layers.push_back(std::move(l));
          if (s == 0) f->VisiblePixelBytes += qint64(w) * h * 4;
        }
        addFolderRecord(Folder("part " + QByteArray::number(s), s == 0));
      }
      addFolderRecord(Folder("group " + QByteArray::number(t), true));
    }
    f->LayerCount = int(layers.size());

    QFile out(f->Path);
    out.open(QIODevice::WriteOnly);
    QByteArray head("8BPS");
    psdtest::Put16(head, 1);
    head.append(6, '\0');
    psdtest::Put16(head, 3);
    psdtest::Put32(head, kCanvasHeight);
    psdtest::Put32(head, kCanvasWidth);
    psdtest::Put16(head, 8);
    psdtest::Put16(head, 3);
    psdtest::Put32(head, 0);
    psdtest::Put32(head, 0);
    QByteArray records;
    psdtest::Put16(records, int(layers.size()));
    qint64 dataSize = 0;
    for (size_t i = 0; i < layers.size(); ++i) {
      records += psdtest::LayerRecord(layers[i], data[i]);
      for (const QByteArray& d : data[i]) dataSize += d.size();
    }
    const qint64 infoSize = records.size() + dataSize + ((records.size() + dataSize) % 2);
    psdtest::Put32(head, infoSize + 8);
    psdtest::Put32(head, infoSize);
    out.write(head);
    out.write(records);
    for (const auto& layer : data)
      for (const QByteArray& d : layer) out.write(d);
    if ((records.size() + dataSize) % 2) out.write("\0", 1);
    out.write(QByteArray(4, '\0'));  // global layer mask info
    f->Size = out.size();
    out.close();
    return f;
  }();
  return *file;
}

// A PSD with one folder of 100 layers of about 1500 x 1500 pixels on a
// 3000 x 4500 canvas, for filling the layer tree view (written once).
inline const TBenchFile& TreeBenchFile() {
  static TBenchFile* file = [] {
    auto* f = new TBenchFile;
    f->Path = f->Dir.filePath(QStringLiteral("tree.psd"));
    psdtest::Document d;
    d.Width = kCanvasWidth;
    d.Height = kCanvasHeight;
    d.Layers.push_back(psdtest::FolderEnd());
    for (int k = 0; k < 100; ++k) {
      const int w = 1200 + (k * 137) % 600, h = 1200 + (k * 91) % 600;
      psdtest::Layer l;
      l.Left = (k * 613) % (kCanvasWidth - w);
      l.Top = (k * 419) % (kCanvasHeight - h);
      l.Right = l.Left + w;
      l.Bottom = l.Top + h;
      l.Name = "layer " + QByteArray::number(k);
      const TEncodedChannel alpha = EllipseAlpha(w, h);
      l.Channels = {{-1, {}, psdtest::kPackBits, QByteArray(alpha.Counts + alpha.Rows)}};
      for (int c = 0; c < 3; ++c) {
        const TEncodedChannel colour = Banded(w, h, k * 3 + c);
        l.Channels.push_back({c, {}, psdtest::kPackBits, QByteArray(colour.Counts + colour.Rows)});
      }
      d.Layers.push_back(l);
    }
    d.Layers.push_back(Folder("Many", true));
    QFile out(f->Path);
    out.open(QIODevice::WriteOnly);
    out.write(psdtest::Write(d));
    f->Size = out.size();
    f->LayerCount = int(d.Layers.size());
    return f;
  }();
  return *file;
}

inline double PeakRssMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0;
}

}  // namespace psdbench
