#include "music/songtextbytes.h"

#include <limits>
#include <optional>
#include <string_view>

#include "persistence/propertybytes.h"
#include "persistence/propertytext.h"
#include "persistence/storeditemlimit.h"
#include "persistence/textencoding.h"

namespace {

constexpr std::string_view kMark = "\xEF\xBB\xBF";

// The value of a line "Key=value" with exactly this key, else nothing.
std::optional<std::string_view> ValueOf(const std::optional<std::string_view>& Line, std::string_view Key) {
  if (!Line || Line->substr(0, Key.size()) != Key) return std::nullopt;
  return Line->substr(Key.size());
}

// A number value as the general reader sees it, without a string made.
// Nothing for what this reader leaves to the general one: escapes, other
// characters than ASCII, lengths no number has.
class TNumberText {
 public:
  bool Set(std::string_view Value) {
    if (Value.size() >= std::size(FBuffer)) return false;
    for (size_t i = 0; i < Value.size(); ++i) {
      const auto b = static_cast<unsigned char>(Value[i]);
      if (b >= 0x80 || b == '&' || b == '\\') return false;
      FBuffer[i] = char16_t(b);
    }
    FView = QStringView(FBuffer, qsizetype(Value.size()));
    return true;
  }
  // An integer property: what cannot be read, or leaves the int range, is 0.
  int Int() const {
    const auto parsed = ParseStoredInteger(FView);
    return parsed && *parsed >= std::numeric_limits<int>::min() && *parsed <= std::numeric_limits<int>::max()
               ? int(*parsed)
               : 0;
  }
  // A real property: what cannot be read leaves the value as it was.
  std::optional<double> Real() const { return ParseStoredReal(FView); }

 private:
  char16_t FBuffer[64];
  QStringView FView;
};

bool ReadInt(const std::optional<std::string_view>& Line, std::string_view Key, int& Value) {
  const auto raw = ValueOf(Line, Key);
  TNumberText text;
  if (!raw || !text.Set(*raw)) return false;
  Value = text.Int();
  return true;
}

template <typename TSetter>
bool ReadReal(const std::optional<std::string_view>& Line, std::string_view Key, TSetter Set) {
  const auto raw = ValueOf(Line, Key);
  TNumberText text;
  if (!raw || !text.Set(*raw)) return false;
  if (const auto value = text.Real()) Set(*value);
  return true;
}

bool ReadText(const std::optional<std::string_view>& Line, std::string_view Key, QString& Value) {
  const auto raw = ValueOf(Line, Key);
  if (!raw) return false;
  bool high = false, escaped = false;
  for (const char c : *raw) {
    high = high || static_cast<unsigned char>(c) >= 0x80;
    escaped = escaped || c == '&' || c == '\\';
  }
  // Bad UTF-8 and byte-order marks inside a value are the general reader's.
  if (high) {
    bool anyHigh = false;
    if (!IsValidUTF8(QByteArrayView(raw->data(), qsizetype(raw->size())), anyHigh)) return false;
    if (raw->find(kMark) != std::string_view::npos) return false;
  }
  Value = raw->empty() ? QString() : QString::fromUtf8(raw->data(), qsizetype(raw->size()));
  if (escaped) Value = UnescapePropertyValue(Value);
  return true;
}

}  // namespace

QByteArray TSongTextSnapshot::Bytes() const {
  // About 140 bytes a note, 60 a point: reserved once, grown rarely.
  TPropertyBytesWriter out(
      qsizetype(256 + 160 * Notes.size() + 80 * (Tracks.size() + Tempos.size() + Beats.size())));
  out.Raw(kMark);
  out.Line("[Info]");
  out.Line("{Root}");
  out.Int("Division=", Division);
  out.Int("TimeSigNumerator=", Numerator);
  out.Int("TimeSigDenominator=", Denominator);
  out.Line("[Note]");
  for (size_t i = 0; i < Notes.size(); ++i) {
    const TSongNoteItem& note = Notes[i];
    out.Header('{', qint64(i), '}');
    out.Real("StartSec=", note.StartSec());
    out.Real("EndSec=", note.EndSec());
    out.Int("Key=", note.Key());
    out.Text("Lyric=", note.Lyric());
    out.Int("Velocity=", note.Velocity());
    out.Int("TrackIndex=", note.TrackIndex());
    out.Text("LyricAIUEO=", note.LyricAIUEO());
  }
  out.Line("[Track]");
  for (size_t i = 0; i < Tracks.size(); ++i) {
    out.Header('{', qint64(i), '}');
    out.Text("TrackName=", Tracks[i].Name);
    out.Int("TrackIndex=", Tracks[i].Index);
  }
  const auto points = [&](std::string_view Name, const std::vector<TPoint>& List) {
    out.Line(Name);
    for (size_t i = 0; i < List.size(); ++i) {
      out.Header('{', qint64(i), '}');
      out.Int("Delta=", List[i].Delta);
      out.Real("Tempo=", List[i].Tempo);
      out.Real("Sec=", List[i].Sec);
      out.Int("Index=", List[i].Index);
    }
  };
  points("[Tempo]", Tempos);
  points("[Beat]", Beats);
  return out.Take();
}

