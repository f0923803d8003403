#pragma once

#include <QStringList>

#include "persistence/exception.h"
#include "persistence/rttipersistentinilist.h"
#include "persistence/textfile.h"

// An alias file that cannot be read: missing, too large, or not text.
PLENVIK_DECLARE_EXCEPTION(EAliasFileError, EFileError)

// One point of an object's frame line.
class TAliasFrameItem : public TRTTIPersistentIni {
  Q_OBJECT
  Q_PROPERTY(int Frame READ Frame WRITE SetFrame)
  RTTI_FIELD(int, Frame, 0)
 public:
  using TRTTIPersistentIni::TRTTIPersistentIni;
};

// An object's frame line: start, mid positions, end.
class TAliasFrameList : public TRTTIPersistentIniList<TAliasFrameItem> {
 public:
  // EListError when Index is out of range.
  TAliasFrameItem* GetPositions(int Index) const { return Items(Index); }
  // The first (last) frame; 0 when there is none.
  int GetStartFrame() const { return Count() > 0 ? First()->Frame() : 0; }
  int GetEndFrame() const { return Count() > 0 ? Last()->Frame() : 0; }
  // Replaces the frames by the parts of Value between ",": each trimmed,
  // empty parts skipped, a part that is no decimal integer read as 0.
  void LoadFromValue(QStringView Value);
  // The frames in decimal joined by ",".
  QString SaveToValue() const;
  // Replaces the frames by Frames.
  void SetFrames(const QList<int>& Frames);
  QList<int> Frames() const;
};

// One filter section of an object: its lines exactly as they were read
// (leading blanks kept), without its header.
class TAliasSectionItem : public TRTTIPersistentIni {
  Q_OBJECT
  Q_PROPERTY(QString ParamStr READ ParamStr WRITE SetParamStr)
 public:
  using TRTTIPersistentIni::TRTTIPersistentIni;
  QStringList& Params() { return FParams; }
  const QStringList& Params() const { return FParams; }
  // The lines as one text, CR LF after each; writing it splits the text.
  QString ParamStr() const { return JoinTextLines(FParams); }
  void SetParamStr(const QString& Value) { FParams = SplitTextLines(Value); }

 private:
  QStringList FParams;
};

class TAliasSectionList : public TRTTIPersistentIniList<TAliasSectionItem> {};

// One editor object of an alias file: layer, group, frame line, the object's
// other lines and its filter sections, kept as the lines they were read from
// so that effects this system does not know pass through unchanged.
class TALiasItem : public TRTTIPersistentIni {
  Q_OBJECT
  // The order of these lines is the stored key order.
  Q_PROPERTY(int Layer READ Layer WRITE SetLayer)
  Q_PROPERTY(int Group READ Group WRITE SetGroup)
  Q_PROPERTY(QString FrameStr READ FrameStr WRITE SetFrameStr)
  Q_PROPERTY(QString SectionStr READ SectionStr WRITE SetSectionStr)
  Q_PROPERTY(bool Posted READ Posted WRITE SetPosted)
  Q_PROPERTY(int PostLayer READ PostLayer WRITE SetPostLayer)
  Q_PROPERTY(int PostFrame READ PostFrame WRITE SetPostFrame)
  Q_PROPERTY(QString ObjectLineStr READ ObjectLineStr WRITE SetObjectLineStr)
  RTTI_FIELD(int, Layer, 0)
  RTTI_FIELD(int, Group, 0)
  RTTI_FIELD(bool, Posted, false)
  RTTI_FIELD(int, PostLayer, 0)
  RTTI_FIELD(int, PostFrame, 0)

 public:
  using TRTTIPersistentIni::TRTTIPersistentIni;

  TAliasFrameList& Frames() { return FFrames; }
  const TAliasFrameList& Frames() const { return FFrames; }
  TAliasSectionList& Sections() { return FSections; }
  const TAliasSectionList& Sections() const { return FSections; }
  // Object-level lines other than layer, frame and group (a focus setting,
  // keys of a later editor), as they stood; written after the group line.
  QStringList& ObjectLines() { return FObjectLines; }
  const QStringList& ObjectLines() const { return FObjectLines; }

  QString FrameStr() const { return FFrames.SerializeToText(); }
  void SetFrameStr(const QString& Value) { FFrames.DeserializeFromText(Value); }
  QString SectionStr() const { return FSections.SerializeToText(); }
  void SetSectionStr(const QString& Value) { FSections.DeserializeFromText(Value); }
  QString ObjectLineStr() const { return JoinTextLines(FObjectLines); }
  void SetObjectLineStr(const QString& Value) { FObjectLines = SplitTextLines(Value); }

  // Copies every value, frames, lines and sections of Source (a TALiasItem;
  // EConvertError otherwise) directly, without the stored text in between.
  void Assign(const TRTTIPersistent* Source) override;

  // Appends this object's alias lines, numbered Number: "[n]", "layer=",
  // "frame=" (only with frames), "group=" (only when not 0), the other
  // object lines, then each section as "[n.k]" and its lines.
  void AppendAliasLines(QStringList& Lines, int Number) const;
  // This object alone as object 0, UTF-8 with a byte-order mark, CR LF.
  void SaveToAlias(const QString& FileName) const;

 private:
  TAliasFrameList FFrames;
  TAliasSectionList FSections;
  QStringList FObjectLines;
};

// The objects of an alias file (".object") of the user, read from the
// editor's form ("[Object]", "[Object.0]") or the numbered form ("[0]",
// "[0.0]"), and written back in the numbered form. User-interface thread only.
class TALiasList : public TRTTIPersistentIniList<TALiasItem> {
 public:
  // The temporary alias file SaveToTempFile writes: "Temp/Temp.object" of
  // the data folder; "" when there is no data folder.
  QString FileName() const;
  // The object at Index; EListError when out of range.
  TALiasItem* GetAlias(int Index) const { return Items(Index); }

  // Replaces the objects by those of the alias file. EAliasFileError naming
  // the file when it is missing, larger than kMaxAliasFileBytes, holds
  // binary data (a control character other than tab and line ends) or more
  // than kMaxAliasHeaders headers; EFileError when it cannot be read. The
  // list then stays as it was. Any text is accepted:
  // unknown headers and lines are kept as the parser places them.
  void LoadFromAlias(const QString& FileName);
  // Replaces the objects by those of Text (already decoded); EAliasFileError
  // (the list unchanged) for more than kMaxAliasHeaders headers.
  void LoadFromAliasText(QStringView Text);
  // Replaces Lines by the alias text: every object numbered by its index.
  void SaveToStrings(QStringList& Lines) const;
  // The alias text, CR LF after every line, as UTF-8 with or without a
  // byte-order mark; EFileError when it cannot be written (the old file stays).
  void SaveToAlias(const QString& FileName, TByteOrderMark Mark = TByteOrderMark::With) const;
  // The alias text written to FileName() without a byte-order mark: the form
  // of the alias writer's temporary file, for a drag into the editor.
  // EFileError without a data folder.
  void SaveToTempFile() const;

  // Far above any object the editor saves (a few dozen lines), low enough
  // that a hostile file cannot make the list hold gigabytes.
  static constexpr qint64 kMaxAliasFileBytes = 8 * 1024 * 1024;
  static constexpr qsizetype kMaxAliasHeaders = 100000;
};
