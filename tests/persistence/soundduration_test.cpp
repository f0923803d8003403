#include "persistence/soundduration.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>

namespace {

QByteArray LE16(quint16 Value) {
  QByteArray bytes(2, '\0');
  qToLittleEndian(Value, bytes.data());
  return bytes;
}
QByteArray LE32(quint32 Value) {
  QByteArray bytes(4, '\0');
  qToLittleEndian(Value, bytes.data());
  return bytes;
}
QByteArray LE64(quint64 Value) {
  QByteArray bytes(8, '\0');
  qToLittleEndian(Value, bytes.data());
  return bytes;
}

// A chunk as it stands in the file: its stated size (Size, or the payload's
// length) and the payload, padded to an even length as RIFF requires.
QByteArray Chunk(const char* Id, const QByteArray& Payload, qint64 Size = -1) {
  QByteArray bytes = QByteArray(Id, 4) + LE32(quint32(Size < 0 ? Payload.size() : Size)) + Payload;
  if (Payload.size() % 2) bytes += '\0';
  return bytes;
}

QByteArray Fmt(quint16 Tag, quint16 Channels, quint32 Rate, quint16 Bits, int Size = 16) {
  QByteArray body = LE16(Tag) + LE16(Channels) + LE32(Rate) + LE32(Rate * Channels * Bits / 8) +
                    LE16(quint16(Channels * Bits / 8)) + LE16(Bits);
  body.resize(Size, '\0');
  return Chunk("fmt ", body);
}

// A WAVE_FORMAT_EXTENSIBLE header whose sub-format GUID carries SubTag.
QByteArray Extensible(quint16 SubTag, quint16 Channels, quint32 Rate, quint16 Bits) {
  const QByteArray guidTail = QByteArray::fromHex("000000001000800000aa00389b71");
  QByteArray body = Fmt(0xFFFE, Channels, Rate, Bits, 16).mid(8) + LE16(22) + LE16(Bits) + LE32(3) +
                    LE16(SubTag) + guidTail;
  return Chunk("fmt ", body);
}

QByteArray Data(qint64 Bytes) { return Chunk("data", QByteArray(Bytes, '\x11')); }

QByteArray Riff(const QByteArray& Chunks) {
  return "RIFF" + LE32(quint32(Chunks.size() + 4)) + "WAVE" + Chunks;
}

// An RF64 file: its RIFF size at "see ds64", a "ds64" chunk stating
// DataSize and holding Entries (of which it claims Count), then Chunks.
QByteArray Rf64(quint64 DataSize, const QByteArray& Chunks, const QByteArray& Entries = {}, int Count = -1) {
  const QByteArray ds64 =
      Chunk("ds64", LE64(quint64(Chunks.size()) + 40 + Entries.size()) + LE64(DataSize) + LE64(DataSize / 4) +
                        LE32(quint32(Count < 0 ? Entries.size() / 12 : Count)) + Entries);
  return "RF64" + LE32(0xFFFFFFFF) + "WAVE" + ds64 + Chunks;
}
// A chunk whose 32-bit size says "see ds64".
QByteArray Big(const char* Id, const QByteArray& Payload) { return Chunk(Id, Payload, 0xFFFFFFFF); }

double WaveOfBytes(QByteArray Bytes) {
  QBuffer buffer(&Bytes);
  buffer.open(QIODevice::ReadOnly);
  return GetWaveDuration(buffer);
}

const QByteArray kCdFormat = Fmt(1, 2, 44100, 16);

struct TWaveCase {
  const char* Name;
  QByteArray Bytes;
  double Seconds;
};

TEST(WaveDuration, ChunkLayouts) {
  const QByteArray oddList = Chunk("LIST", "INFOISFT" + LE32(3) + "abc");  // 15 bytes and a pad byte
  QByteArray claimsMore = Riff(kCdFormat + Chunk("data", QByteArray(100, '\0'), 441000));
  const TWaveCase cases[] = {
      {"44-byte header, one second", Riff(kCdFormat + Data(176400)), 1.0},
      {"data before fmt", Riff(Data(176400) + kCdFormat), 1.0},
      {"8-bit mono", Riff(Fmt(1, 1, 8000, 8) + Data(4000)), 0.5},
      {"18-byte fmt of PCM", Riff(Fmt(1, 2, 44100, 16, 18) + Data(88200)), 0.5},
      {"odd LIST chunk before data", Riff(kCdFormat + oddList + Data(176400)), 1.0},
      {"unknown chunks around fmt",
       Riff(Chunk("JUNK", QByteArray(7, 'j')) + kCdFormat + Chunk("bext", "x") + Data(44100)), 0.25},
      // Only the bytes that are there count, whatever the chunk claims.
      {"data longer than the file", claimsMore, 100.0 / 4 / 44100},
      {"data size written ahead", Riff(kCdFormat + Chunk("data", QByteArray(1000, '\0'), 0x7FFFFFF0)),
       1000.0 / 4 / 44100},
      {"streaming placeholder", Riff(kCdFormat + Chunk("data", QByteArray(1000, '\0'), 0xFFFFFFFF)),
       1000.0 / 4 / 44100},
      {"later fmt replaces an earlier one", Riff(Fmt(3, 2, 44100, 32) + kCdFormat + Data(176400)), 1.0},
      {"chunks after both are ignored", Riff(kCdFormat + Data(176400) + Fmt(3, 2, 44100, 32)), 1.0},
      {"RIFF size field wrong", "RIFF" + LE32(4) + "WAVE" + kCdFormat + Data(176400), 1.0},
      {"IEEE float", Riff(Fmt(3, 2, 44100, 32) + Data(176400)), 0.5},
      {"extensible PCM", Riff(Extensible(1, 2, 44100, 16) + Data(176400)), 1.0},
      {"extensible float, 6 channels", Riff(Extensible(3, 6, 48000, 32) + Data(288000)), 0.25},
      {"extensible of an unknown sub-format", Riff(Extensible(2, 2, 44100, 16) + Data(176400)), 0},
      {"extensible with a foreign GUID", Riff(Fmt(0xFFFE, 2, 44100, 16, 40) + Data(176400)), 0},
      {"extensible cut to 16 bytes", Riff(Fmt(0xFFFE, 2, 44100, 16) + Data(176400)), 0},
      {"A-law", Riff(Fmt(6, 1, 8000, 8) + Data(8000)), 0},
      {"short fmt then data", Riff(Chunk("fmt ", QByteArray(14, '\x01')) + Data(176400)), 0},
      {"no data chunk", Riff(kCdFormat), 0},
      {"no fmt chunk", Riff(Data(176400)), 0},
      {"cut inside the fmt chunk", Riff(kCdFormat + Data(176400)).left(30), 0},
      {"zero channels", Riff(Fmt(1, 0, 44100, 16) + Data(100)), 0},
      {"zero rate", Riff(Fmt(1, 2, 0, 16) + Data(100)), 0},
      {"frame smaller than a byte", Riff(Fmt(1, 1, 8000, 4) + Data(100)), 0},
      {"not RIFF", "RIFX" + Riff(kCdFormat + Data(100)).mid(4), 0},
      {"not WAVE", Riff(kCdFormat + Data(100)).replace(8, 4, "AVI "), 0},
      {"eleven bytes", QByteArray("RIFF\0\0\0\0WAV", 11), 0},
      {"empty", QByteArray(), 0},
      {"garbage", QByteArray(300, '\xA5'), 0},
  };
  for (const TWaveCase& c : cases) EXPECT_DOUBLE_EQ(WaveOfBytes(c.Bytes), c.Seconds) << c.Name;
}

// Past 4 GB writers switch to RF64: the 32-bit sizes say "see ds64", and
// the "ds64" chunk states the data size and, in its table, the size of any
// other chunk too large for 32 bits. The length is still what the bytes
// hold.
TEST(WaveDuration, Rf64SizesComeFromTheDs64Chunk) {
  const QByteArray second(176400, '\x11');
  const QByteArray junk(10, 'j');
  const TWaveCase cases[] = {
      {"data size from ds64", Rf64(176400, kCdFormat + Big("data", second)), 1.0},
      {"data before fmt, skipped by the ds64 size", Rf64(176400, Big("data", second) + kCdFormat), 1.0},
      {"ds64 states more than the file holds (the data being written past 4 GB)",
       Rf64(quint64(6) << 30, kCdFormat + Big("data", second.left(88200))), 0.5},
      {"a 32-bit data size that is no placeholder counts",
       Rf64(quint64(6) << 30, kCdFormat + Chunk("data", second.left(88200))), 0.5},
      {"a large chunk before data sized by the table",
       Rf64(176400, kCdFormat + Big("JUNK", junk) + Big("data", second), "JUNK" + LE64(10)), 1.0},
      {"a large chunk the table does not name ends the walk",
       Rf64(176400, kCdFormat + Big("JUNK", junk) + Big("data", second)), 0},
      {"a table count beyond the chunk", Rf64(176400, kCdFormat + Big("data", second), {}, 0x7FFFFFFF), 1.0},
      {"a ds64 chunk too short: the bytes that are there",
       "RF64" + LE32(0xFFFFFFFF) + "WAVE" + Chunk("ds64", LE64(1) + LE64(1)) + kCdFormat +
           Big("data", second),
       1.0},
      {"no ds64 chunk: the bytes that are there",
       "RF64" + LE32(0xFFFFFFFF) + "WAVE" + kCdFormat + Big("data", second), 1.0},
      {"ds64 of a plain RIFF file is a chunk like any other",
       Riff(Chunk("ds64", QByteArray(28, '\0')) + kCdFormat + Data(176400)), 1.0},
      {"RF64 cut inside the ds64 chunk", Rf64(176400, kCdFormat + Big("data", second)).left(30), 0},
  };
  for (const TWaveCase& c : cases) EXPECT_DOUBLE_EQ(WaveOfBytes(c.Bytes), c.Seconds) << c.Name;
}

// Only a file that holds no wave yet looks unfinished. A wave of no samples
// and one whose data chunk states more than the file holds are finished
// files once their writer is done with them (the folder watch tells when
// that is): their length is what their bytes hold.
TEST(WaveDuration, OnlyAFileWithoutAWaveYetLooksUnfinished) {
  const QByteArray whole = Riff(kCdFormat + Data(176400));
  const struct {
    const char* Name;
    QByteArray Bytes;
    bool Unfinished;
  } cases[] = {
      {"empty", QByteArray(), true},
      {"the first bytes of the header", QByteArray("RIFF\0\0", 6), true},
      {"the first bytes of an RF64 header", QByteArray("RF6", 3), true},
      {"header of 44 bytes stating the final size", whole.left(44), false},
      {"half the samples", whole.left(44 + 88200), false},
      {"streaming placeholder", Riff(kCdFormat + Chunk("data", QByteArray(1000, '\0'), 0xFFFFFFFF)), false},
      {"a data chunk of no bytes", Riff(kCdFormat + Data(0)), false},
      {"RF64 stating more than it holds", Rf64(quint64(6) << 30, kCdFormat + Big("data", QByteArray(100, 1))),
       false},
      {"finished", whole, false},
      {"finished, odd data and its pad byte", Riff(Fmt(1, 1, 8000, 8) + Data(4001)), false},
      {"finished, a chunk after the data", Riff(kCdFormat + Data(100) + Chunk("LIST", "INFO")), false},
      {"no RIFF wave at all", QByteArray(300, '\xA5'), false},
      {"a header without a data chunk", Riff(kCdFormat), false},
      {"a few bytes of something else", QByteArray("ID3"), false},
  };
  for (const auto& c : cases) {
    QByteArray bytes = c.Bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    EXPECT_EQ(IsWaveUnfinished(buffer), c.Unfinished) << c.Name;
  }
}

class SoundFiles : public ::testing::Test {
 protected:
  QTemporaryDir Dir;
  QString Write(const QString& Name, const QByteArray& Bytes) {
    const QString path = Dir.filePath(Name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Bytes);
    return path;
  }
  // Mono 8-bit at 1 kHz: one byte per millisecond, so lengths are exact.
  QString WriteWave(const QString& Name, int Ms) { return Write(Name, Riff(Fmt(1, 1, 1000, 8) + Data(Ms))); }
};

TEST_F(SoundFiles, MissingFileGivesZeroEverywhere) {
  const QString missing = Dir.filePath("missing.wav");
  EXPECT_EQ(GetWaveDuration(missing), 0);
  EXPECT_EQ(GetMediaDuration(missing), 0);
  EXPECT_EQ(GetSoundDuration(missing), 0);
  EXPECT_EQ(GetSoundDuration(Dir.filePath("missing.ogg")), 0);
}

TEST_F(SoundFiles, WaveExtensionInAnyCaseUsesTheWaveParser) {
  // Whole seconds would betray the media path.
  EXPECT_DOUBLE_EQ(GetSoundDuration(WriteWave("upper.WAV", 1250)), 1.25);
  EXPECT_DOUBLE_EQ(GetSoundDuration(WriteWave("mixed.Wav", 1750)), 1.75);
  EXPECT_DOUBLE_EQ(GetWaveDuration(WriteWave("plain.wav", 500)), 0.5);
}

TEST_F(SoundFiles, MediaLengthIsRoundedToWholeSecondsHalvesToEven) {
  const struct {
    int Ms, Seconds;
  } cases[] = {{1400, 1}, {1500, 2}, {1600, 2}, {2500, 2}, {3500, 4}, {400, 0}};
  for (const auto& c : cases) {
    const QString path = WriteWave(QStringLiteral("wave%1.wav").arg(c.Ms), c.Ms);
    EXPECT_EQ(GetMediaDuration(path), c.Seconds) << c.Ms << " ms";
  }
}

TEST_F(SoundFiles, OtherFormatsGoThroughTheMediaLibrary) {
  const QString data = QStringLiteral(PLENVIK_TEST_DATA_DIR "/sound/");
  EXPECT_EQ(GetMediaDuration(data + "silence-2.5s.flac"), 2);
  EXPECT_EQ(GetMediaDuration(data + "silence-3.5s.aiff"), 4);
  EXPECT_EQ(GetMediaDuration(data + "tone-3.2s.ogg"), 3);
  EXPECT_DOUBLE_EQ(GetSoundDuration(data + "tone-3.2s.ogg"), 3.0);
  // A file the library cannot read, or a folder, has no length.
  EXPECT_EQ(GetSoundDuration(Write("noise.mp3", QByteArray(4096, '\x5A'))), 0);
  EXPECT_EQ(GetSoundDuration(Write("empty.flac", QByteArray())), 0);
  EXPECT_EQ(GetMediaDuration(Dir.path()), 0);
}

TEST(WaveDuration, RealFilesFromOtherPrograms) {
  const QString folder = QStringLiteral(PLENVIK_FIXTURES_DIR "/wav/");
  if (!QDir(folder).exists()) GTEST_SKIP() << "no fixtures at " << folder.toStdString();
  // Expected lengths follow from each file's fmt and data chunks.
  const struct {
    const char* Name;
    double Seconds;
  } cases[] = {
      // 24-bit stereo 44.1 kHz, 91908 data bytes after LIST and PAD chunks.
      {"goaudio-list-before-data.wav", 91908.0 / 6 / 44100},
      // JUNK and bext before a 40-byte fmt of plain PCM, 24-bit stereo 48 kHz, 6 data bytes.
      {"hound-nonstandard-01-bext-junk.wav", 6.0 / 6 / 48000},
      // Extensible PCM, 24 valid bits in 32-bit containers: 16 data bytes.
      {"hound-extensible-24in32-48k-stereo.wav", 16.0 / 8 / 48000},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(GetWaveDuration(folder + c.Name), c.Seconds) << c.Name;
}

// Files as sox writes them (sox chooses the extensible header by itself for
// more than 16 bits or more than two channels), each length compared with
// the one sox reports.
TEST(WaveDuration, FilesWrittenBySox) {
  const QString sox = QStandardPaths::findExecutable(QStringLiteral("sox"));
  if (sox.isEmpty()) GTEST_SKIP() << "sox is not installed";
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const struct {
    const char* Name;
    const char* Options;
    quint16 Tag;
  } cases[] = {
      {"16-bit mono", "-r 48000 -b 16 -c 1", 1},
      {"24-bit stereo", "-r 44100 -b 24 -c 2", 0xFFFE},
      {"24-bit stereo, plain header", "-r 44100 -b 24 -c 2 -t wavpcm", 1},
      {"32-bit float", "-r 22050 -e floating-point -b 32 -c 1", 3},
      {"64-bit float stereo", "-r 8000 -e floating-point -b 64 -c 2", 3},
      {"16-bit, 6 channels", "-r 48000 -b 16 -c 6", 0xFFFE},
      {"32-bit integer", "-r 16000 -b 32 -c 1", 0xFFFE},
  };
  for (const auto& c : cases) {
    const QString path = dir.filePath(QString::fromLatin1(c.Name) + QStringLiteral(".wav"));
    QStringList args = {QStringLiteral("-n")};
    args += QString::fromLatin1(c.Options).split(u' ');
    args += {path, QStringLiteral("synth"), QStringLiteral("0.7317"), QStringLiteral("sine"),
             QStringLiteral("440")};
    QProcess write;
    write.start(sox, args);
    ASSERT_TRUE(write.waitForFinished(30000) && write.exitCode() == 0) << c.Name;
    QProcess ask;
    ask.start(sox, {QStringLiteral("--info"), QStringLiteral("-D"), path});
    ASSERT_TRUE(ask.waitForFinished(30000) && ask.exitCode() == 0) << c.Name;
    const double reported = ask.readAllStandardOutput().trimmed().toDouble();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(qFromLittleEndian<quint16>(file.read(22).constData() + 20), c.Tag)
        << c.Name << ": the header sox wrote";
    file.close();
    ASSERT_GT(reported, 0.7) << c.Name;
    EXPECT_NEAR(GetWaveDuration(path), reported, 1e-6) << c.Name;
  }
}

}  // namespace
