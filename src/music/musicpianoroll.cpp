/*
 * Holds a piano roll's notes, beats and settings, reads and writes them as one sectioned file, and
 * derives the ranges, colours and time indexes needed to draw them. Loading first tries a strict
 * reader on the raw bytes, which accepts the writer's own form, and falls back to a reader of text
 * lines; both end in BuildData. The writer and the strict reader therefore have to change
 * together. BuildColor needs the ranges from BuildData, and GetColor needs the colours BuildColor
 * set. A search first compares each index with its list and rebuilds the indexes when they no
 * longer match.
 */
#include "music/musicpianoroll.h"

#include <QFile>
#include <algorithm>
#include <limits>
#include <optional>
#include <string_view>

#include "music/songdata.h"
#include "persistence/exception.h"
#include "persistence/propertybytes.h"
#include "persistence/propertytext.h"
#include "persistence/sectionfilemanager.h"
#include "persistence/textencoding.h"
#include "persistence/textfile.h"

namespace {

const QString kNoteLeft = QStringLiteral("{");
const QString kNoteRight = QStringLiteral("}");

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// The keys of a note or beat in the order the file holds them.
constexpr std::string_view kStartSec = "StartSec=";
constexpr std::string_view kEndSec = "EndSec=";
constexpr std::string_view kKey = "Key=";
constexpr std::string_view kLyric = "Lyric=";
constexpr std::string_view kVelocity = "Velocity=";
constexpr std::string_view kTrackIndex = "TrackIndex=";
constexpr std::string_view kLyricAIUEO = "LyricAIUEO=";
constexpr std::string_view kTempo = "Tempo=";
constexpr std::string_view kIndex = "Index=";

// Numbering starts at 0 for each list, so notes and beats both begin with "{0}". ReadPlainEntries
// asks for the keys in this same order; a key added or moved here but not there makes it refuse
// the files written.
void WriteEntries(TPropertyBytesWriter& Out, const TMusicPianoRollNoteList& List) {
  qint64 number = 0;
  for (const TMusicPianoRollNoteItem* item : List) {
    Out.Header('{', number++, '}');
    Out.Real(kStartSec, item->StartSec());
    Out.Real(kEndSec, item->EndSec());
    Out.Int(kKey, item->Key());
    Out.Text(kLyric, item->Lyric());
    Out.Int(kVelocity, item->Velocity());
    Out.Int(kTrackIndex, item->TrackIndex());
    Out.Text(kLyricAIUEO, item->LyricAIUEO());
    Out.Real(kTempo, item->Tempo());
    Out.Int(kIndex, item->Index());
  }
}

// The value as the property lines read it, for the characters this program
// writes in a number; nothing for any other text.
std::optional<QStringView> AsciiNumber(std::string_view Text, char16_t (&Buffer)[40], bool Real) {
  // The text must leave room in the buffer, so 39 characters is the longest accepted; a longer
  // number sends the whole file to the lines' reader.
  if (Text.empty() || Text.size() >= std::size(Buffer)) return std::nullopt;
  for (size_t i = 0; i < Text.size(); ++i) {
    const char c = Text[i];
    // Reals may be written "NAN", "INF" and "-INF".
    const bool allowed =
        (c >= '0' && c <= '9') || c == '-' ||
        (Real && (c == '.' || c == 'E' || c == '+' || c == 'N' || c == 'A' || c == 'I' || c == 'F'));
    // This checks characters, not syntax: "1-2" passes here and is left to the number parser to
    // judge.
    if (!allowed) return std::nullopt;
    Buffer[i] = char16_t(c);
  }
  // The view points into the caller's Buffer, which must outlive it; PlainReal and PlainInt keep
  // theirs until the parse is done.
  return QStringView(Buffer, qsizetype(Text.size()));
}

// Takes an optional so that a key the reader did not find passes straight through as "no value",
// the same result as a malformed number.
std::optional<double> PlainReal(std::optional<std::string_view> Text) {
  char16_t buffer[40];
  if (!Text) return std::nullopt;
  const auto number = AsciiNumber(*Text, buffer, true);
  return number ? ParseStoredReal(*number) : std::nullopt;
}

std::optional<int> PlainInt(std::optional<std::string_view> Text) {
  char16_t buffer[40];
  if (!Text) return std::nullopt;
  const auto number = AsciiNumber(*Text, buffer, false);
  if (!number) return std::nullopt;
  const auto value = ParseStoredInteger(*number);
  // The range is checked before the cast narrows the value: 2147483648 is refused instead of
  // turning into a negative int.
  if (!value || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max())
    return std::nullopt;
  return int(*value);
}

std::optional<QString> PlainText(std::optional<std::string_view> Text) {
  if (!Text) return std::nullopt;
  const QString value = QString::fromUtf8(Text->data(), qsizetype(Text->size()));
  // Unescaping is needed just for text holding one of these two characters; other text is returned
  // as decoded, which spares the extra pass for ordinary lyrics.
  if (Text->find_first_of("&\\") != std::string_view::npos) return UnescapePropertyValue(value);
  return value;
}

// Entries "{0}", "{1}", … up to a line that is not the next number; false
// for an entry not as this program writes it, or more than Limit entries.
bool ReadPlainEntries(TCrLfLineReader& Reader, TMusicPianoRollNoteList& List, int Limit) {
  for (int number = 0;; ++number) {
    const auto header = Reader.Peek();
    // The header is peeked at, so the line that ends the list stays for the caller. After "{0}"
    // and "{1}", a "{3}" also ends it with true, and the caller's check for the next section then
    // meets that line and fails.
    if (!header || !IsNumberedHeader(*header, '{', number, '}')) return true;
    Reader.Next();
    // Here number equals the entries already read: with Limit 2, "{0}" and "{1}" are taken and
    // "{2}" makes the read fail. A Limit of 0 still accepts an empty list.
    if (number >= Limit) return false;
    TMusicPianoRollNoteItem item;
    // The nine values are read in WriteEntries's order and the first one missing or malformed ends
    // the read. Entries appended earlier stay in List, so callers should pass a list they can
    // throw away.
    const auto startSec = PlainReal(Reader.Value(kStartSec));
    if (!startSec) return false;
    const auto endSec = PlainReal(Reader.Value(kEndSec));
    if (!endSec) return false;
    const auto key = PlainInt(Reader.Value(kKey));
    if (!key) return false;
    auto lyric = PlainText(Reader.Value(kLyric));
    if (!lyric) return false;
    const auto velocity = PlainInt(Reader.Value(kVelocity));
    if (!velocity) return false;
    const auto track = PlainInt(Reader.Value(kTrackIndex));
    if (!track) return false;
    auto vowels = PlainText(Reader.Value(kLyricAIUEO));
    if (!vowels) return false;
    const auto tempo = PlainReal(Reader.Value(kTempo));
    if (!tempo) return false;
    const auto index = PlainInt(Reader.Value(kIndex));
    if (!index) return false;
    // The item is filled once all nine values are known, so a partly read entry is not appended.
    item.SetStartSec(*startSec);
    item.SetEndSec(*endSec);
    item.SetKey(*key);
    item.SetLyric(std::move(*lyric));
    item.SetVelocity(*velocity);
    item.SetTrackIndex(*track);
    item.SetLyricAIUEO(std::move(*vowels));
    item.SetTempo(*tempo);
    item.SetIndex(*index);
    List.Append(std::move(item));
  }
}

// The lines of a "[Base]" or "[Config]" section up to the next section:
// each must start with a letter, so that no line is a section of its own,
// nor loses leading blanks to the lines' reader.
bool ReadPlainSettings(TCrLfLineReader& Reader, QStringList& Lines) {
  for (;;) {
    const auto line = Reader.Peek();
    // Having no line to peek at is a success at the end of the data, as after "[Config]"; anywhere
    // else it is a failure.
    if (!line) return Reader.AtEnd();
    // An empty line gives '\0', which fails the letter test below, so a blank line among the
    // settings sends the file to the lines' reader.
    const char first = line->empty() ? '\0' : line->front();
    // The section line is not consumed: LoadFromPlainBytes takes it next and checks that it is the
    // expected one.
    if (first == '[') return true;
    if (!((first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z'))) return false;
    Lines.append(QString::fromUtf8(line->data(), qsizetype(line->size())));
    Reader.Next();
  }
}

}  // namespace

TMusicPianoRoll::TMusicPianoRoll(QObject* Parent) : TRTTIPersistentIni(Parent) {}

TMusicPianoRoll::~TMusicPianoRoll() = default;

// BuildData renews the ranges but not the colours, so BuildColor has to follow when the track or
// key range may have changed.
void TMusicPianoRoll::LoadFromSong(const TSongData& SongData) {
  FNotes.LoadFromSongNotes(&SongData.Notes());
  FBeats.LoadFromSongBeats(&SongData.Beats());
  BuildData();
}

// The lists are exchanged and the settings assigned, then the derived values are copied to match,
// which saves running BuildData again. Track and key colours are not taken over; BuildColor sets
// them from the new ranges.
void TMusicPianoRoll::TakeContentsFrom(TMusicPianoRoll& Source) {
  FBase.Assign(&Source.FBase);
  FConfig.Assign(&Source.FConfig);
  FNotes.SwapItems(Source.FNotes);
  FBeats.SwapItems(Source.FBeats);
  FUnreadReason = Source.FUnreadReason;
  // The outcome of Source's read is recorded again under this document's own file name, because
  // that is the name SaveToFile checks before it writes.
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

bool TMusicPianoRoll::LoadFromFile() {
  // Cleared before the existence test, so that a missing file does not leave the reason of an
  // earlier failed read behind.
  FUnreadReason.clear();
  if (!QFile::exists(Filename())) return false;
  // Stored files are UTF-8; older ones may be in the ANSI code page. A
  // damaged file is left alone, and as it is, by the next save as well.
  const QByteArray bytes = ReadWholeFile(Filename());
  // The file is read before this block, so a failure to read it reaches the caller as an exception
  // with the document's contents unchanged. Failures in decoding or parsing are caught below and
  // become a default document.
  try {
    const TStoredItemBudget budget(Filename());  // every level of the file together
    // A false result has changed nothing in the document, so the slower path can start from the
    // same bytes.
    if (!LoadFromPlainBytes(bytes)) {
      const QString text = DecodeStoredText(bytes, Filename());
      CheckStoredText(text);
      LoadFromStrings(SplitTextLines(text));
    }
  } catch (const Exception& e) {  // damaged UTF-8, or far too many sections
    FUnreadReason = e.Message();
    Unread().Failed(Filename(), FUnreadReason);
    // No lines means no sections, so base and settings take their defaults and both lists end up
    // empty. The result is still true because the file exists; callers tell this case from a good
    // read by UnreadReason.
    LoadFromStrings({});
    return true;
  }
  FUnreadReason.clear();
  Unread().Read();
  return true;
}

bool TMusicPianoRoll::SaveToFile() {
  // Comes before anything is written, so a file whose last read failed is refused while it is
  // still untouched. Failures leave as exceptions; the returned value is always true.
  Unread().CheckSave(Filename());
  SaveWholeFile(Filename(), SaveToBytes());
  return true;
}

// Turns the settings into lines and leaves the layout to FileBytes, so a save from here and one
// from a worker give the same form.
QByteArray TMusicPianoRoll::SaveToBytes() const {
  QStringList base, config;
  FBase.SerializeToStrings(base);
  FConfig.SerializeToStrings(config);
  return FileBytes(base, FNotes, FBeats, config);
}

// Uses no member of a document, but the lists are passed by reference and must not change during
// the call. The first allocation allows 160 bytes an entry: 1000 notes and 200 beats reserve 1200
// * 160 + 4096 = 196096 bytes. The section order is the one LoadFromPlainBytes demands.
QByteArray TMusicPianoRoll::FileBytes(const QStringList& BaseLines, const TMusicPianoRollNoteList& Notes,
                                      const TMusicPianoRollNoteList& Beats, const QStringList& ConfigLines) {
  // About 140 bytes an entry: one allocation for the usual file.
  TPropertyBytesWriter out(qsizetype(Notes.Count() + Beats.Count()) * 160 + 4096);
  out.Raw(kUtf8Mark);
  out.Line("[Base]");
  out.Lines(BaseLines);
  out.Line("[Note]");
  WriteEntries(out, Notes);
  out.Line("[Beat]");
  WriteEntries(out, Beats);
  out.Line("[Config]");
  out.Lines(ConfigLines);
  return out.Take();
}

// Works in two stages: everything is parsed into local lists first, and the members are touched
// after the last check has passed. That is what lets LoadFromFile fall back after a false.
bool TMusicPianoRoll::LoadFromPlainBytes(QByteArrayView Bytes) {
  if (!Bytes.startsWith(QByteArrayView(kUtf8Mark.data(), qsizetype(kUtf8Mark.size())))) return false;
  if (ClassifyStoredText(Bytes) != TStoredEncoding::Utf8) return false;
  // Far more entries than any song gives: the lines' reader weighs them
  // against the stored-file bounds and says why it refuses them.
  constexpr int kPlainLimit = int(kMaxStoredItems / 2);
  // The mark is cut off so that the first line compares equal to "[Base]".
  const QByteArrayView text = Bytes.sliced(qsizetype(kUtf8Mark.size()));
  TCrLfLineReader reader(std::string_view(text.data(), size_t(text.size())));
  QStringList baseLines, configLines;
  TMusicPianoRollNoteList notes, beats;
  // An estimate from the size, so that the entries are not moved as they come.
  notes.Reserve(int(qMin<qsizetype>(Bytes.size() / 140, kPlainLimit)));
  // The steps run left to right and stop at the first failure, so the sections must come in this
  // order. Beats get what the notes left of the limit: if it were 100, 70 notes would leave room
  // for 30 beats.
  if (!reader.Take("[Base]") || !ReadPlainSettings(reader, baseLines) || !reader.Take("[Note]") ||
      !ReadPlainEntries(reader, notes, kPlainLimit) || !reader.Take("[Beat]") ||
      !ReadPlainEntries(reader, beats, kPlainLimit - notes.Count()) || !reader.Take("[Config]") ||
      !ReadPlainSettings(reader, configLines) || !reader.AtEnd())
    return false;
  // From here on the document changes. Defaults go in first, so a key absent from the file does
  // not keep its value from the previous contents.
  const TMusicPianoRollBase base;
  FBase.Assign(&base);
  const TMusicPianoRollConfig config;
  FConfig.Assign(&config);
  FBase.DeserializeFromStrings(baseLines);
  FConfig.DeserializeFromStrings(configLines);
  // The previous entries move into the local lists and are freed with them on return.
  FNotes.SwapItems(notes);
  FBeats.SwapItems(beats);
  BuildData();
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
  // Sections are looked up by name, so their order in the file does not matter here, and a missing
  // one leaves the defaults or the empty list set above.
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
  // One list serves all four sections in turn and is cleared before each reuse, so that no section
  // carries the lines of the one before.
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
    // Starting from 0 keeps the result from going negative. A NaN end, which a file can hold,
    // compares false and is passed over.
    if (note->EndSec() > FMaxSec) FMaxSec = note->EndSec();
    // The first note sets both ends of each range. Starting from 0 instead would stretch it: keys
    // 60 and 64 must give 60..64, not 0..64.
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

// Renews just the list the current scheme uses; the other keeps its former colours, which GetColor
// does not consult under this scheme.
void TMusicPianoRoll::BuildColor() {
  switch (FConfig.ColorVariation()) {
    case TColorVariation::cvTrackDOS:
      FTrackColors.Clear();
      FTrackColors.SetRange(TMusicPianoColorRule::crPalette, FMinTrack, FMaxTrack);
      break;
    case TColorVariation::cvTrackRainbow:
      FTrackColors.Clear();
      // A rainbow needs two different numbers, since the place in it is divided by last minus
      // first. With a single track the list stays empty and GetColor answers red; with a single
      // key it answers kPianoRollNoColor.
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
  // Without multi-colour the element has one fixed fill, whatever its track or key.
  if (!multiColor) return fill;
  // The scheme is read at each call but the colour lists are not, so BuildColor must run after
  // ColorVariation changes and before this is asked.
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

// Although const, this may rebuild both indexes through SyncTimes, so it is not a pure read of the
// document.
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
    // An end may lie before its start, and the index is given ordered spans: start 5 and end 4
    // become 4..5. Spans go in list order, so an entry's place in the index is its place in the
    // list.
    spans.push_back({std::min(start, end), std::max(start, end)});
  }
  FNoteTimes.Index.Build(spans);
  FNoteTimes.ChangeCount = FNotes.ChangeCount();
  spans.clear();
  // A beat is a span of no length, which makes the overlap search find it by its StartSec alone.
  for (const TMusicPianoRollNoteItem* beat : FBeats) spans.push_back({beat->StartSec(), beat->StartSec()});
  FBeatTimes.Index.Build(spans);
  FBeatTimes.ChangeCount = FBeats.ChangeCount();
}

void TMusicPianoRoll::SyncTimes() const {
  // The entry count is checked beside the change count because a count still at its initial 0
  // could match a list by chance. A mismatch in either list rebuilds both indexes.
  if (FNoteTimes.ChangeCount != FNotes.ChangeCount() || FNoteTimes.Index.EntryCount() != FNotes.Count() ||
      FBeatTimes.ChangeCount != FBeats.ChangeCount() || FBeatTimes.Index.EntryCount() != FBeats.Count())
    BuildTimes();
}