bool ReadSongTextBytes(QByteArrayView Bytes, TSongTextSnapshot& Snapshot) {
  std::string_view text(Bytes.data(), size_t(Bytes.size()));
  if (text.substr(0, kMark.size()) != kMark) return false;
  text.remove_prefix(kMark.size());
  TCrLfLineReader lines(text);
  // Headers as the budget counts them, and the sections the general reader
  // parses (all but the beats'), so that a refused file is refused alike.
  qsizetype headers = 0, parsed = 0;
  const auto header = [&](bool Parsed) {
    ++headers;
    parsed += Parsed;
    if (headers > kMaxStoredItems) CountStoredItems(0, headers);
  };
  const auto expect = [&](std::string_view Line, bool Parsed) {
    if (lines.Next() != Line) return false;
    header(Parsed);
    return true;
  };

  Snapshot = TSongTextSnapshot();
  if (!expect("[Info]", true) || !expect("{Root}", true) ||
      !ReadInt(lines.Next(), "Division=", Snapshot.Division) ||
      !ReadInt(lines.Next(), "TimeSigNumerator=", Snapshot.Numerator) ||
      !ReadInt(lines.Next(), "TimeSigDenominator=", Snapshot.Denominator) || !expect("[Note]", true))
    return false;

  for (qint64 i = 0; !lines.AtEnd() && lines.Peek() != "[Track]"; ++i) {
    if (!IsNumberedHeader(lines.Next().value_or(""), '{', i, '}')) return false;
    header(true);
    TSongNoteItem& note = Snapshot.Notes.emplace_back();
    int key = 0, velocity = 0, track = 0;
    QString lyric, vowels;
    if (!ReadReal(lines.Next(), "StartSec=", [&](double V) { note.SetStartSec(V); }) ||
        !ReadReal(lines.Next(), "EndSec=", [&](double V) { note.SetEndSec(V); }) ||
        !ReadInt(lines.Next(), "Key=", key) || !ReadText(lines.Next(), "Lyric=", lyric) ||
        !ReadInt(lines.Next(), "Velocity=", velocity) || !ReadInt(lines.Next(), "TrackIndex=", track) ||
        !ReadText(lines.Next(), "LyricAIUEO=", vowels))
      return false;
    note.SetKey(key);
    note.SetLyric(lyric);
    note.SetVelocity(velocity);
    note.SetTrackIndex(track);
    note.SetLyricAIUEO(vowels);
  }
  if (!expect("[Track]", true)) return false;
  for (qint64 i = 0; !lines.AtEnd() && lines.Peek() != "[Tempo]"; ++i) {
    if (!IsNumberedHeader(lines.Next().value_or(""), '{', i, '}')) return false;
    header(true);
    QString name;
    int index = 0;
    if (!ReadText(lines.Next(), "TrackName=", name) || !ReadInt(lines.Next(), "TrackIndex=", index))
      return false;
    Snapshot.Tracks.push_back({name, index});
  }
  if (!expect("[Tempo]", true)) return false;
  for (qint64 i = 0; !lines.AtEnd() && lines.Peek() != "[Beat]"; ++i) {
    if (!IsNumberedHeader(lines.Next().value_or(""), '{', i, '}')) return false;
    header(true);
    TSongTextSnapshot::TPoint& point = Snapshot.Tempos.emplace_back();
    if (!ReadInt(lines.Next(), "Delta=", point.Delta) ||
        !ReadReal(lines.Next(), "Tempo=", [&](double V) { point.Tempo = V; }) ||
        !ReadReal(lines.Next(), "Sec=", [&](double V) { point.Sec = V; }) ||
        !ReadInt(lines.Next(), "Index=", point.Index))
      return false;
  }
  if (!expect("[Beat]", true)) return false;
  // The stored beats are derived again, never read: only their headers
  // count, and they are taken in plain printable ASCII without sections of
  // the outer kind, so that nothing in them could mean more to the general
  // reader.
  while (!lines.AtEnd()) {
    const auto line = lines.Next();
    if (!line || line->empty() || static_cast<unsigned char>(line->front()) <= 0x20 || line->front() == '[')
      return false;
    for (const char c : *line)
      if (c < 0x20 || c > 0x7E) return false;
    if (std::string_view("{(<").find(line->front()) != std::string_view::npos) header(false);
  }

  CountStoredItems(0, headers);
  CountStoredItems(parsed, 0);
  return true;
}
