#include "music/songreadersmf.h"

#include <algorithm>
#include <vector>

#include "music/songdata.h"
#include "music/songreaderror.h"
#include "persistence/textencoding.h"
#include "persistence/textfile.h"

namespace {

enum class TSmfEventKind : quint8 { NoteOn, NoteOff, Lyric, TrackName };

// An event the model cares about, kept until the whole tempo map is known.
struct TSmfEvent {
  qint64 Tick;
  int Track;
  TSmfEventKind Kind;
  quint8 Key, Velocity;
  qsizetype TextOffset, TextLength;  // into the file, for names and lyrics
};

struct TSmfTempo {
  qint64 Tick;
  quint32 Tempo;
};

[[noreturn]] void Fail(const QString& Message) { throw ESongReadError(Message); }
[[noreturn]] void FailEnd(qsizetype Offset) {
  Fail(QStringLiteral("MIDI ファイルがバイト位置 %1 で途中で終わっています。ファイルが壊れています")
           .arg(Offset));
}

// Data bytes of a system common or real-time message: the song position
// (F2) has two, the time code quarter frame (F1) and the song select (F3)
// one, the rest none.
int SystemDataLength(quint8 Status) {
  switch (Status) {
    case 0xF2:
      return 2;
    case 0xF1:
    case 0xF3:
      return 1;
    default:
      return 0;
  }
}

constexpr qsizetype kReserveEventsMax = 4000000;

// All numbers are big-endian. Every read checks against the end of the
// current chunk (or of the file, between chunks).
class TSmfParser {
 public:
  explicit TSmfParser(QByteArrayView Bytes) : FBytes(Bytes), FEnd(Bytes.size()) {
    // An event takes at least three bytes of the file. Room for all of them
    // at once spares the copies of a growing list; the pages nobody writes
    // cost nothing, and a huge file asks for no more than a real song does.
    FEvents.reserve(size_t(std::min<qsizetype>(Bytes.size() / 3, kReserveEventsMax)));
  }

  void Parse() {
    ReadHeader();
    for (int track = 0; track < FTrackMax;) {
      FEnd = FBytes.size();
      if (FEnd - FPos < 8) FailEnd(FEnd);
      const QByteArrayView id = FBytes.sliced(FPos, 4);
      FPos += 4;
      const quint32 length = ReadBE32();
      for (const char ch : id)
        if (ch < 0x20 || ch > 0x7E)  // garbage where a chunk should start
          Fail(QStringLiteral("MIDI ファイルのトラックが正しくありません。ファイルが壊れています"));
      // Chunks of other kinds may stand between the tracks: they are skipped.
      const qsizetype end = FPos + qsizetype(length);
      if (id != "MTrk") {
        if (qint64(length) > FEnd - FPos) FailEnd(FEnd);
        FPos = end;
        continue;
      }
      // A chunk ends at its stated length, or where the file ends.
      FEnd = std::min<qint64>(end, FBytes.size());
      ReadTrack(track++);
      FPos = FEnd;
    }
  }

  int Division() const { return FDivision; }
  const std::vector<TSmfEvent>& Events() const { return FEvents; }
  const std::vector<TSmfTempo>& Tempos() const { return FTempos; }

 private:
  void ReadHeader() {
    if (FBytes.size() < 14 || FBytes.first(4) != "MThd")
      Fail(QStringLiteral(
          "MIDI ファイルの先頭が正しくありません。スタンダード MIDI ファイルではないか、壊れています"));
    FPos = 4;
    const quint32 length = ReadBE32();
    if (length < 6)
      Fail(QStringLiteral(
          "MIDI ファイルの先頭が正しくありません。スタンダード MIDI ファイルではないか、壊れています"));
    ReadBE16();  // format: the tracks say what they hold
    FTrackMax = ReadBE16();
    FDivision = ReadBE16();
    // Ticks per quarter note only: a time-code division (high bit set) or 0
    // cannot time the notes.
    if (FDivision == 0 || (FDivision & 0x8000))
      Fail(QStringLiteral(
          "読めない MIDI ファイルです：時間の単位が SMPTE 形式です。四分音符単位で保存し直してください"));
    Skip(qint64(length) - 6);  // a longer header is skipped, as its length says
  }

