#include "music/musicpianoroll.h"

#include <QFile>
#include <QThread>
#include <algorithm>

#include "music/songdata.h"
#include "persistence/exception.h"
#include "persistence/sectionfilemanager.h"
#include "persistence/textencoding.h"
#include "persistence/textfile.h"

namespace {

const QString kNoteLeft = QStringLiteral("{");
const QString kNoteRight = QStringLiteral("}");

}  // namespace

TMusicPianoRoll::TMusicPianoRoll(QObject* Parent) : TRTTIPersistentIni(Parent) {}

TMusicPianoRoll::~TMusicPianoRoll() = default;

void TMusicPianoRoll::LoadFromSong(const TSongData& SongData) {
  FNotes.LoadFromSongNotes(&SongData.Notes());
  FBeats.LoadFromSongBeats(&SongData.Beats());
  BuildData();
}

void TMusicPianoRoll::TakeContentsFrom(TMusicPianoRoll& Source) {
  FBase.Assign(&Source.FBase);
  FConfig.Assign(&Source.FConfig);
  FNotes.SwapItems(Source.FNotes);
  FBeats.SwapItems(Source.FBeats);
  FUnreadReason = Source.FUnreadReason;
  if (FUnreadReason.isEmpty())
    Unread().Read();
  else
    Unread().Failed(Filename(), FUnreadReason);
  FMaxSec = Source.FMaxSec;
  FMinKey = Source.FMinKey;
  FMaxKey = Source.FMaxKey;
  FMinTrack = Source.FMinTrack;
  FMaxTrack = Source.FMaxTrack;
  // The indexes were built for those lists: they stay valid under the new
  // change counts.
  std::swap(FNoteTimes.Index, Source.FNoteTimes.Index);
  std::swap(FBeatTimes.Index, Source.FBeatTimes.Index);
  FNoteTimes.ChangeCount = FNotes.ChangeCount();
  FBeatTimes.ChangeCount = FBeats.ChangeCount();
}

void TMusicPianoRoll::MoveItemsToThread(QThread* Thread) {
  for (TMusicPianoRollNoteItem* note : FNotes) note->moveToThread(Thread);
  for (TMusicPianoRollNoteItem* beat : FBeats) beat->moveToThread(Thread);
}

bool TMusicPianoRoll::LoadFromFile() {
  FUnreadReason.clear();
  if (!QFile::exists(Filename())) return false;
  // Stored files are UTF-8; older ones may be in the ANSI code page. A
  // damaged file is left alone, and as it is, by the next save as well.
  const QByteArray bytes = ReadWholeFile(Filename());
  try {
    const TStoredItemBudget budget(Filename());  // every level of the file together
    const QString text = DecodeStoredText(bytes, Filename());
    CheckStoredText(text);
    LoadFromStrings(SplitTextLines(text));
  } catch (const Exception& e) {  // damaged UTF-8, or far too many sections
    FUnreadReason = e.Message();
    Unread().Failed(Filename(), FUnreadReason);
    LoadFromStrings({});
    return true;
  }
  FUnreadReason.clear();
  Unread().Read();
  return true;
}

bool TMusicPianoRoll::SaveToFile() {
  Unread().CheckSave(Filename());
  QStringList lines;
  SaveToStrings(lines);
  SaveTextFileUtf8(Filename(), lines, TByteOrderMark::With);
  return true;
}

void TMusicPianoRoll::LoadFromStrings(const QStringList& Lines) {
  TSectionFileManager file;
  file.LoadFromStrings(Lines);
  // A document is read whole: what the file lacks takes its default, so a
  // document reused for another project keeps nothing of the last one.
  const TMusicPianoRollBase base;
  FBase.Assign(&base);
  const TMusicPianoRollConfig config;
  FConfig.Assign(&config);
  FNotes.Clear();
  FBeats.Clear();
  if (const auto lines = file.GetSection(QStringLiteral("Base"))) FBase.DeserializeFromStrings(*lines);
  if (const auto lines = file.GetSection(QStringLiteral("Note")))
    FNotes.LoadFromStrings(*lines, kNoteLeft, kNoteRight);
  if (const auto lines = file.GetSection(QStringLiteral("Beat")))
    FBeats.LoadFromStrings(*lines, kNoteLeft, kNoteRight);
  if (const auto lines = file.GetSection(QStringLiteral("Config"))) FConfig.DeserializeFromStrings(*lines);
  BuildData();
}

void TMusicPianoRoll::SaveToStrings(QStringList& Lines) const {
  Lines.clear();
  TSectionFileManager file;
  QStringList section;
  FBase.SerializeToStrings(section);
  file.AddSection(QStringLiteral("Base"), section);
  section.clear();
  FNotes.SaveToStrings(section, kNoteLeft, kNoteRight);
  file.AddSection(QStringLiteral("Note"), section);
  section.clear();
  FBeats.SaveToStrings(section, kNoteLeft, kNoteRight);
  file.AddSection(QStringLiteral("Beat"), section);
  section.clear();
  FConfig.SerializeToStrings(section);
  file.AddSection(QStringLiteral("Config"), section);
  file.SaveToStrings(Lines);
}

