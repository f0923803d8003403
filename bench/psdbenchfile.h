#pragma once

// Large character PSDs for the PSD benchmarks, written once per process into
// a temporary folder: 3000 x 4500 canvas, 300 PackBits layers in nested
// folders (10 top folders of 3 sub-folders of 10 layers; in each top folder
// only the first sub-folder is visible, so 100 layers are drawn). Rows are
// written already encoded so that making a file takes seconds, not minutes.
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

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
  // Of those, the samples of pixels that are fully transparent.
  qint64 VisibleTransparentBytes = 0;
};

inline psdtest::Layer Folder(const QByteArray& Name, bool Visible) {
  psdtest::Layer l = psdtest::FolderLayer(Name);
  l.Flags = Visible ? 0 : 2;
  return l;
}

// Writes a PSD of Layers (file order: bottom-most first) whose channels are
// Data, already encoded, on the large canvas; returns the file's size.
inline qint64 WriteBenchPsd(const QString& Path, const std::vector<psdtest::Layer>& Layers,
                            const std::vector<std::vector<QByteArray>>& Data) {
  QFile out(Path);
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
  psdtest::Put16(records, int(Layers.size()));
  qint64 dataSize = 0;
  for (size_t i = 0; i < Layers.size(); ++i) {
    records += psdtest::LayerRecord(Layers[i], Data[i]);
    for (const QByteArray& d : Data[i]) dataSize += d.size();
  }
  const qint64 infoSize = records.size() + dataSize + ((records.size() + dataSize) % 2);
  psdtest::Put32(head, infoSize + 8);
  psdtest::Put32(head, infoSize);
  out.write(head);
  out.write(records);
  for (const auto& layer : Data)
    for (const QByteArray& d : layer) out.write(d);
  if ((records.size() + dataSize) % 2) out.write("\0", 1);
  out.write(QByteArray(4, '\0'));  // global layer mask info
  return out.size();
}

// The folder structure the large files share: 10 top folders of 3 part
// folders of 10 layers; in each top folder only the first part is visible,
// so a third of the layers is drawn, unless EveryPartShown, when every
// folder is shown and the layers' own flags choose. Layer(Serial, Visible,
// Layer, Data) fills one pixel layer; Visible tells whether its folders are
// shown.
template <typename TMakeLayer>
inline TBenchFile* WriteFoldersFile(const QString& Name, TMakeLayer MakeLayer, bool EveryPartShown = false) {
  auto* f = new TBenchFile;
  f->Path = f->Dir.filePath(Name);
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
        psdtest::Layer l;
        l.Name = "layer " + QByteArray::number(serial);
        l.Channels = {{-1, {}, psdtest::kPackBits, {}},
                      {0, {}, psdtest::kPackBits, {}},
                      {1, {}, psdtest::kPackBits, {}},
                      {2, {}, psdtest::kPackBits, {}}};
        std::vector<QByteArray> channels;
        MakeLayer(serial, EveryPartShown || s == 0, *f, l, channels);
        data.push_back(std::move(channels));
        layers.push_back(std::move(l));
      }
      addFolderRecord(Folder("part " + QByteArray::number(s), EveryPartShown || s == 0));
    }
    addFolderRecord(Folder("group " + QByteArray::number(t), true));
  }
  f->LayerCount = int(layers.size());
  f->Size = WriteBenchPsd(f->Path, layers, data);
  return f;
}

inline QByteArray PackBitsChannel(const TEncodedChannel& C) {
  return QByteArray("\0\1", 2) + C.Counts + C.Rows;
}

// The first large file (kept to compare with): layers of about 2100 x 2100
// pixels, opaque ellipses of flat colour bands that PackBits shrinks well.
inline const TBenchFile& BandedBenchFile() {
  static TBenchFile* file = WriteFoldersFile(
      QStringLiteral("banded.psd"),
      [](int Serial, bool Visible, TBenchFile& F, psdtest::Layer& L, std::vector<QByteArray>& Channels) {
        const int w = 1500 + (Serial * 137) % 1200;
        const int h = 1500 + (Serial * 91) % 1200;
        L.Left = -200 + (Serial * 613) % (kCanvasWidth - w + 400);
        L.Top = -200 + (Serial * 419) % (kCanvasHeight - h + 400);
        L.Right = L.Left + w;
        L.Bottom = L.Top + h;
        Channels.push_back(PackBitsChannel(EllipseAlpha(w, h)));
        for (int c = 0; c < 3; ++c) Channels.push_back(PackBitsChannel(Banded(w, h, Serial * 3 + c)));
        if (Visible) F.VisiblePixelBytes += qint64(w) * h * 4;
      });
  return *file;
}

