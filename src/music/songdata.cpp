#include "music/songdata.h"

#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <limits>
#include <vector>

#include "music/songaiueo.h"
#include "music/songtextbytes.h"
#include "persistence/propertytext.h"
#include "persistence/sectionfilemanager.h"
#include "persistence/textencoding.h"
#include "persistence/textfile.h"

namespace {

// A song whose tempo map and length ask for more beats than this gets only
// this many: a tiny hostile file must not make the rebuild and the song text
// file huge. Real songs stay below (an hour at 300 beats per minute, or close
// to three at 180, is 18,000 to 30,000 beats).
constexpr int kMaxBeats = 30000;
// Two beats closer than this would be one beat twice: a millisecond is far
// below any tempo a song is played at, and far above rounding errors.
constexpr double kMinBeatGap = 0.001;
constexpr double kDefaultTempo = 500000;  // microseconds per quarter note before the first tempo point

// The song text file: outer sections in square brackets, each holding
// sections in braces.
const QString kOuter[] = {QStringLiteral("["), QStringLiteral("]")};
const QString kInner[] = {QStringLiteral("{"), QStringLiteral("}")};

// A value as it reads back from the song text file. Beats are derived from
// stored values, so deriving them from the values as stored makes a song
// saved after parsing and saved again after reading back give the same bytes.
double AsStored(double Value) { return ParseStoredReal(FormatStoredReal(Value)).value_or(Value); }

bool IsSmallKana(QChar Ch) {
  static const QString kSmallKana = QStringLiteral("ゃゅょャュョぁぃぅぇ");
  return kSmallKana.contains(Ch);
}

// Cuts each lyric into its sung characters, each an entry with an equal
// share of the note's time, and gives every entry its vowel. Budget is the
// number of entries the song may still have; it is counted down.
void SplitTrackLyrics(TSongTrackItem& Track, const TSongAIUEO& Dictionary, int& Budget) {
  TSongLyricList& lyrics = Track.Lyrics();
  lyrics.Clear();
  // No more entries than characters: room for all of them at once spares
  // the copies of a growing list.
  qint64 characters = 0;
  for (const TSongNoteItem* note : Track.Notes()) characters += note->Lyric().size();
  lyrics.Reserve(int(std::min<qint64>(characters, Budget)));
  // A long-vowel mark holds the vowel of the last character that was no mark.
  char vowel = 'a';
  for (const TSongNoteItem* note : Track.Notes()) {
    if (note->Lyric().isEmpty() || Budget <= 0) continue;
    QString sung;
    for (const QChar ch : FoldSmallKana(note->Lyric()))
      if (Dictionary.IsVoice(QString(ch))) sung.append(ch);
    if (sung.isEmpty()) continue;
    const double share = (note->EndSec() - note->StartSec()) / double(sung.size());
    for (qsizetype k = 0; k < sung.size() && Budget > 0; ++k, --Budget) {
      const QString character(sung[k]);
      if (!TSongAIUEO::IsLongVowel(character)) {
        const QString found = Dictionary.LyricToAIUEO(character);
        vowel = found.isEmpty() ? 0 : found[0].toLatin1();
      }
      TSongLyricEntry entry;
      entry.StartSec = note->StartSec() + double(k) * share;
      entry.EndSec = entry.StartSec + share;
      entry.Key = note->Key();
      entry.Velocity = note->Velocity();
      entry.TrackIndex = note->TrackIndex();
      entry.Character = sung[k].unicode();
      entry.Vowel = vowel;
      lyrics.Add(entry);
    }
  }
}

void RebuildBeats(const TSongTempoList& Tempos, double LengthSec, TSongTempoList& Beats) {
  Beats.Clear();
  struct TStretch {
    double Start, Tempo;
  };
  // Before the first tempo point (all through a song without one) notes are
  // timed at the default tempo from 0, and the beats follow that timing. A
  // point before the one ahead of it (a hand-edited song text file) starts
  // where that one does, so that the beats never run backwards.
  std::vector<TStretch> stretches;
  if (Tempos.Count() == 0 || AsStored(Tempos.GetTempos(0)->Sec()) > 0)
    stretches.push_back({0, kDefaultTempo});
  for (const TSongTempoItem* point : Tempos) {
    const double start = AsStored(point->Sec());
    stretches.push_back(
        {stretches.empty() ? start : std::max(start, stretches.back().Start), AsStored(point->Tempo())});
  }
  // Every time is compared as the song text file stores it: a beat computed
  // a hair before a tempo point or the song's end, which the file would write
  // as that very time, is no beat of its own.
  const double length = AsStored(LengthSec);
  int index = 0;
  double last = -std::numeric_limits<double>::infinity();
  for (size_t i = 0; i < stretches.size() && index < kMaxBeats; ++i) {
    const double start = stretches[i].Start;
    const double end = i + 1 < stretches.size() ? stretches[i + 1].Start : length;
    if (!(start < length)) break;
    const double step = stretches[i].Tempo / 1000000;
    if (!(step >= kMinBeatGap)) continue;  // a tempo of 0, or a beat closer than the gap, has no beats
    // Each beat from the point itself, not from the beat before, so that
    // rounding errors do not add up over a long song.
    for (qint64 k = 0; index < kMaxBeats; ++k) {
      const double time = AsStored(start + double(k) * step);
      if (!(time < end && time < length)) break;
      if (time - last < kMinBeatGap) {
        // Within a stretch only rounding comes this close: the beat is
        // skipped. A tempo point's own beat replaces the beat just before it.
        if (k > 0) continue;
        Beats.Delete(Beats.Count() - 1);
        --index;
      }
      TSongTempoItem* beat = Beats.AddNew();
      beat->SetTick(-1);
      beat->SetSec(time);
      beat->SetTempo(stretches[i].Tempo);
      beat->SetIndex(index++);
      last = time;
    }
  }
}

}  // namespace