void TMusicPianoRoll::BuildData() {
  FMaxSec = 0;
  FMinKey = FMaxKey = FMinTrack = FMaxTrack = 0;
  bool first = true;
  for (const TMusicPianoRollNoteItem* note : FNotes) {
    if (note->EndSec() > FMaxSec) FMaxSec = note->EndSec();
    if (first) {
      FMinKey = FMaxKey = note->Key();
      FMinTrack = FMaxTrack = note->TrackIndex();
      first = false;
      continue;
    }
    FMinKey = std::min(FMinKey, note->Key());
    FMaxKey = std::max(FMaxKey, note->Key());
    FMinTrack = std::min(FMinTrack, note->TrackIndex());
    FMaxTrack = std::max(FMaxTrack, note->TrackIndex());
  }
  BuildTimes();
}

void TMusicPianoRoll::BuildColor() {
  switch (FConfig.ColorVariation()) {
    case TColorVariation::cvTrackDOS:
      FTrackColors.Clear();
      FTrackColors.SetRange(TMusicPianoColorRule::crPalette, FMinTrack, FMaxTrack);
      break;
    case TColorVariation::cvTrackRainbow:
      FTrackColors.Clear();
      if (FMinTrack != FMaxTrack)
        FTrackColors.SetRange(TMusicPianoColorRule::crRainbow, FMinTrack, FMaxTrack);
      break;
    case TColorVariation::cvKeyDOS:
      FKeyColors.Clear();
      FKeyColors.SetRange(TMusicPianoColorRule::crPalette, FMinKey, FMaxKey);
      break;
    case TColorVariation::cvKeyRainbow:
      FKeyColors.Clear();
      if (FMinKey != FMaxKey) FKeyColors.SetRange(TMusicPianoColorRule::crRainbow, FMinKey, FMaxKey);
      break;
    default:
      // The other schemes have no colour rule of their own yet.
      break;
  }
}

int TMusicPianoRoll::GetColor(TMusicPianoRollColorType ColorType, int TrackIndex, int Key) const {
  bool multiColor = false;
  int fill = 0;
  switch (ColorType) {
    case TMusicPianoRollColorType::ctNote:
      multiColor = FConfig.NoteMultiColor();
      fill = FConfig.NoteFillColor();
      break;
    case TMusicPianoRollColorType::ctStrikeMark:
      multiColor = FConfig.StrikeMarkMultiColor();
      fill = FConfig.StrikeMarkFillColor();
      break;
    case TMusicPianoRollColorType::ctStrikeKey:
      multiColor = FConfig.StrikeKeyMultiColor();
      fill = FConfig.StrikeKeyFillColor();
      break;
  }
  if (!multiColor) return fill;
  switch (FConfig.ColorVariation()) {
    case TColorVariation::cvTrackDOS:
    case TColorVariation::cvTrackRainbow:
      return FTrackColors.GetTrackColor(TrackIndex);
    case TColorVariation::cvKeyDOS:
    case TColorVariation::cvKeyRainbow:
      return FKeyColors.GetKeyColor(Key);
    default:
      return kPianoRollRed;
  }
}

void TMusicPianoRoll::FindNotes(double From, double To, std::vector<int>& Result) const {
  SyncTimes();
  FNoteTimes.Index.Find(From, To, Result);
}

void TMusicPianoRoll::FindBeats(double From, double To, std::vector<int>& Result) const {
  SyncTimes();
  FBeatTimes.Index.Find(From, To, Result);
}

void TMusicPianoRoll::BuildTimes() const {
  std::vector<TMusicPianoRollTimeIndex::TSpan> spans;
  spans.reserve(size_t(FNotes.Count()));
  for (const TMusicPianoRollNoteItem* note : FNotes) {
    const double start = note->StartSec();
    const double end = note->DrawEndSec();
    spans.push_back({std::min(start, end), std::max(start, end)});
  }
  FNoteTimes.Index.Build(spans);
  FNoteTimes.ChangeCount = FNotes.ChangeCount();
  spans.clear();
  for (const TMusicPianoRollNoteItem* beat : FBeats) spans.push_back({beat->StartSec(), beat->StartSec()});
  FBeatTimes.Index.Build(spans);
  FBeatTimes.ChangeCount = FBeats.ChangeCount();
}

void TMusicPianoRoll::SyncTimes() const {
  if (FNoteTimes.ChangeCount != FNotes.ChangeCount() || FNoteTimes.Index.EntryCount() != FNotes.Count() ||
      FBeatTimes.ChangeCount != FBeats.ChangeCount() || FBeatTimes.Index.EntryCount() != FBeats.Count())
    BuildTimes();
}
