#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include "persistence/unreadfile.h"

// Declares a stored value in one line beside its Q_PROPERTY: the field
// F<Name> with its default, the getter <Name>() and the setter Set<Name>().
//
//   class TSample : public TRTTIPersistentIni {
//     Q_OBJECT
//     Q_PROPERTY(int Width READ Width WRITE SetWidth)
//     RTTI_FIELD(int, Width, 320)
//   };
//
// The order of the Q_PROPERTY lines is the class's file format: add new
// properties at the end and never rename one.
#define RTTI_FIELD(Type, Name, Default)                  \
 public:                                                 \
  Type Name() const { return F##Name; }                  \
  void Set##Name(const Type& Value) { F##Name = Value; } \
                                                         \
 private:                                                \
  Type F##Name = Default;                                \
                                                         \
 public:

// Base of every stored object: copies its stored properties from another.
class TRTTIPersistent : public QObject {
  Q_OBJECT
 public:
  explicit TRTTIPersistent(QObject* Parent = nullptr);

  // Copies every stored property of this object's class from Source, which
  // must be of this class or derived from it (EConvertError otherwise).
  // Stored sub-objects are assigned in place, so this object keeps its own.
  virtual void Assign(const TRTTIPersistent* Source);
  virtual bool CanAssignProperty(const QMetaProperty& Property) const;
};

// A stored object with its own file: one "Key=Value" line per stored property,
// UTF-8 with a byte-order mark and CR LF. Filename is not stored.
class TRTTIPersistentIni : public TRTTIPersistent {
  Q_OBJECT
 public:
  explicit TRTTIPersistentIni(QObject* Parent = nullptr);

  QString Filename() const { return FFilename; }
  void SetFilename(const QString& Value) { FFilename = Value; }

  // False when the file does not exist (nothing changes); otherwise true, also
  // when it could not be read or decoded (the object then keeps its values
  // and will not save over that file).
  virtual bool LoadFromFile();
  // Replaces the file whole; EFileError when it cannot be written, the old
  // file then stays as it was, and when it is the file the last load could
  // not read.
  virtual bool SaveToFile();

  // These work on any object with Qt properties, passed as Instance; an
  // object stores itself by passing itself.
  virtual void SerializeToStrings(const QObject& Instance, QStringList& Dest) const;
  virtual void DeserializeFromStrings(QObject& Instance, const QStringList& Src) const;
  // All lines, each with CR LF, escaped once more into one line.
  virtual QString SerializeToText(const QObject& Instance) const;
  virtual void DeserializeFromText(QObject& Instance, const QString& Text) const;

  void SerializeToStrings(QStringList& Dest) const { SerializeToStrings(*this, Dest); }
  void DeserializeFromStrings(const QStringList& Src) { DeserializeFromStrings(*this, Src); }
  QString SerializeToText() const { return SerializeToText(*this); }
  void DeserializeFromText(const QString& Text) { DeserializeFromText(*this, Text); }

 protected:
  // For classes that read and write their file themselves.
  TUnreadFile& Unread() { return FUnread; }

 private:
  QString FFilename;
  TUnreadFile FUnread;
};
