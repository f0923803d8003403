#include "serif/serifvoicetext.h"

#include "persistence/textfile.h"
#include "serif/seriftext.h"

namespace {

bool IsDecimalDigits(QStringView Text) {
  if (Text.isEmpty()) return false;
  for (const QChar c : Text)
    if (c < u'0' || c > u'9') return false;
  return true;
}

// Text without its extension: from the last "." on, when there is one.
QStringView WithoutExtension(QStringView Name) {
  const qsizetype dot = Name.lastIndexOf(u'.');
  return dot < 0 ? Name : Name.left(dot);
}

}  // namespace

std::optional<TSerifVoiceText> ParseSpeakerText(QStringView Text) {
  const qsizetype mark = Text.indexOf(u'＞');
  if (mark < 0) return std::nullopt;
  const QStringView speaker = Text.left(mark);
  TSerifVoiceText parsed;
  parsed.Voice = WithoutTrailingCrLf(Text.mid(mark + 1));
  // The first opening bracket of any kind decides; its partner is the
  // closing bracket of the same kind.
  static constexpr char16_t kOpen[] = u"（({[｛［";
  static constexpr char16_t kClose[] = u"）)}]｝］";
  for (qsizetype i = 0; i < speaker.size(); ++i) {
    const qsizetype kind = QStringView(kOpen).indexOf(speaker[i]);
    if (kind < 0) continue;
    const qsizetype close = speaker.indexOf(QChar(kClose[kind]), i + 1);
    if (close < 0) break;
    parsed.Chara = TrimControl(speaker.left(i));
    parsed.Emotion = TrimControl(speaker.mid(i + 1, close - i - 1));
    return parsed;
  }
  parsed.Chara = TrimControl(speaker);
  return parsed;
}

std::optional<TSerifVoiceText> ParseVoiceFileName(QStringView BaseName, QStringView Text) {
  const qsizetype first = BaseName.indexOf(u'_');
  if (first < 0) return std::nullopt;
  const QStringView number = BaseName.left(first);
  if (!IsDecimalDigits(number)) return std::nullopt;
  bool fits = false;
  const int index = number.toInt(&fits);
  if (!fits) return std::nullopt;
  const qsizetype second = BaseName.indexOf(u'_', first + 1);
  if (second < 0) return std::nullopt;
  const QStringView middle = BaseName.mid(first + 1, second - first - 1);

  TSerifVoiceText parsed;
  const qsizetype open = middle.indexOf(u'（');
  const qsizetype close = middle.indexOf(u'）');
  if (open >= 0 && close > open) {
    parsed.Chara = TrimControl(middle.left(open));
    parsed.Emotion = TrimControl(middle.mid(open + 1, close - open - 1));
  } else {
    parsed.Chara = TrimControl(middle);
  }
  if (parsed.Chara.isEmpty()) return std::nullopt;
  parsed.Index = index;
  parsed.Voice = Text.toString();
  return parsed;
}

TSerifVoiceText ParseVoiceText(QStringView FileText, QStringView OriginalPath) {
  const QString text = WithoutTrailingCrLf(FileText);
  if (std::optional<TSerifVoiceText> parsed = ParseSpeakerText(text)) return *parsed;
  if (std::optional<TSerifVoiceText> parsed = ParseVoiceFileName(BaseNameOfPath(OriginalPath), text))
    return *parsed;
  // Neither form: the whole text is the line and nobody speaks it, so the
  // user still sees what was imported and can name the speaker.
  TSerifVoiceText whole;
  whole.Voice = text;
  return whole;
}

int CompareDecimalDigits(QStringView A, QStringView B) {
  // Any number of digits compares without overflow: by length once leading
  // zeros are gone, then digit by digit.
  auto significant = [](QStringView Digits) {
    qsizetype zeros = 0;
    while (zeros < Digits.size() && Digits[zeros] == u'0') ++zeros;
    return Digits.mid(zeros);
  };
  const QStringView a = significant(A), b = significant(B);
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return a.compare(b);
}

QString BaseNameOfPath(QStringView Path) {
  const qsizetype slash = Path.lastIndexOf(u'/');
  return WithoutExtension(Path.mid(slash + 1)).toString();
}
