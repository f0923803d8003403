// Feeds arbitrary bytes, as a file's text, to the "[n]" list reader, the
// section parser (with the first line choosing the bracket pair) and the
// numbered-section list reader. Properties: no crash, no hang, and our own
// output reads back to the same output (read -> write -> read -> write).

#include "fuzzcheck.h"
#include "persistence/rttipersistent.h"
#include "persistence/rttipersistentinilist.h"
#include "persistence/rttisectionpersistentlist.h"
#include "persistence/sectionfilemanager.h"
#include "persistence/textencoding.h"
#include "persistence/textfile.h"

namespace {

class TFuzzItem : public TRTTIPersistentIni {
  Q_OBJECT
  Q_PROPERTY(int Width READ Width WRITE SetWidth)
  Q_PROPERTY(double Scale READ Scale WRITE SetScale)
  Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
  Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
  RTTI_FIELD(int, Width, 0)
  RTTI_FIELD(double, Scale, 0)
  RTTI_FIELD(bool, Visible, false)
  RTTI_FIELD(QString, Caption, QString())
};

using TFuzzList = TRTTISectionPersistentList<TFuzzItem>;

QStringList ListText(const QStringList& Lines) {
  TFuzzList list;
  list.LoadFromStrings(Lines);
  QStringList out;
  list.SaveToStrings(out);
  return out;
}

QStringList SectionText(const QStringList& Lines, const QString& Left, const QString& Right) {
  TSectionFileManager sections;
  sections.SetBrackets(Left, Right);
  sections.LoadFromStrings(Lines);
  QStringList out;
  sections.SaveToStrings(out);
  return out;
}

QStringList SectionListText(const QStringList& Lines, const QString& Left, const QString& Right) {
  TFuzzList list;
  list.LoadFromStrings(Lines, Left, Right);
  QStringList out;
  list.SaveToStrings(out, Left, Right);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const QByteArrayView bytes(reinterpret_cast<const char*>(Data), qsizetype(Size));
  bool high = false;
  const QString text = IsValidUTF8(bytes, high) ? QString::fromUtf8(bytes) : DecodeAnsi(bytes);
  QStringList lines = SplitTextLines(text);

  const QStringList list = ListText(lines);
  Check(ListText(list) == list);

  // The first line, when it has two characters or more, splits into the
  // bracket pair; otherwise the usual square brackets.
  QString left = QStringLiteral("["), right = QStringLiteral("]");
  if (!lines.isEmpty() && lines.first().size() >= 2) {
    const QString pair = lines.takeFirst();
    left = pair.left(pair.size() / 2);
    right = pair.mid(pair.size() / 2);
  }
  const QStringList sections = SectionText(lines, left, right);
  Check(SectionText(sections, left, right) == sections);
  const QStringList sectionList = SectionListText(lines, left, right);
  Check(SectionListText(sectionList, left, right) == sectionList);
  return 0;
}

#include "storedlist_fuzz.moc"
