/*
 * Copies stored properties from one object to another, and loads and saves an object as a text
 * file through the functions of propertytext.h. Loading and saving share FUnread: LoadFromFile
 * records there whether the file could be read, and SaveToFile asks it before writing.
 */
#include "persistence/rttipersistent.h"

#include <QFile>
#include <QMetaProperty>

#include "persistence/exception.h"
#include "persistence/propertytext.h"
#include "persistence/textfile.h"

TRTTIPersistent::TRTTIPersistent(QObject* Parent) : QObject(Parent) {}

bool TRTTIPersistent::CanAssignProperty(const QMetaProperty& Property) const {
  return Property.isValid() && Property.isWritable();
}

void TRTTIPersistent::Assign(const TRTTIPersistent* Source) {
  const QMetaObject* own = metaObject();
  if (!Source || !Source->metaObject()->inherits(own))
    throw EConvertError(
        QStringLiteral("Cannot assign a %1 to a %2")
            .arg(Source ? QString::fromLatin1(Source->metaObject()->className()) : QStringLiteral("nil"),
                 QString::fromLatin1(own->className())));
  if (Source == this) return;
  // The list comes from this object's class, so properties that only a derived Source has are left
  // out.
  for (const QMetaProperty& property : StoredProperties(*own)) {
    if (!property.isStored() || property.metaType().id() == QMetaType::QChar) continue;
    const QVariant value = property.read(Source);
    if (property.metaType().flags().testFlag(QMetaType::PointerToQObject)) {
      auto* mine = qobject_cast<TRTTIPersistent*>(property.read(this).value<QObject*>());
      auto* theirs = qobject_cast<TRTTIPersistent*>(value.value<QObject*>());
      // Both sides must be non-null TRTTIPersistent objects for a copy in place; otherwise the
      // pointer itself is written, if the property allows it.
      if (mine && theirs)
        mine->Assign(theirs);
      else if (CanAssignProperty(property))
        property.write(this, value);
      continue;
    }
    if (CanAssignProperty(property)) property.write(this, value);
  }
}

TRTTIPersistentIni::TRTTIPersistentIni(QObject* Parent) : TRTTIPersistent(Parent) {}

bool TRTTIPersistentIni::LoadFromFile() {
  QStringList lines;
  QString failure;
  if (!LoadTextUtf8OrAnsi(lines, FFilename, &failure)) {
    // Checked only after the load has failed, to tell a missing file from one that is there but
    // unreadable.
    if (!QFile::exists(FFilename)) return false;
    FUnread.Failed(FFilename, failure);
    return true;
  }
  FUnread.Read();
  DeserializeFromStrings(*this, lines);
  return true;
}

bool TRTTIPersistentIni::SaveToFile() {
  // Has to come before the file is touched, as it stops a save over a file that could not be read.
  FUnread.CheckSave(FFilename);
  QStringList lines;
  SerializeToStrings(*this, lines);
  SaveTextFileUtf8(FFilename, lines, TByteOrderMark::With);
  return true;
}

void TRTTIPersistentIni::SerializeToStrings(const QObject& Instance, QStringList& Dest) const {
  WritePropertyLines(Instance, Dest);
}

void TRTTIPersistentIni::DeserializeFromStrings(QObject& Instance, const QStringList& Src) const {
  ReadPropertyLines(Instance, Src);
}

QString TRTTIPersistentIni::SerializeToText(const QObject& Instance) const {
  QStringList lines;
  SerializeToStrings(Instance, lines);
  // Escaping the joined lines turns their CR LF into "&n&a", so the whole object fits in one
  // value; DeserializeFromText undoes this outer level before splitting.
  return EscapePropertyValue(JoinTextLines(lines));
}

void TRTTIPersistentIni::DeserializeFromText(QObject& Instance, const QString& Text) const {
  DeserializeFromStrings(Instance, SplitTextLines(UnescapePropertyValue(Text)));
}
