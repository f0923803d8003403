#include "serif/seriflinebreaks.h"

#include <QList>

namespace {

using TCodePoints = QList<uint>;

const uint kCr = u'\r';
const uint kLf = u'\n';

bool IsBreakAt(const TCodePoints& Text, qsizetype Index) {
  return Index >= 0 && Index + 1 < Text.size() && Text[Index] == kCr && Text[Index + 1] == kLf;
}

// Index of the CR of break LineIndex, -1 when there is none.
qsizetype BreakIndex(const TCodePoints& Text, int LineIndex) {
  if (LineIndex < 0) return -1;
  int seen = 0;
  for (qsizetype i = 0; i + 1 < Text.size(); ++i)
    if (IsBreakAt(Text, i)) {
      if (seen == LineIndex) return i;
      ++seen;
      ++i;
    }
  return -1;
}

QString FromCodePoints(const TCodePoints& Text) {
  return QString::fromUcs4(reinterpret_cast<const char32_t*>(Text.constData()), Text.size());
}

}  // namespace

int LineBreakCount(const QString& Voice) { return int(Voice.count(QStringLiteral("\r\n"))); }

QString MoveLineBreakPrev(const QString& Voice, int LineIndex) {
  TCodePoints text = Voice.toUcs4();
  const qsizetype at = BreakIndex(text, LineIndex);
  if (at < 0) {
    if (text.size() <= 1) return Voice;
    text.insert(text.size() - 1, kLf);
    text.insert(text.size() - 2, kCr);
    return FromCodePoints(text);
  }
  if (at < 1 || IsBreakAt(text, at - 2)) return Voice;
  text.remove(at, 2);
  text.insert(at - 1, kLf);
  text.insert(at - 1, kCr);
  return FromCodePoints(text);
}

QString MoveLineBreakNext(const QString& Voice, int LineIndex) {
  TCodePoints text = Voice.toUcs4();
  const qsizetype at = BreakIndex(text, LineIndex);
  if (at < 0 || IsBreakAt(text, at + 2)) return Voice;
  text.remove(at, 2);
  // The character that followed the break now sits at its place; the break
  // goes after it unless it was the last one.
  if (at + 1 < text.size()) {
    text.insert(at + 1, kLf);
    text.insert(at + 1, kCr);
  }
  return FromCodePoints(text);
}

QString ToggleLineEnding(const QString& Voice, QChar Full, QChar Half) {
  QString text = Voice;
  while (!text.isEmpty() && text.back().unicode() <= 0x20) text.chop(1);
  if (text.isEmpty()) return Voice;
  if (text.back() == Full || text.back() == Half)
    text.chop(1);
  else
    text.append(Full);
  return text;
}

int MsgItemHeight(const QString& Text, int LineHeight) {
  const int charaHeight = LineHeight + 2;
  return (int(Text.count(u'\n')) + 1) * LineHeight + charaHeight + 2 * kMsgItemMargin;
}

QStringList RowMarkers(int Rows, int LineIndex) {
  QStringList markers;
  for (int i = 0; i < Rows; ++i)
    markers << (i + 1 == Rows    ? QStringLiteral("←")
                : i == LineIndex ? QStringLiteral("▼")
                                 : QStringLiteral("↓"));
  return markers;
}

QColor ContrastColor(const QColor& Back, int Threshold) {
  // In thousandths: in doubles a grey of 128 sums to just under 128 and
  // would count as below a threshold it equals.
  const QColor rgb = Back.toRgb();
  const long luminance = 299L * rgb.red() + 587L * rgb.green() + 114L * rgb.blue();
  return luminance < 1000L * Threshold ? QColor(Qt::white) : QColor(Qt::black);
}
