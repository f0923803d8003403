#include "explorer/explorerfileitem.h"

#include <QHash>
#include <QMutex>

#include "persistence/propertytext.h"
#include "persistence/textfile.h"

namespace {

// The stored keys of a class, made once per class: a list of thousands of
// entries asks for them once per entry. Lists are read on workers too.
QList<QString> OwnKeys(const QMetaObject& Class) {
  static QMutex guard;
  static QHash<const QMetaObject*, QList<QString>> known;
  const QMutexLocker lock(&guard);
  auto found = known.constFind(&Class);
  if (found == known.cend()) {
    QList<QString> keys;
    for (const QMetaProperty& property : StoredProperties(Class))
      keys.append(QString::fromLatin1(property.name()));
    found = known.insert(&Class, keys);
  }
  return *found;
}

// The key of a "key=value" line as the property reader matches it: trimmed;
// empty for a line the reader skips.
QStringView LineKey(const QString& Line) {
  const qsizetype equals = Line.indexOf(u'=');
  if (equals < 0) return QStringView();
  return TrimControlView(QStringView(Line).left(equals));
}

bool IsOwnKey(QStringView Key, const QList<QString>& Own) {
  for (const QString& own : Own)
    if (Key.compare(own, Qt::CaseInsensitive) == 0) return true;
  return false;
}

}  // namespace

void TExplorerFileItem::Assign(const TRTTIPersistent* Source) {
  TRTTIPersistentIni::Assign(Source);
  if (const auto* entry = qobject_cast<const TExplorerFileItem*>(Source))
    FForeignLines = entry->FForeignLines;
}

void TExplorerFileItem::SerializeToStrings(const QObject& Instance, QStringList& Dest) const {
  TRTTIPersistentIni::SerializeToStrings(Instance, Dest);
  if (const auto* entry = qobject_cast<const TExplorerFileItem*>(&Instance)) Dest += entry->FForeignLines;
}

void TExplorerFileItem::DeserializeFromStrings(QObject& Instance, const QStringList& Src) const {
  TRTTIPersistentIni::DeserializeFromStrings(Instance, Src);
  auto* entry = qobject_cast<TExplorerFileItem*>(&Instance);
  if (!entry) return;
  const QList<QString> own = OwnKeys(*Instance.metaObject());
  QStringList kept;
  QHash<QString, qsizetype> at;  // lower-cased key -> its line in kept
  for (const QString& line : Src) {
    const QStringView view = LineKey(line);
    if (view.isEmpty() || IsOwnKey(view, own)) continue;
    const QString key = view.toString().toLower();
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
