#pragma once

// A small PSD writer for tests, fuzz seeds and benchmarks: it writes exactly
// what a case describes, well-formed or not, so every reader path can be
// reached with a file a few hundred bytes long.
#include <zlib.h>

#include <QByteArray>
#include <QString>
#include <QtEndian>
#include <optional>
#include <vector>

namespace psdtest {

enum Compression { kRaw = 0, kPackBits = 1, kZip = 2, kZipPrediction = 3 };

struct Channel {
  int Id = 0;
  // Samples, Width x Height of the channel's rectangle, row by row.
  QByteArray Samples;
  int Compression = kRaw;
  // When set, written after the compression word instead of Samples encoded.
  std::optional<QByteArray> Data;
};

struct Layer {
  int Top = 0, Left = 0, Bottom = 0, Right = 0;
  std::vector<Channel> Channels;
  QByteArray Signature = "8BIM";
  QByteArray BlendKey = "norm";
  int Opacity = 255, Clipping = 0, Flags = 0;
  QByteArray Name;  // the length-prefixed name's bytes
  std::optional<QString> UnicodeName;
  std::optional<int> UnicodeCount;     // the stored count, when not the length
  int SectionType = -1;                // -1: no section divider block
  QByteArray SectionKey = "lsct";      // "lsdk" in nested dividers of some files
  QByteArray SectionBlendKey;          // written after the type when set
  QByteArray MaskData;                 // mask block body (its size is written first)
  QByteArray BlendingRanges;           // blending ranges body
  QByteArray ExtraBlocks;              // raw bytes after the known blocks
  std::optional<quint32> ExtraLength;  // overrides the extra data length
};

struct Document {
  int Width = 4, Height = 4;
  int Version = 1, Depth = 8, ColorMode = 3, ChannelCount = 3;
  QByteArray Signature = "8BPS";
  QByteArray Resources;  // the resources section body
  std::vector<Layer> Layers;
  std::optional<int> StoredCount;  // written as the 16-bit layer count
  bool LayerSection = true;
  QByteArray Merged;  // image data section (compression word first)
};

inline void Put16(QByteArray& Out, int Value) {
  Out.append(char((Value >> 8) & 0xFF)).append(char(Value & 0xFF));
}
inline void Put32(QByteArray& Out, qint64 Value) {
  for (int shift = 24; shift >= 0; shift -= 8) Out.append(char((Value >> shift) & 0xFF));
}

// PackBits of one row: runs of three or more equal bytes repeat, the rest
// goes out as literals of at most 128 bytes.
inline QByteArray PackBitsRow(const char* Row, int Width) {
  QByteArray out;
  int i = 0;
  while (i < Width) {
    int run = 1;
    while (i + run < Width && run < 128 && Row[i + run] == Row[i]) ++run;
    if (run >= 3) {
      out.append(char(257 - run)).append(Row[i]);
      i += run;
      continue;
    }
    int start = i;
    int count = 0;
    while (i < Width && count < 128) {
      if (i + 2 < Width && Row[i] == Row[i + 1] && Row[i] == Row[i + 2]) break;
      ++i;
      ++count;
    }
    out.append(char(count - 1)).append(Row + start, count);
  }
  return out;
}

inline QByteArray ZipBytes(const QByteArray& Bytes) {
  uLongf size = compressBound(uLong(Bytes.size()));
  QByteArray out(qsizetype(size), '\0');
  compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(Bytes.constData()),
            uLong(Bytes.size()), 6);
  out.resize(qsizetype(size));
  return out;
}

// Channel data after the compression word.
inline QByteArray EncodeSamples(const QByteArray& Samples, int Width, int Height, int Compression) {
  switch (Compression) {
    case kPackBits: {
      QByteArray counts, rows;
      for (int y = 0; y < Height; ++y) {
        const QByteArray row = PackBitsRow(Samples.constData() + qsizetype(y) * Width, Width);
        Put16(counts, int(row.size()));
        rows += row;
      }
      return counts + rows;
    }
    case kZip:
      return ZipBytes(Samples);
    case kZipPrediction: {
      QByteArray deltas = Samples;
      for (int y = 0; y < Height; ++y)
        for (int x = Width - 1; x > 0; --x) {
          const qsizetype i = qsizetype(y) * Width + x;
          deltas[i] = char(quint8(Samples[i]) - quint8(Samples[i - 1]));
        }
      return ZipBytes(deltas);
    }
    default:
      return Samples;
  }
}

inline QByteArray ChannelData(const Channel& C, int Width, int Height) {
  QByteArray out;
  Put16(out, C.Compression);
  out += C.Data ? *C.Data : EncodeSamples(C.Samples, Width, Height, C.Compression);
  return out;
}

inline QByteArray Block(const QByteArray& Key, const QByteArray& Body) {
  QByteArray out("8BIM");
  out += Key;
  Put32(out, Body.size());
  return out + Body;
}

inline QByteArray UnicodeNameBlock(const QString& Name, std::optional<int> Count) {
  QByteArray body;
  Put32(body, Count.value_or(int(Name.size())));
  for (QChar c : Name) Put16(body, c.unicode());
  while (body.size() % 4) body.append('\0');
  return Block("luni", body);
}