  void ReadTrack(int Track) {
    qint64 tick = 0;
    quint8 running = 0;
    while (FPos < FEnd) {
      tick += ReadVarLen();
      const quint8 status = ReadByte();
      if (status == 0xFF) {
        const quint8 type = ReadByte();
        const quint32 length = ReadVarLen();
        const qsizetype data = FPos;
        Skip(length);
        if (type == 0x03) {
          // Some programs pad a name to a fixed size with NUL bytes, which
          // would end up in the song text file.
          qsizetype nameLength = qsizetype(length);
          while (nameLength > 0 && FBytes[data + nameLength - 1] == '\0') --nameLength;
          FEvents.push_back({tick, Track, TSmfEventKind::TrackName, 0, 0, data, nameLength});
        } else if (type == 0x05 && length > 0) {
          // An empty lyric says nothing: some programs put one beside the
          // syllable of a note, which it would erase.
          FEvents.push_back({tick, Track, TSmfEventKind::Lyric, 0, 0, data, qsizetype(length)});
        } else if (type == 0x51 && length >= 3) {
          const quint32 tempo = (quint32(quint8(FBytes[data])) << 16) |
                                (quint32(quint8(FBytes[data + 1])) << 8) | quint8(FBytes[data + 2]);
          if (tempo > 0)  // a tempo of 0 would stop time
            FTempos.push_back({tick, tempo});
        } else if (type == 0x2F) {
          return;
        }
        continue;
      }
      if (status == 0xF0 || status == 0xF7) {
        Skip(ReadVarLen());
        continue;
      }
      if (status > 0xF0) {
        // Other system messages have no place in a file, but some files
        // hold them: each takes the data bytes the MIDI standard gives it,
        // so the events after it keep their timing. The running status
        // stays, as it does across meta events and system exclusives.
        Skip(SystemDataLength(status));
        continue;
      }
      quint8 key;
      if (status >= 0x80) {
        running = status;
        key = ReadByte();
      } else {
        key = status;  // running status: the byte is the first data byte
      }
      switch (running >> 4) {
        case 0x8:
          ReadByte();
          FEvents.push_back({tick, Track, TSmfEventKind::NoteOff, key, 0, 0, 0});
          break;
        case 0x9: {
          const quint8 velocity = ReadByte();
          FEvents.push_back({tick, Track, velocity == 0 ? TSmfEventKind::NoteOff : TSmfEventKind::NoteOn, key,
                             velocity, 0, 0});
          break;
        }
        case 0xA:
        case 0xB:
        case 0xE:
          ReadByte();
          break;
        default:
          break;
      }
    }
  }

  quint8 ReadByte() {
    if (FPos >= FEnd) FailEnd(FPos);
    return quint8(FBytes[FPos++]);
  }
  quint16 ReadBE16() {
    const quint16 high = ReadByte();
    return quint16((high << 8) | ReadByte());
  }
  quint32 ReadBE32() {
    const quint32 high = ReadBE16();
    return (high << 16) | ReadBE16();
  }
  // At most four bytes of seven bits each.
  quint32 ReadVarLen() {
    const qsizetype start = FPos;
    quint32 value = 0;
    for (int i = 0; i < 4; ++i) {
      const quint8 byte = ReadByte();
      value = (value << 7) | (byte & 0x7F);
      if (!(byte & 0x80)) return value;
    }
    Fail(QStringLiteral("MIDI ファイルのバイト位置 %1 の数値が正しくありません。ファイルが壊れています")
             .arg(start));
  }
  void Skip(qint64 Count) {
    if (Count > FEnd - FPos) FailEnd(FEnd);
    FPos += qsizetype(Count);
  }

  QByteArrayView FBytes;
  qsizetype FPos = 0;
  qsizetype FEnd;
  int FTrackMax = 0;
  int FDivision = 0;
  std::vector<TSmfEvent> FEvents;
  std::vector<TSmfTempo> FTempos;
};

// Names and lyrics are in the ANSI code page (Shift-JIS) by tradition, but
// newer programs write UTF-8, and a file edited in both kinds of program
// holds both. Each text is decided on its own: valid UTF-8 holding a
// multi-byte character is UTF-8, anything else Shift-JIS. Shift-JIS kana and
// kanji seldom pass for UTF-8: the first byte of most of them (0x81-0x9F)
// cannot start a UTF-8 sequence.
QString DecodeSmfText(QByteArrayView Bytes) {
  bool high = false;
  return IsValidUTF8(Bytes, high) && high ? QString::fromUtf8(Bytes) : DecodeAnsi(Bytes);
}

}  // namespace

void TSongReaderSMF::LoadFromFile(const QString& FileName, TSongData& SongData) {
  const QByteArray bytes = ReadWholeFile(FileName);
  LoadFromBytes(bytes, SongData);
}

void TSongReaderSMF::LoadFromBytes(QByteArrayView Bytes, TSongData& SongData) {
  TSmfParser parser(Bytes);
  parser.Parse();
  const int division = parser.Division();
  SongData.Info().SetDivision(division);

  // Every tempo event of every track is known before the first tick is
  // converted, so a tempo change in any track times all notes.
  std::vector<TSmfTempo> tempos = parser.Tempos();
  std::stable_sort(tempos.begin(), tempos.end(),
                   [](const TSmfTempo& A, const TSmfTempo& B) { return A.Tick < B.Tick; });
  TSongTempoList& tempoList = SongData.Tempos();
  for (const TSmfTempo& tempo : tempos) tempoList.AddTempo(tempo.Tick, tempo.Tempo, division);

  const auto text = [&](const TSmfEvent& Event) {
    return DecodeSmfText(Bytes.sliced(Event.TextOffset, Event.TextLength));
  };
  TSongNoteList& notes = SongData.Notes();
  qint64 lastTick = -1;
  double lastSec = 0;
  int tempoPoint = -1;  // a track's ticks rise: its tempo point is found by walking on
  for (const TSmfEvent& event : parser.Events()) {
    if (event.Tick != lastTick) {
      lastTick = event.Tick;
      lastSec = tempoList.DeltaToSec(event.Tick, division, tempoPoint);
    }
    switch (event.Kind) {
      case TSmfEventKind::TrackName:
        SongData.Tracks().AddTrackName(event.Track, text(event));
        break;
      case TSmfEventKind::Lyric:
        notes.AddLyric(event.Track, lastSec, text(event));
        break;
      case TSmfEventKind::NoteOn:
        notes.AddNoteOn(event.Track, event.Key, event.Velocity, lastSec);
        break;
      case TSmfEventKind::NoteOff:
        notes.AddNoteOff(event.Track, event.Key, lastSec);
        break;
    }
  }
}
