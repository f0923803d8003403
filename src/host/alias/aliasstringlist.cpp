/*
 * Builds alias text by appending finished lines to one buffer, while two counters supply the
 * numbers in the section headers. AddSectionObject moves on to the next object and restarts the
 * filter count, so it must come before that object's filters. Items go through AddKeyValue, which
 * checks key and text before it appends, so a refused item adds no line.
 */
#include "host/alias/aliasstringlist.h"

#include <algorithm>

#include "host/alias/aliasformat.h"
#include "persistence/textfile.h"

namespace {

bool HasLineBreak(QStringView Text) {
  return std::any_of(Text.begin(), Text.end(), [](QChar C) { return C == u'\r' || C == u'\n'; });
}

void RefuseLineBreak(const QString& Key, QStringView Text) {
  // The key's own line breaks are replaced by blanks so that the message stays on one line.
  if (HasLineBreak(Key) || HasLineBreak(Text))
    throw EAliasError(QStringLiteral("「%1」の値に改行があります。エイリアスのテキストには改行を書けません")
                          .arg(QString(Key).replace(u'\r', u' ').replace(u'\n', u' ')));
}

}  // namespace

void TAliasStringList::Clear() {
  FText.clear();
  // Starts at -1 because AddSectionObject counts up before it writes; the first object is "[0]".
  FIndexObject = -1;
  FIndexFilter = 0;
}

void TAliasStringList::SetObjectName(const QString& Value) {
  RefuseLineBreak(QStringLiteral("ObjectName"), Value);
  FObjectName = Value;
}

void TAliasStringList::AddSectionObject() {
  ++FIndexObject;
  FIndexFilter = 0;
  if (FObjectName.isEmpty())
    AddLine(u'[', QString::number(FIndexObject), u']');
  else
    AddLine(u'[', FObjectName, u']');
}

void TAliasStringList::AddSectionFilter() {
  const QString object = FObjectName.isEmpty() ? QString::number(FIndexObject) : FObjectName;
  AddLine(u'[', object, u'.', QString::number(FIndexFilter), u']');
  // Counted up after writing, so the first two filters of object 0 are "[0.0]" and "[0.1]".
  ++FIndexFilter;
}

void TAliasStringList::AddEffect(const QString& EffectName) {
  AddSectionFilter();
  AddKeyValue(QStringLiteral("effect.name"), EffectName);
}

void TAliasStringList::AddKeyValue(const QString& Key, const QString& Text) {
  RefuseLineBreak(Key, Text);
  AddLine(Key, u'=', Text);
}

void TAliasStringList::AddKeyValue(const QString& Key, qint64 Value) {
  AddKeyValue(Key, QString::number(Value));
}

void TAliasStringList::AddKeyFloat(const QString& Key, double Value, int Decimals) {
  AddKeyValue(Key, FormatAliasFixed(Value, Decimals));
}

void TAliasStringList::AddLayer(int Layer) {
  if (FObjectName.isEmpty()) AddLine(QLatin1String("layer="), QString::number(Layer));
}

void TAliasStringList::AddGroup(int Group) {
  // Group 0 writes no line at all.
  if (Group != 0) AddLine(QLatin1String("group="), QString::number(Group));
}

void TAliasStringList::AddFrame(int FrameStart, const QList<int>& Positions, int FrameEnd) {
  if (!FObjectName.isEmpty()) return;
  // Start 0, positions 10 and 20 and end 30 give "frame=0,10,20,30"; without positions it is
  // "frame=0,30".
  QString line = QStringLiteral("frame=") + QString::number(FrameStart);
  for (int position : Positions) line += u',' + QString::number(position);
  line += u',' + QString::number(FrameEnd);
  AddLine(line);
}

QStringList TAliasStringList::Strings() const { return SplitTextLines(FText); }

void TAliasStringList::SaveToFile(const QString& FileName) const { SaveWholeFile(FileName, FText.toUtf8()); }