inline QByteArray LayerRecord(const Layer& L, const std::vector<QByteArray>& Data) {
  QByteArray out;
  Put32(out, L.Top);
  Put32(out, L.Left);
  Put32(out, L.Bottom);
  Put32(out, L.Right);
  Put16(out, int(L.Channels.size()));
  for (size_t i = 0; i < L.Channels.size(); ++i) {
    Put16(out, L.Channels[i].Id & 0xFFFF);
    Put32(out, Data[i].size());
  }
  out += L.Signature;
  out += L.BlendKey;
  out.append(char(L.Opacity)).append(char(L.Clipping)).append(char(L.Flags)).append('\0');
  QByteArray extra;
  Put32(extra, L.MaskData.size());
  extra += L.MaskData;
  Put32(extra, L.BlendingRanges.size());
  extra += L.BlendingRanges;
  extra.append(char(L.Name.size())).append(L.Name);
  extra.append((4 - (L.Name.size() + 1) % 4) % 4, '\0');
  if (L.UnicodeName) extra += UnicodeNameBlock(*L.UnicodeName, L.UnicodeCount);
  if (L.SectionType >= 0) {
    QByteArray body;
    Put32(body, L.SectionType);
    if (!L.SectionBlendKey.isEmpty()) body += "8BIM" + L.SectionBlendKey;
    extra += Block(L.SectionKey, body);
  }
  extra += L.ExtraBlocks;
  Put32(out, L.ExtraLength ? qint64(*L.ExtraLength) : extra.size());
  return out + extra;
}

inline QByteArray Write(const Document& D) {
  QByteArray out = D.Signature;
  Put16(out, D.Version);
  out.append(6, '\0');
  Put16(out, D.ChannelCount);
  Put32(out, D.Height);
  Put32(out, D.Width);
  Put16(out, D.Depth);
  Put16(out, D.ColorMode);
  Put32(out, 0);  // colour mode data
  Put32(out, D.Resources.size());
  out += D.Resources;
  if (!D.LayerSection) {
    Put32(out, 0);
  } else {
    QByteArray info;
    Put16(info, D.StoredCount.value_or(int(D.Layers.size())) & 0xFFFF);
    std::vector<std::vector<QByteArray>> data;
    for (const Layer& L : D.Layers) {
      data.emplace_back();
      for (const Channel& C : L.Channels) {
        // The user mask (-2) has the block's first rectangle; the real user
        // mask (-3) of a layer with a vector mask too the one at byte 20.
        const qsizetype at = C.Id == -2 && L.MaskData.size() >= 16   ? 0
                             : C.Id == -3 && L.MaskData.size() >= 36 ? 20
                                                                     : -1;
        const char* rect = L.MaskData.constData() + (at >= 0 ? at : 0);
        const int top = at >= 0 ? qFromBigEndian<qint32>(rect) : L.Top;
        const int left = at >= 0 ? qFromBigEndian<qint32>(rect + 4) : L.Left;
        const int bottom = at >= 0 ? qFromBigEndian<qint32>(rect + 8) : L.Bottom;
        const int right = at >= 0 ? qFromBigEndian<qint32>(rect + 12) : L.Right;
        data.back().push_back(ChannelData(C, right - left, bottom - top));
      }
      info += LayerRecord(L, data.back());
    }
    for (const auto& layer : data)
      for (const QByteArray& channel : layer) info += channel;
    if (info.size() % 2) info.append('\0');
    QByteArray section;
    Put32(section, info.size());
    section += info;
    Put32(section, 0);  // global layer mask info
    Put32(out, section.size());
    out += section;
  }
  out += D.Merged;
  return out;
}

// Samples of a uniform channel.
inline QByteArray Fill(int Width, int Height, int Value) {
  return QByteArray(qsizetype(Width) * Height, char(Value));
}

// A layer of one colour: transparency, red, green, blue, in Photoshop's order.
inline Layer SolidLayer(const QByteArray& Name, int Left, int Top, int Right, int Bottom, int R, int G, int B,
                        int A = 255, int Compression = kRaw) {
  Layer L;
  L.Top = Top;
  L.Left = Left;
  L.Bottom = Bottom;
  L.Right = Right;
  L.Name = Name;
  const int w = Right - Left, h = Bottom - Top;
  L.Channels = {{-1, Fill(w, h, A), Compression, {}},
                {0, Fill(w, h, R), Compression, {}},
                {1, Fill(w, h, G), Compression, {}},
                {2, Fill(w, h, B), Compression, {}}};
  return L;
}

// Folder records: the folder itself (open 1, closed 2) stands above its
// contents, the end marker below them.
inline Layer FolderLayer(const QByteArray& Name, int Type = 1) {
  Layer L;
  L.Name = Name;
  L.SectionType = Type;
  L.Channels = {{-1, {}, kRaw, {}}, {0, {}, kRaw, {}}, {1, {}, kRaw, {}}, {2, {}, kRaw, {}}};
  return L;
}
inline Layer FolderEnd() {
  Layer L = FolderLayer("</Layer group>", 3);
  return L;
}

// A mask block's rectangle: top, left, bottom, right.
inline QByteArray MaskRect(int Top, int Left, int Bottom, int Right) {
  QByteArray out;
  Put32(out, Top);
  Put32(out, Left);
  Put32(out, Bottom);
  Put32(out, Right);
  return out;
}

inline QByteArray ResourceBlock(int Id, const QByteArray& Name, const QByteArray& Data) {
  QByteArray out("8BIM");
  Put16(out, Id);
  out.append(char(Name.size())).append(Name);
  if ((Name.size() + 1) % 2) out.append('\0');
  Put32(out, Data.size());
  out += Data;
  if (Data.size() % 2) out.append('\0');
  return out;
}

}  // namespace psdtest