QString FoldSmallKana(const QString& Lyric) {
  QString folded;
  folded.reserve(Lyric.size());
  for (qsizetype i = 0; i < Lyric.size(); ++i) {
    if (i + 1 < Lyric.size() && IsSmallKana(Lyric[i + 1])) {
      folded.append(Lyric[i + 1]);
      ++i;
    } else {
      folded.append(Lyric[i]);
    }
  }
  return folded;
}

TSongData::TSongData()
    : FInfo(std::make_unique<TSongInfo>()),
      FTempos(std::make_unique<TSongTempoList>()),
      FBeats(std::make_unique<TSongTempoList>()),
      FNotes(std::make_unique<TSongNoteList>()),
      FTracks(std::make_unique<TSongTrackList>()) {}

// Members go in reverse order: the tracks, which point into the notes, first.
TSongData::~TSongData() = default;

void TSongData::EmptyLists() {
  FTracks->Clear();
  FNotes->Clear();
  FTempos->Clear();
}

void TSongData::TakeContentsFrom(TSongData& Source) {
  TakeRebuiltContentsFrom(Source);
  Rebuild();
}

void TSongData::TakeRebuiltContentsFrom(TSongData& Source) {
  FInfo->SetDivision(Source.FInfo->Division());
  FInfo->SetTimeSigNumerator(Source.FInfo->TimeSigNumerator());
  FInfo->SetTimeSigDenominator(Source.FInfo->TimeSigDenominator());
  FInfo->SetLengthSec(Source.FInfo->LengthSec());
  FTracks->Clear();
  // The tracks point into the notes' blocks, which move along unchanged.
  FNotes->MoveItemsFrom(*Source.FNotes);
  FTempos->MoveItemsFrom(*Source.FTempos);
  FBeats->MoveItemsFrom(*Source.FBeats);
  FTracks->MoveItemsFrom(*Source.FTracks);
  Source.FInfo->SetLengthSec(0);
}

bool TSongData::HasNoteOns() const {
  for (const TSongNoteItem* note : *FNotes)
    if (note->Velocity() != 0) return true;
  return false;
}

void TSongData::Clear() {
  EmptyLists();
  Rebuild();
}

void TSongData::Rebuild() {
  double length = 0;
  for (const TSongNoteItem* note : *FNotes) length = std::max(length, note->EndSec());
  FInfo->SetLengthSec(length);

  // Tracks are made anew from the notes, in the order of their first notes;
  // a rebuilt track keeps the name its index was given.
  QHash<int, QString> names;
  for (const TSongTrackItem* track : *FTracks)
    if (!names.contains(track->TrackIndex())) names.insert(track->TrackIndex(), track->TrackName());
  FTracks->Clear();
  QHash<int, TSongTrackItem*> byIndex;
  TSongTrackItem* last = nullptr;  // notes come track by track: mostly the track before
  for (TSongNoteItem* note : *FNotes) {
    if (!last || last->TrackIndex() != note->TrackIndex()) {
      TSongTrackItem*& track = byIndex[note->TrackIndex()];
      if (!track) track = FTracks->AddTrackName(note->TrackIndex(), names.value(note->TrackIndex()));
      last = track;
    }
    last->Notes().Add(note);
  }

  const TSongAIUEO dictionary;
  int budget = kMaxLyricCharacters;
  for (TSongTrackItem* track : *FTracks) SplitTrackLyrics(*track, dictionary, budget);

  RebuildBeats(*FTempos, length, *FBeats);
}

void TSongData::SaveToStrings(QStringList& Lines) const {
  // The section file of sections of property lines, written out in one pass
  // instead of through a section manager per level: a long song has a
  // million lines, and every extra copy of them costs.
  Lines.clear();
  Lines.reserve(8 + 8 * qsizetype(FNotes->Count() + FTracks->Count() + FTempos->Count() + FBeats->Count()));
  const auto open = [&](const QString& Name, const QString& Left, const QString& Right) {
    Lines.append(Left + Name + Right);
  };
  open(QStringLiteral("Info"), kOuter[0], kOuter[1]);
  open(QStringLiteral("Root"), kInner[0], kInner[1]);
  WritePropertyLines(*FInfo, Lines);
  const auto addList = [&](const QString& Name, const TRTTIPersistentIniListBase& List) {
    open(Name, kOuter[0], kOuter[1]);
    for (int i = 0; i < List.Count(); ++i) {
      open(QString::number(i), kInner[0], kInner[1]);
      WritePropertyLines(*List.ItemAt(i), Lines);
    }
  };
  open(QStringLiteral("Note"), kOuter[0], kOuter[1]);
  FNotes->SaveToStrings(Lines, kInner[0], kInner[1]);
  addList(QStringLiteral("Track"), *FTracks);
  addList(QStringLiteral("Tempo"), *FTempos);
  addList(QStringLiteral("Beat"), *FBeats);
}

