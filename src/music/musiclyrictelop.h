#pragma once

#include <memory>

#include "music/musiclyrictelopconfig.h"
#include "music/musiclyrictelopitem.h"

// The lyric as the user typed it and the caption area's size.
class TMusicLyricTelopBase : public TRTTIPersistentIni {
  Q_OBJECT
  // The order of these lines is the key order of "LyricTelopData.Ini".
  Q_PROPERTY(QString Lyric READ Lyric WRITE SetLyric)
  Q_PROPERTY(int Width READ Width WRITE SetWidth)
  Q_PROPERTY(int Height READ Height WRITE SetHeight)
  RTTI_FIELD(QString, Lyric, QString())  // several lines
  RTTI_FIELD(int, Width, 1920)
  RTTI_FIELD(int, Height, 1080)

 public:
  using TRTTIPersistentIni::TRTTIPersistentIni;
};

// The lyric captions of one music project: the typed lyric, one line object
// per text line with its groups, characters and timings, the caption styles
// and the row settings. Stored as "LyricTelopData.Ini" in the project's
// folder (Filename), which the editor's lyric filter reads too.
// User-interface thread only.
class TMusicLyricTelop : public TRTTIPersistentIni {
  Q_OBJECT
 public:
  explicit TMusicLyricTelop(QObject* Parent = nullptr);
  ~TMusicLyricTelop() override;

  TMusicLyricTelopBase& Base() { return FBase; }
  const TMusicLyricTelopBase& Base() const { return FBase; }
  TMusicLyricTelopList& Lines() { return FLines; }
  const TMusicLyricTelopList& Lines() const { return FLines; }
  // Every group of every line, line by line; rebuilt by UpdateFromLyrics
  // and empty after loading until then.
  TMusicLyricTelopGroupListEx& Syncs() { return FSyncs; }
  const TMusicLyricTelopGroupListEx& Syncs() const { return FSyncs; }
  TMusicLyricTelopConfigStyleList& Styles() { return FStyles; }
  const TMusicLyricTelopConfigStyleList& Styles() const { return FStyles; }
  TMusicLyricTelopConfigRowList& Rows() { return FRows; }
  const TMusicLyricTelopConfigRowList& Rows() const { return FRows; }
  int Width() const { return FBase.Width(); }
  int Height() const { return FBase.Height(); }
  // The largest EndSec of any group, plus the first row setting's EndOffset
  // when there is one, plus one second.
  double MaxSec() const;

  // Clears, then reads Filename when it exists (by its byte-order mark, else
  // UTF-8 or the ANSI code page) and returns true; false, with the document
  // left empty, when there is no such file. EFileError when it exists but
  // cannot be read. Damaged UTF-8 leaves the document empty, and SaveToFile
  // then refuses to replace that file.
  bool LoadFromFile() override;
  // Writes the document to Filename (UTF-8 with byte-order mark, CR LF)
  // through an atomic replace. EFileError when it cannot: the old file then
  // stays as it was.
  bool SaveToFile() override;
  // Why the last LoadFromFile could not read the file it found (its words,
  // for the detail of a message); empty after a good read.
  const QString& UnreadReason() const { return FUnreadReason; }
  // Clears, then reads the sections of the file. Afterwards there is at
  // least one style and one row setting.
  void LoadFromStrings(const QStringList& Lines);
  // Appends the sections of the file to Lines.
  void SaveToStrings(QStringList& Lines) const;
  // Empties rows, lines, Syncs and styles; Base stays.
  void Clear();

  // Merges an edited text, one entry per line, into Lines: a line whose text
  // is unchanged keeps its groups, times and settings wherever it moved; of
  // several identical lines the n-th keeps the old n-th's; every other line
  // is new and analysed. Then Syncs lists every group again.
  void UpdateFromLyrics(const QStringList& Lyrics);
  // Spreads every group's time over its characters.
  void UpdateTime();
  // Makes the next render lay every line out again.
  void ResetLyricBitmap();

 private:
  void RebuildSyncs();

  TMusicLyricTelopBase FBase;
  TMusicLyricTelopList FLines;
  TMusicLyricTelopGroupListEx FSyncs;
  TMusicLyricTelopConfigStyleList FStyles;
  TMusicLyricTelopConfigRowList FRows;
  TMusicLyricTelopList FLyricWorks;  // scratch list of UpdateFromLyrics
  QString FUnreadReason;
};
