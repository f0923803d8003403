#include "explorer/explorerfileitem.h"

#include <QHash>
#include <QSet>

#include "persistence/propertytext.h"
#include "persistence/textfile.h"

namespace {

// The key of a "key=value" line as the property reader matches it: trimmed,
// without letter case. Empty for a line the reader skips.
QString LineKey(const QString& Line) {
  const qsizetype equals = Line.indexOf(u'=');
  if (equals < 0) return QString();
  return TrimControlView(QStringView(Line).left(equals)).toString().toLower();
}

QSet<QString> OwnKeys(const QObject& Instance) {
  QSet<QString> keys;
  for (const QMetaProperty& property : StoredProperties(*Instance.metaObject()))
    keys.insert(QString::fromLatin1(property.name()).toLower());
  return keys;
}

}  // namespace

void TExplorerFileItem::Assign(const TRTTIPersistent* Source) {
  TRTTIPersistentIni::Assign(Source);
  if (const auto* entry = qobject_cast<const TExplorerFileItem*>(Source)) FForeignLines = entry->FForeignLines;
}

void TExplorerFileItem::SerializeToStrings(const QObject& Instance, QStringList& Dest) const {
  TRTTIPersistentIni::SerializeToStrings(Instance, Dest);
  if (const auto* entry = qobject_cast<const TExplorerFileItem*>(&Instance)) Dest += entry->FForeignLines;
}

void TExplorerFileItem::DeserializeFromStrings(QObject& Instance, const QStringList& Src) const {
  TRTTIPersistentIni::DeserializeFromStrings(Instance, Src);
  auto* entry = qobject_cast<TExplorerFileItem*>(&Instance);
  if (!entry) return;
  const QSet<QString> own = OwnKeys(Instance);
  QStringList kept;
  QHash<QString, qsizetype> at;  // key -> its line in kept
  for (const QString& line : Src) {
    const QString key = LineKey(line);
    if (key.isEmpty() || own.contains(key)) continue;
    const auto found = at.constFind(key);
    if (found != at.cend()) {
      kept[*found] = line;
    } else {
      at.insert(key, kept.size());
      kept.append(line);
    }
  }
  entry->FForeignLines = kept;
}
