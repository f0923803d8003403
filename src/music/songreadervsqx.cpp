#include "music/songreadervsqx.h"

#include <QDomDocument>
#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

#include "music/songdata.h"
#include "music/songreaderror.h"
#include "persistence/textfile.h"

namespace {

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

struct TVsqxTempo {
  qint64 Tick;
  double Tempo;
};

void ReadMasterTrack(const QDomElement& Master, TSongInfo& Info, std::vector<TVsqxTempo>& Tempos) {
  if (const auto resolution = ChildInt(Master, QStringLiteral("resolution")); resolution && *resolution > 0)
    Info.SetDivision(*resolution);
  for (QDomElement tempo = Master.firstChildElement(QStringLiteral("tempo")); !tempo.isNull();
       tempo = tempo.nextSiblingElement(QStringLiteral("tempo"))) {
    const auto tick = ChildInteger(tempo, QStringLiteral("t"));
    const auto bpm100 = ChildInteger(tempo, QStringLiteral("v"));  // beats per minute times 100
    if (tick && bpm100 && *bpm100 > 0) Tempos.push_back({*tick, 6000000000.0 / double(*bpm100)});
  }
  const QDomElement timeSig = Master.firstChildElement(QStringLiteral("timeSig"));
  if (!timeSig.isNull()) {
    if (const auto numerator = ChildInt(timeSig, QStringLiteral("nu"))) Info.SetTimeSigNumerator(*numerator);
    if (const auto denominator = ChildInt(timeSig, QStringLiteral("de")))
      Info.SetTimeSigDenominator(*denominator);
  }
}

void ReadTrack(const QDomElement& Track, TSongData& SongData) {
  int trackIndex = 0;
  if (const auto number = ChildInt(Track, QStringLiteral("tNo"))) {
    trackIndex = *number;
    SongData.Tracks().AddTrackName(trackIndex, QString());
  }
  const TSongTempoList& tempos = SongData.Tempos();
  const int division = SongData.Info().Division();
  TSongNoteList& notes = SongData.Notes();
  for (const QDomElement& part : ChildrenNamed(Track, "vsPart")) {
    // Note positions count from the start of their part.
    const qint64 partTick = ChildInteger(part, QStringLiteral("t")).value_or(0);
    for (const QDomElement& note : ChildrenNamed(part, "note")) {
      const auto tick = ChildInteger(note, QStringLiteral("t"));
      const auto length = ChildInteger(note, QStringLiteral("dur"));
      const auto key = ChildInt(note, QStringLiteral("n"));
      qint64 start, end;
      if (!tick || !length || !key || __builtin_add_overflow(partTick, *tick, &start) ||
          __builtin_add_overflow(start, *length, &end))
        continue;
      const QString lyric = note.firstChildElement(QStringLiteral("y")).text();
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
  QDomDocument document;
  QString message;
  int line = 0, column = 0;
  if (!document.setContent(Bytes, &message, &line, &column))
    throw ESongReadError(
        QStringLiteral("Invalid VSQX file at line %1, column %2: %3").arg(line).arg(column).arg(message));

  TSongInfo& info = SongData.Info();
  info.SetDivision(480);
  info.SetTimeSigNumerator(4);
  info.SetTimeSigDenominator(4);
  const QDomElement root = document.documentElement();
  if (root.isNull()) return;

  std::vector<TVsqxTempo> tempos;
  for (const QDomElement& master : ChildrenNamed(root, "masterTrack")) ReadMasterTrack(master, info, tempos);
  // All tempo changes are known before any note is timed.
  std::stable_sort(tempos.begin(), tempos.end(),
                   [](const TVsqxTempo& A, const TVsqxTempo& B) { return A.Tick < B.Tick; });
  for (const TVsqxTempo& tempo : tempos) SongData.Tempos().AddTempo(tempo.Tick, tempo.Tempo, info.Division());

  const QString name = root.tagName();
  if (name.compare(QLatin1String("vsq3"), Qt::CaseInsensitive) == 0)
    return;  // of a VOCALOID3 project only the master track is read
  if (name.compare(QLatin1String("vsq4"), Qt::CaseInsensitive) != 0)
    throw ESongReadError(QStringLiteral("Unsupported VSQX version"));
  for (const QDomElement& track : ChildrenNamed(root, "vsTrack")) ReadTrack(track, SongData);
}
