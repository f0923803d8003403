#include "music/songreaderust.h"

#include <QLocale>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "music/songdata.h"
#include "persistence/textencoding.h"
#include "persistence/textfile.h"

namespace {

constexpr int kUstDivision = 480;
constexpr double kDefaultTempo = 500000;  // 120 beats per minute

// Numbers may be written with a decimal comma ("150,00").
std::optional<double> ParseUstNumber(const QString& Value) {
  QString text = TrimControl(Value);
  text.replace(u',', u'.');
  bool ok = false;
  double number = QLocale::c().toDouble(text, &ok);
  if (!ok) number = QLocale().toDouble(text, &ok);
  if (!ok || !std::isfinite(number)) return std::nullopt;
  return number;
}

// Whole numbers; a real is rounded, and anything out of range is clamped.
std::optional<qint64> ParseUstInteger(const QString& Value) {
  const std::optional<double> number = ParseUstNumber(Value);
  if (!number) return std::nullopt;
  constexpr double kLimit = std::numeric_limits<int>::max();
  return qint64(std::clamp(std::round(*number), -kLimit, kLimit));
}

// Microseconds per quarter note of a tempo in beats per minute, if it is one.
std::optional<double> UstTempo(const QString& Value) {
  const std::optional<double> bpm = ParseUstNumber(Value);
  if (!bpm || !(*bpm > 0)) return std::nullopt;
  const double tempo = 60000000 / *bpm;
  return std::isfinite(tempo) ? std::optional<double>(tempo) : std::nullopt;
}

bool IsNoteSection(QStringView Name) {
  if (Name.size() < 2 || Name[0] != u'#') return false;
  for (const QChar ch : Name.sliced(1))
    if (ch < u'0' || ch > u'9') return false;
  return true;
}

struct TUstNote {
  qint64 Start, Length;
  int NoteNum;
  QString Lyric;
};

struct TUstTempo {
  qint64 Tick;
  double Tempo;
};

// The first pass: what the text says, in ticks. Tempo changes can stand on
// any note, so no tick becomes a time before the whole text is read.
class TUstParser {
 public:
  void Parse(const QString& Text) {
    for (const QString& raw : SplitTextLines(Text)) {
      const QString line = TrimControl(raw);
      if (line.isEmpty() || line.startsWith(u';')) continue;
      if (line.size() >= 3 && line.startsWith(u'[') && line.endsWith(u']')) {
        CloseNote();
        FCurrentSection = line.mid(1, line.size() - 2);
        if (FCurrentSection.compare(QLatin1String("#TRACKEND"), Qt::CaseInsensitive) == 0) return;
        FHasNoteSection = IsNoteSection(FCurrentSection);
        if (FHasNoteSection) {
          FNoteLength = 0;
          FNoteLyric.clear();
          FNoteNum = 60;
          FNoteTempo.reset();
        }
        continue;
      }
      const qsizetype equals = line.indexOf(u'=');
      if (equals < 0) continue;
      const QString key = TrimControl(QStringView(line).first(equals));
      if (key.isEmpty()) continue;
      ReadEntry(key, line.mid(equals + 1));
    }
    CloseNote();
  }

  std::optional<double> SettingTempo;
  std::vector<TUstNote> Notes;
  std::vector<TUstTempo> NoteTempos;

 private:
  static bool Is(const QString& Key, const char* Name) {
    return Key.compare(QLatin1String(Name), Qt::CaseInsensitive) == 0;
  }

  void ReadEntry(const QString& Key, const QString& Value) {
    if (FCurrentSection.compare(QLatin1String("#SETTING"), Qt::CaseInsensitive) == 0) {
      if (Is(Key, "Tempo"))
        if (const auto tempo = UstTempo(Value)) SettingTempo = tempo;
      return;
    }
    if (!FHasNoteSection) return;
    if (Is(Key, "Length")) {
      if (const auto length = ParseUstInteger(Value)) FNoteLength = *length;
    } else if (Is(Key, "Lyric")) {
      FNoteLyric = Value;
    } else if (Is(Key, "NoteNum")) {
      if (const auto number = ParseUstInteger(Value)) FNoteNum = int(*number);
    } else if (Is(Key, "Tempo")) {
      FNoteTempo = UstTempo(Value);
    }
  }

  void CloseNote() {
    if (!FHasNoteSection) return;
    FHasNoteSection = false;
    if (FNoteTempo) NoteTempos.push_back({FCurrentTick, *FNoteTempo});
    const QString lyric = TrimControl(FNoteLyric);
    const bool rest = lyric.isEmpty() || lyric.compare(QLatin1String("R"), Qt::CaseInsensitive) == 0;
    if (FNoteLength <= 0) return;
    if (!rest) Notes.push_back({FCurrentTick, FNoteLength, FNoteNum, FNoteLyric});
    FCurrentTick += FNoteLength;  // rests take their time too
  }

  QString FCurrentSection;
  qint64 FCurrentTick = 0;
  bool FHasNoteSection = false;
  qint64 FNoteLength = 0;
  QString FNoteLyric;
  int FNoteNum = 60;
  std::optional<double> FNoteTempo;
};

}  // namespace

void TSongReaderUST::LoadFromFile(const QString& FileName, TSongData& SongData) {
  LoadFromText(LoadTextFileDetectEncoding(FileName), SongData);
}

void TSongReaderUST::LoadFromText(const QString& Text, TSongData& SongData) {
  TUstParser parser;
  parser.Parse(Text);

  SongData.Info().SetDivision(kUstDivision);
  TSongTempoList& tempos = SongData.Tempos();
  // The project's tempo takes the place of the default at tick 0.
  double current = parser.SettingTempo.value_or(kDefaultTempo);
  tempos.AddTempo(0, current, kUstDivision);
  for (const TUstTempo& change : parser.NoteTempos) {
    // A note that repeats the tempo in force changes nothing; a point there
    // would only restart the beat grid off the beat.
    if (change.Tempo == current) continue;
    tempos.AddTempo(change.Tick, change.Tempo, kUstDivision);
    current = change.Tempo;
  }
  SongData.Tracks().AddTrackName(0, QString());
  TSongNoteList& notes = SongData.Notes();
  for (const TUstNote& note : parser.Notes) {
    const double start = tempos.DeltaToSec(note.Start, kUstDivision);
    notes.AddNoteOn(0, note.NoteNum, 100, start);
    notes.AddNoteOff(0, note.NoteNum, tempos.DeltaToSec(note.Start + note.Length, kUstDivision));
    notes.AddLyric(0, start, note.Lyric);
  }
}