void TSongData::SaveToFile(const QString& FileName) const { SaveWholeFile(FileName, TextSnapshot().Bytes()); }

TSongTextSnapshot TSongData::TextSnapshot() const {
  TSongTextSnapshot shot;
  shot.Division = FInfo->Division();
  shot.Numerator = FInfo->TimeSigNumerator();
  shot.Denominator = FInfo->TimeSigDenominator();
  shot.Notes.reserve(size_t(FNotes->Count()));
  for (const TSongNoteItem* note : *FNotes) shot.Notes.push_back(*note);
  shot.Tracks.reserve(size_t(FTracks->Count()));
  for (const TSongTrackItem* track : *FTracks)
    shot.Tracks.push_back({track->TrackName(), track->TrackIndex()});
  const auto points = [](const TSongTempoList& List, std::vector<TSongTextSnapshot::TPoint>& Into) {
    Into.reserve(size_t(List.Count()));
    for (const TSongTempoItem* point : List)
      Into.push_back({point->Delta(), point->Index(), point->Tempo(), point->Sec()});
  };
  points(*FTempos, shot.Tempos);
  points(*FBeats, shot.Beats);
  return shot;
}

void TSongData::TakeTextSnapshot(TSongTextSnapshot&& Snapshot) {
  EmptyLists();
  FInfo->SetDivision(Snapshot.Division);
  FInfo->SetTimeSigNumerator(Snapshot.Numerator);
  FInfo->SetTimeSigDenominator(Snapshot.Denominator);
  for (TSongNoteItem& note : Snapshot.Notes) *FNotes->AddNew() = std::move(note);
  for (TSongTextSnapshot::TTrack& track : Snapshot.Tracks) {
    TSongTrackItem* item = FTracks->AddNew();
    item->SetTrackName(std::move(track.Name));
    item->SetTrackIndex(track.Index);
  }
  for (const TSongTextSnapshot::TPoint& point : Snapshot.Tempos) {
    TSongTempoItem* item = FTempos->AddNew();
    item->SetDelta(point.Delta);
    item->SetTempo(point.Tempo);
    item->SetSec(point.Sec);
    item->SetIndex(point.Index);
  }
  // The stored beats are derived again from the tempo map.
  Snapshot = TSongTextSnapshot();
  Rebuild();
}

void TSongData::LoadFromStrings(const QStringList& Lines) {
  EmptyLists();
  TSectionFileManager file;
  file.LoadFromStrings(Lines);
  if (const auto info = file.GetSection(QStringLiteral("Info"))) {
    TSectionFileManager root;
    root.SetBrackets(kInner[0], kInner[1]);
    root.LoadFromStrings(*info);
    if (const auto values = root.GetSection(QStringLiteral("Root"))) FInfo->DeserializeFromStrings(*values);
  }
  if (const auto notes = file.GetSection(QStringLiteral("Note")))
    FNotes->LoadFromStrings(*notes, kInner[0], kInner[1]);
  if (const auto tracks = file.GetSection(QStringLiteral("Track")))
    FTracks->LoadFromStrings(*tracks, kInner[0], kInner[1]);
  if (const auto tempos = file.GetSection(QStringLiteral("Tempo")))
    FTempos->LoadFromStrings(*tempos, kInner[0], kInner[1]);
  // The stored beats serve readers outside the tool; the rebuild derives
  // them again from the tempo map, so they are not read.
  Rebuild();
}

void TSongData::LoadFromFile(const QString& FileName) {
  if (!QFileInfo::exists(FileName)) {
    Clear();
    return;
  }
  const TStoredItemBudget budget(FileName);  // every level of the file together
  QByteArray bytes = ReadWholeFile(FileName);
  // The file as this program wrote it is read straight from its bytes; any
  // other form (an older writer's, a hand edit) the general way.
  {
    TSongTextSnapshot shot;
    if (ReadSongTextBytes(bytes, shot)) {
      TakeTextSnapshot(std::move(shot));
      return;
    }
  }
  const QString text = DecodeTextDetectEncoding(bytes);
  bytes = QByteArray();  // the lines made below take memory enough
  CheckStoredText(text);
  LoadFromStrings(SplitTextLines(text));
}

void TSongData::Assign(const TSongData& Source) {
  if (&Source == this) return;
  FInfo->SetDivision(Source.FInfo->Division());
  EmptyLists();
  FNotes->Assign(*Source.FNotes);
  FTracks->Assign(*Source.FTracks);
  FTempos->Assign(*Source.FTempos);
  Rebuild();
}