// A small fast generator for the painted file, the same on every run.
struct TBenchRandom {
  quint64 State;
  explicit TBenchRandom(quint64 Seed) : State(Seed * 0x9E3779B97F4A7C15ull + 1) {}
  quint64 Next() {
    State ^= State << 13;
    State ^= State >> 7;
    State ^= State << 17;
    return State;
  }
  double Unit() { return double(Next() >> 11) / double(1ull << 53); }
};

// PackBits literals of Count bytes from Bytes.
inline void AppendLiteral(QByteArray& Out, const char* Bytes, int Count) {
  while (Count > 0) {
    const int n = Count > 128 ? 128 : Count;
    Out.append(char(n - 1)).append(Bytes, n);
    Bytes += n;
    Count -= n;
  }
}

// The large file as a painting program writes a character: 300 PackBits
// layers whose boxes range from a tenth of the canvas to all of it; in each
// box a shape with soft edges fills an inner rectangle (the opaque box, 77 %
// of the layer) as an ellipse with strands of transparency through it, so
// that 56 % of a layer's samples are fully transparent. A fifth of the
// layers carry a noisy brush texture over a quarter of their shape, the
// others over a sixty-fourth; noise is written as PackBits literals, as it
// compresses no better.
inline const TBenchFile& BenchFile() {
  static TBenchFile* file = WriteFoldersFile(
      QStringLiteral("painted.psd"),
      [](int Serial, bool Visible, TBenchFile& F, psdtest::Layer& L, std::vector<QByteArray>& Channels) {
        TBenchRandom random(quint64(Serial) + 7);
        const double canvas = double(kCanvasWidth) * kCanvasHeight;
        const double u = random.Unit();
        const double share = Serial % 37 == 0 ? 1.0 : 0.1 + 0.9 * u * u;
        const double aspect = 0.6 + random.Unit();
        const int w = std::clamp(int(std::sqrt(share * canvas * aspect)), 64, kCanvasWidth);
        const int h = std::clamp(int(share * canvas / w), 64, kCanvasHeight);
        L.Left = -w / 20 + int(random.Unit() * (kCanvasWidth - w + w / 10));
        L.Top = -h / 20 + int(random.Unit() * (kCanvasHeight - h + h / 10));
        L.Right = L.Left + w;
        L.Bottom = L.Top + h;
        const double noise = Serial % 5 == 0 ? 0.25 : 1.0 / 64;
        const int mx = w * 6 / 100, my = h * 6 / 100;
        const double rx = (w - 2 * mx) / 2.0, ry = (h - 2 * my) / 2.0;
        constexpr int kPeriod = 160, kGap = 45;
        TEncodedChannel out[4];
        int base[3];
        for (int& b : base) b = int(random.Next() & 0xFF);
        std::vector<std::pair<int, int>> segments;
        QByteArray rows[4], noiseBytes;
        qint64 transparent = 0;
        for (int y = 0; y < h; ++y) {
          segments.clear();
          const double dy = (y + 0.5 - my - ry) / ry;
          if (dy * dy < 1) {
            const int half = int(rx * std::sqrt(1 - dy * dy));
            const int x0 = int(mx + rx) - half, x1 = int(mx + rx) + half;
            const int offset = (y / 2 + Serial * 7) % kPeriod;
            for (int x = x0; x < x1;) {
              const int phase = (x + offset) % kPeriod;
              if (phase < kGap) {
                x += kGap - phase;
                continue;
              }
              const int end = std::min(x1, x + kPeriod - phase);
              segments.emplace_back(x, end);
              x = end;
            }
          }
          for (QByteArray& r : rows) r.clear();
          int x = 0;
          for (size_t i = 0; i < segments.size(); ++i) {
            const auto [a, b] = segments[i];
            AppendRun(rows[0], a - x, 0);
            for (int c = 0; c < 3; ++c) AppendRun(rows[c + 1], a - x, char(base[c]));
            transparent += a - x;
            const int n = b - a;
            if (n >= 6) {
              const char rim[2] = {char(96), char(200)}, rimEnd[2] = {char(200), char(96)};
              AppendLiteral(rows[0], rim, 2);
              AppendRun(rows[0], n - 4, char(255));
              AppendLiteral(rows[0], rimEnd, 2);
            } else {
              AppendRun(rows[0], n, char(160));
            }
            const bool noisy = double((random.Next() >> 20) & 0xFFFF) / 65536.0 < noise;
            for (int c = 0; c < 3; ++c) {
              if (noisy) {
                noiseBytes.resize(n);
                for (int k = 0; k < n; ++k) noiseBytes[k] = char(random.Next() >> 56);
                AppendLiteral(rows[c + 1], noiseBytes.constData(), n);
              } else {
                AppendRun(rows[c + 1], n, char(base[c] + y / 16 + int(i) * 5));
              }
            }
            x = b;
          }
          AppendRun(rows[0], w - x, 0);
          for (int c = 0; c < 3; ++c) AppendRun(rows[c + 1], w - x, char(base[c]));
          transparent += w - x;
          for (int c = 0; c < 4; ++c) {
            psdtest::Put16(out[c].Counts, int(rows[c].size()));
            out[c].Rows += rows[c];
          }
        }
        for (const TEncodedChannel& c : out) Channels.push_back(PackBitsChannel(c));
        if (Visible) {
          F.VisiblePixelBytes += qint64(w) * h * 4;
          F.VisibleTransparentBytes += transparent * 4;
        }
      });
  return *file;
}

