#include "music/songreadervsqx.h"

#include <QDomDocument>
#include <QXmlStreamReader>
#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

#include "music/songdata.h"
#include "music/songreaderror.h"
#include "persistence/textfile.h"

namespace {

// VOCALOID writes a project six elements deep; a document nested far deeper
// is no project, and the document parser takes minutes over one nested a
// few hundred thousand deep.
constexpr int kMaxDepth = 100;

[[noreturn]] void FailXml(qint64 Line, qint64 Column, const QString& Message) {
  throw ESongReadError(
      QStringLiteral("VSQX ファイルの %1 行 %2 列目が正しくありません。ファイルが壊れています（%3）")
          .arg(Line)
          .arg(Column)
          .arg(Message));
}

// Runs through the elements without building anything and refuses a
// document nested deeper than kMaxDepth. Any other fault is left to the
// document parser, which reports it.
void CheckNesting(const QByteArray& Bytes) {
  QXmlStreamReader reader(Bytes);
  int depth = 0;
  while (!reader.atEnd()) {
    const QXmlStreamReader::TokenType token = reader.readNext();
    if (token == QXmlStreamReader::StartElement && ++depth > kMaxDepth)
      FailXml(reader.lineNumber(), reader.columnNumber(),
              QStringLiteral("要素の入れ子が %1 段より深くなっています").arg(kMaxDepth));
    if (token == QXmlStreamReader::EndElement) --depth;
  }
}

// The element names the walk goes through are matched without letter case;
// the values are looked up as the document names them.
std::vector<QDomElement> ChildrenNamed(const QDomElement& Parent, const char* Name) {
  std::vector<QDomElement> children;
  for (QDomElement child = Parent.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
    if (child.tagName().compare(QLatin1String(Name), Qt::CaseInsensitive) == 0) children.push_back(child);
  return children;
}

std::optional<qint64> ChildInteger(const QDomElement& Parent, const QString& Name) {
  const QDomElement child = Parent.firstChildElement(Name);
  if (child.isNull()) return std::nullopt;
  bool ok = false;
  const qint64 value = child.text().trimmed().toLongLong(&ok);
  return ok ? std::optional<qint64>(value) : std::nullopt;
}

std::optional<int> ChildInt(const QDomElement& Parent, const QString& Name) {
  const auto value = ChildInteger(Parent, Name);
  if (!value || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max())
    return std::nullopt;
  return int(*value);
}

// VOCALOID3 and VOCALOID4 projects hold the same things under different
// element names: the version picks the names, the walk is the same.
struct TVsqxNames {
  const char* TempoTick;    // in "tempo"
  const char* TempoBpm100;  // in "tempo": beats per minute times 100
  const char* Numerator;    // in "timeSig"
  const char* Denominator;  // in "timeSig"
  const char* TrackNumber;  // in "vsTrack"
  const char* TrackName;    // in "vsTrack"
  const char* Part;         // in "vsTrack"
  const char* PartTick;     // in the part
  const char* NoteTick;     // in "note", from the start of its part
  const char* NoteLength;   // in "note"
  const char* NoteNumber;   // in "note"
  const char* Lyric;        // in "note"
};

const TVsqxNames kVsq4Names = {.TempoTick = "t",
                               .TempoBpm100 = "v",
                               .Numerator = "nu",
                               .Denominator = "de",
                               .TrackNumber = "tNo",
                               .TrackName = "name",
                               .Part = "vsPart",
                               .PartTick = "t",
                               .NoteTick = "t",
                               .NoteLength = "dur",
                               .NoteNumber = "n",
                               .Lyric = "y"};
const TVsqxNames kVsq3Names = {.TempoTick = "posTick",
                               .TempoBpm100 = "bpm",
                               .Numerator = "nume",
                               .Denominator = "denomi",
                               .TrackNumber = "vsTrackNo",
                               .TrackName = "trackName",
                               .Part = "musicalPart",
                               .PartTick = "posTick",
                               .NoteTick = "posTick",
                               .NoteLength = "durTick",
                               .NoteNumber = "noteNum",
                               .Lyric = "lyric"};

struct TVsqxTempo {
  qint64 Tick;
  double Tempo;
};

void ReadMasterTrack(const QDomElement& Master, const TVsqxNames& Names, TSongInfo& Info,
                     std::vector<TVsqxTempo>& Tempos) {
  if (const auto resolution = ChildInt(Master, QStringLiteral("resolution")); resolution && *resolution > 0)
    Info.SetDivision(*resolution);
  for (QDomElement tempo = Master.firstChildElement(QStringLiteral("tempo")); !tempo.isNull();
       tempo = tempo.nextSiblingElement(QStringLiteral("tempo"))) {
    const auto tick = ChildInteger(tempo, QLatin1String(Names.TempoTick));
    const auto bpm100 = ChildInteger(tempo, QLatin1String(Names.TempoBpm100));
    if (tick && bpm100 && *bpm100 > 0) Tempos.push_back({*tick, 6000000000.0 / double(*bpm100)});
  }
  const QDomElement timeSig = Master.firstChildElement(QStringLiteral("timeSig"));
  if (!timeSig.isNull()) {
    if (const auto numerator = ChildInt(timeSig, QLatin1String(Names.Numerator)))
      Info.SetTimeSigNumerator(*numerator);
    if (const auto denominator = ChildInt(timeSig, QLatin1String(Names.Denominator)))
      Info.SetTimeSigDenominator(*denominator);
  }
}

void ReadTrack(const QDomElement& Track, const TVsqxNames& Names, TSongData& SongData) {
  int trackIndex = 0;
  if (const auto number = ChildInt(Track, QLatin1String(Names.TrackNumber))) {
    trackIndex = *number;
    // The name the singer's editor shows for the track, so the user finds it again here.
    SongData.Tracks().AddTrackName(trackIndex,
                                   Track.firstChildElement(QLatin1String(Names.TrackName)).text().trimmed());
  }
  const TSongTempoList& tempos = SongData.Tempos();
  const int division = SongData.Info().Division();
  TSongNoteList& notes = SongData.Notes();
  for (const QDomElement& part : ChildrenNamed(Track, Names.Part)) {
    // Note positions count from the start of their part.
    const qint64 partTick = ChildInteger(part, QLatin1String(Names.PartTick)).value_or(0);
    for (const QDomElement& note : ChildrenNamed(part, "note")) {
      const auto tick = ChildInteger(note, QLatin1String(Names.NoteTick));
      const auto length = ChildInteger(note, QLatin1String(Names.NoteLength));
      const auto key = ChildInt(note, QLatin1String(Names.NoteNumber));
      qint64 start, end;
      if (!tick || !length || !key || __builtin_add_overflow(partTick, *tick, &start) ||
          __builtin_add_overflow(start, *length, &end))
        continue;
      const QString lyric = note.firstChildElement(QLatin1String(Names.Lyric)).text();
      const double startSec = tempos.DeltaToSec(start, division);
      notes.AddNoteOn(trackIndex, *key, 100, startSec);
      notes.AddNoteOff(trackIndex, *key, tempos.DeltaToSec(end, division));
      if (!lyric.isEmpty()) notes.AddLyric(trackIndex, startSec, lyric);
    }
  }
}

}  // namespace

void TSongReaderVSQX::LoadFromFile(const QString& FileName, TSongData& SongData) {
  LoadFromBytes(ReadWholeFile(FileName), SongData);
}

void TSongReaderVSQX::LoadFromBytes(const QByteArray& Bytes, TSongData& SongData) {
  // VOCALOID1 and VOCALOID2 wrote their ".vsq" sequences as Standard MIDI
  // Files with the notes in text events; the XML parser would only call
  // them badly encoded.
  if (Bytes.startsWith("MThd"))
    throw ESongReadError(
        QStringLiteral("読めない VSQ ファイルです：VOCALOID2 のシーケンス（スタンダード MIDI "
                       "ファイル）で、VSQX のプロジェクトではありません"));
  CheckNesting(Bytes);
  QDomDocument document;
  QString message;
  int line = 0, column = 0;
  if (!document.setContent(Bytes, &message, &line, &column)) FailXml(line, column, message);

  TSongInfo& info = SongData.Info();
  info.SetDivision(480);
  info.SetTimeSigNumerator(4);
  info.SetTimeSigDenominator(4);
  const QDomElement root = document.documentElement();
  if (root.isNull()) return;
  const QString version = root.tagName();
  const TVsqxNames* names = nullptr;
  if (version.compare(QLatin1String("vsq4"), Qt::CaseInsensitive) == 0)
    names = &kVsq4Names;
  else if (version.compare(QLatin1String("vsq3"), Qt::CaseInsensitive) == 0)
    names = &kVsq3Names;
  else
    throw ESongReadError(QStringLiteral("読めない VSQX ファイルです：vsq3 と vsq4 のほかの版は読めません"));

  std::vector<TVsqxTempo> tempos;
  for (const QDomElement& master : ChildrenNamed(root, "masterTrack"))
    ReadMasterTrack(master, *names, info, tempos);
  // All tempo changes are known before any note is timed.
  std::stable_sort(tempos.begin(), tempos.end(),
                   [](const TVsqxTempo& A, const TVsqxTempo& B) { return A.Tick < B.Tick; });
  for (const TVsqxTempo& tempo : tempos) SongData.Tempos().AddTempo(tempo.Tick, tempo.Tempo, info.Division());
  for (const QDomElement& track : ChildrenNamed(root, "vsTrack")) ReadTrack(track, *names, SongData);
}