// A character made by a generator rather than painted: 300 PackBits layers
// of large, mostly opaque rectangles (the parts of a flat-shaded figure), 106
// of them shown by their own flags spread through every folder. Nine in ten
// are opaque to their edges, the rest opaque inside a soft-edged ellipse;
// colours are flat bands that drift down the rows, a tenth of the layers
// with a strip of noise. Above an opaque layer nothing below shows, so most
// of its samples are hidden by the layers over it.
inline const TBenchFile& OpaqueBenchFile() {
  static TBenchFile* file = WriteFoldersFile(
      QStringLiteral("opaque.psd"),
      [](int Serial, bool, TBenchFile& F, psdtest::Layer& L, std::vector<QByteArray>& Channels) {
        TBenchRandom random(quint64(Serial) * 3 + 101);
        // 106 of 300, evenly through the file.
        const bool visible = (Serial + 1) * 106 / 300 != Serial * 106 / 300;
        L.Flags = visible ? 0 : 2;
        const double canvas = double(kCanvasWidth) * kCanvasHeight;
        const double u = random.Unit();
        const double share = Serial % 29 == 0 ? 1.0 : 0.06 + 0.5 * u;
        const double aspect = 0.5 + random.Unit();
        const int w = std::clamp(int(std::sqrt(share * canvas * aspect)), 64, kCanvasWidth);
        const int h = std::clamp(int(share * canvas / w), 64, kCanvasHeight);
        L.Left = int(random.Unit() * (kCanvasWidth - w + 1));
        L.Top = int(random.Unit() * (kCanvasHeight - h + 1));
        L.Right = L.Left + w;
        L.Bottom = L.Top + h;
        const bool rounded = Serial % 10 == 3;
        const bool noisy = Serial % 10 == 7;
        if (rounded) {
          Channels.push_back(PackBitsChannel(EllipseAlpha(w, h)));
        } else {
          TEncodedChannel alpha;
          for (int y = 0; y < h; ++y) {
            QByteArray row;
            AppendRun(row, w, char(255));
            psdtest::Put16(alpha.Counts, int(row.size()));
            alpha.Rows += row;
          }
          Channels.push_back(PackBitsChannel(alpha));
        }
        QByteArray noiseBytes;
        for (int c = 0; c < 3; ++c) {
          TEncodedChannel colour;
          const int base = int(random.Next() & 0xFF);
          for (int y = 0; y < h; ++y) {
            QByteArray row;
            int x = 0;
            if (noisy && y % 8 == 0) {
              const int n = std::min(w, 256);
              noiseBytes.resize(n);
              for (int k = 0; k < n; ++k) noiseBytes[k] = char(random.Next() >> 56);
              AppendLiteral(row, noiseBytes.constData(), n);
              x = n;
            }
            for (int band = x / 64; x < w; ++band) {
              const int n = std::min(64, w - x);
              AppendRun(row, n, char(base + band * 3 + y / 24));
              x += n;
            }
            psdtest::Put16(colour.Counts, int(row.size()));
            colour.Rows += row;
          }
          Channels.push_back(PackBitsChannel(colour));
        }
        if (visible) F.VisiblePixelBytes += qint64(w) * h * 4;
      },
      true);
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

// Starts the process's peak resident memory again from what it holds now,
// so that PeakRssSinceResetMegabytes measures one step alone (Linux).
inline void ResetPeakRss() {
  QFile clear(QStringLiteral("/proc/self/clear_refs"));
  if (clear.open(QIODevice::WriteOnly)) clear.write("5");
}

// The peak resident memory since ResetPeakRss (VmHWM), in MB; 0 when unknown.
inline double PeakRssSinceResetMegabytes() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
  return 0;
}

// Another process touches Bytes of fresh memory and ends, as a program that
// just used much memory would: the pages it gave back are what the next
// allocation here is handed, and the kernel has to clear each of them again.
inline void TouchMemoryInAnotherProcess(qint64 Bytes) {
  const pid_t child = fork();
  if (child == 0) {
    // Straight from the kernel: the heap's lock may be held by a thread
    // that was not copied.
    void* map = mmap(nullptr, size_t(Bytes), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (map == MAP_FAILED) _exit(1);
    auto* block = static_cast<char*>(map);
    for (qint64 i = 0; i < Bytes; i += 4096) block[i] = char(i);
    _exit(0);
  }
  if (child > 0) waitpid(child, nullptr, 0);
}

}  // namespace psdbench
