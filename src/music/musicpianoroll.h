#pragma once

#include <QByteArray>
#include <QStringList>
#include <vector>

#include "music/musicpianorollcolor.h"
#include "music/musicpianorollconfig.h"
#include "music/musicpianorollnotelist.h"
#include "music/musicpianorolltimeindex.h"
#include "persistence/rttipersistent.h"

class TSongData;

// The document's own layout kind; only the vertical one exists.
enum class TPianoRollStyle { prsVertical };

// The "[Base]" section of "PianoRoll.Ini".
class TMusicPianoRollBase : public TRTTIPersistentIni {
  Q_OBJECT
  Q_PROPERTY(int StyleInt READ StyleInt WRITE SetStyleInt)

 public:
  explicit TMusicPianoRollBase(QObject* Parent = nullptr) : TRTTIPersistentIni(Parent) {}
  TPianoRollStyle Style() const { return TPianoRollStyle::prsVertical; }
  int StyleInt() const { return int(Style()); }
  // A value that names no style is ignored.
  void SetStyleInt(int Value) { Q_UNUSED(Value); }
};

// Which element GetColor colours.
enum class TMusicPianoRollColorType { ctNote, ctStrikeMark, ctStrikeKey };

// The piano-roll document of a music project: a copy of the song's notes
// and beats, the drawing settings, and the colours derived from them. Its
// file is "PianoRoll.Ini" in the project's folder, a section file of
// "[Base]", "[Note]" and "[Beat]" (entries as "{n}" sections) and "[Config]".
// User-interface thread only.
class TMusicPianoRoll : public TRTTIPersistentIni {
  Q_OBJECT

 public:
  explicit TMusicPianoRoll(QObject* Parent = nullptr);
  ~TMusicPianoRoll() override;

  // Copies the song's notes and beats (the settings stay), then BuildData.
  void LoadFromSong(const TSongData& SongData);
  // Takes over the base, settings, notes, beats, derived values and the
  // unread state of Source, which gets this document's notes and beats:
  // how a document read or made on a worker takes the place of the one
  // shown, without a copy of its notes. The file name stays.
  void TakeContentsFrom(TMusicPianoRoll& Source);

  // Reads Filename: false, with nothing changed, when the file does not
  // exist. Notes and beats are replaced by the file's, and the base and the
  // settings take the file's values over their defaults; then BuildData.
  // Text that is not UTF-8 is read in the ANSI code page. EFileError, with
  // nothing changed, when the file exists but cannot be read. Damaged UTF-8
  // gives the default document, and SaveToFile then refuses that file.
  bool LoadFromFile() override;
  // Replaces Filename whole (UTF-8 with byte-order mark, CR LF); EFileError
  // when it cannot be written, the old file then stays as it was.
  bool SaveToFile() override;
  // Why the last LoadFromFile could not read the file it found (its words,
  // for the detail of a message); empty after a good read.
  const QString& UnreadReason() const { return FUnreadReason; }
  // The file's lines, as LoadFromFile and SaveToFile read and write them.
  void LoadFromStrings(const QStringList& Lines);
  void SaveToStrings(QStringList& Lines) const;
  // The file's bytes as SaveToFile writes them: SaveToStrings's lines in
  // UTF-8 with byte-order mark, CR LF after each, made without the lines.
  QByteArray SaveToBytes() const;
  // The same bytes from the base's and the settings' property lines and the
  // lists: for a worker that writes the notes of a document shown, whose
  // settings the user may be editing meanwhile.
  static QByteArray FileBytes(const QStringList& BaseLines, const TMusicPianoRollNoteList& Notes,
                              const TMusicPianoRollNoteList& Beats, const QStringList& ConfigLines);
  // Reads Bytes when they are a file as SaveToBytes writes it (sections in
  // its order, keys in its order and case, numbers as it writes them, CR LF,
  // UTF-8 with byte-order mark), straight from the bytes, to the very
  // document LoadFromStrings makes of their lines; then BuildData. False,
  // with nothing changed, for anything else (a hand edit, another encoding),
  // which the lines' reader then reads.
  bool LoadFromPlainBytes(QByteArrayView Bytes);

  // Derives MaxSec (the latest EndSec, at least 0), the key range and the
  // track range of the notes (all 0 without notes), and the time indexes.
  void BuildData();
  // Sets the track or key colours for Config.ColorVariation. The colours are
  // computed when asked for, so a range of any size costs nothing here.
  void BuildColor();
  // The fill colour of a note, a strike mark or a sounding key of that track
  // and key (kPianoRollNoColor: no fill).
  int GetColor(TMusicPianoRollColorType ColorType, int TrackIndex, int Key) const;
  // Does nothing.
  void Clear() {}

  // Appends to Result, ascending, the notes whose drawn time span (StartSec
  // to DrawEndSec) meets From..To, and the beats whose StartSec lies in it.
  // Indexes follow the lists: after changing a listed note's times without
  // adding or removing one, run BuildData.
  void FindNotes(double From, double To, std::vector<int>& Result) const;
  void FindBeats(double From, double To, std::vector<int>& Result) const;

  TMusicPianoRollBase& Base() { return FBase; }
  const TMusicPianoRollBase& Base() const { return FBase; }
  TMusicPianoRollNoteList& Notes() { return FNotes; }
  const TMusicPianoRollNoteList& Notes() const { return FNotes; }
  TMusicPianoRollNoteList& Beats() { return FBeats; }
  const TMusicPianoRollNoteList& Beats() const { return FBeats; }
  TMusicPianoTrackList& TrackColors() { return FTrackColors; }
  const TMusicPianoTrackList& TrackColors() const { return FTrackColors; }
  TMusicPianoKeyList& KeyColors() { return FKeyColors; }
  const TMusicPianoKeyList& KeyColors() const { return FKeyColors; }
  TMusicPianoRollConfig& Config() { return FConfig; }
  const TMusicPianoRollConfig& Config() const { return FConfig; }

  double MaxSec() const { return FMaxSec; }
  int MinKey() const { return FMinKey; }
  int MaxKey() const { return FMaxKey; }
  int MinTrack() const { return FMinTrack; }
  int MaxTrack() const { return FMaxTrack; }
  int Width() const { return FConfig.BaseWidth(); }
  int Height() const { return FConfig.BaseHeight(); }

  // Switches of the settings' view flags.
  bool PianoWhiteKey() const { return FConfig.PianoWhiteKeyView(); }
  void SetPianoWhiteKey(bool Value) { FConfig.SetPianoWhiteKeyView(Value); }
  bool PianoBlackKey() const { return FConfig.PianoBlackKeyView(); }
  void SetPianoBlackKey(bool Value) { FConfig.SetPianoBlackKeyView(Value); }
  bool NoteView() const { return FConfig.NoteView(); }
  void SetNoteView(bool Value) { FConfig.SetNoteView(Value); }
  bool LaneView() const { return FConfig.LaneView(); }
  void SetLaneView(bool Value) { FConfig.SetLaneView(Value); }
  bool BeatView() const { return FConfig.BeatView(); }
  void SetBeatView(bool Value) { FConfig.SetBeatView(Value); }
  bool StrikeMarkView() const { return FConfig.StrikeMarkView(); }
  void SetStrikeMarkView(bool Value) { FConfig.SetStrikeMarkView(Value); }
  bool StrikeKeyView() const { return FConfig.StrikeKeyView(); }
  void SetStrikeKeyView(bool Value) { FConfig.SetStrikeKeyView(Value); }

 private:
  // A time index of one list and the list's change count it was built at.
  struct TListTimes {
    TMusicPianoRollTimeIndex Index;
    quint64 ChangeCount = 0;
  };
  void BuildTimes() const;
  void SyncTimes() const;

  // Why the last LoadFromFile could not read its file; empty when it could.
  QString FUnreadReason;

  // Created in this order and freed in reverse.
  TMusicPianoRollBase FBase;
  TMusicPianoRollNoteList FNotes;
  TMusicPianoRollNoteList FBeats;
  TMusicPianoTrackList FTrackColors;
  TMusicPianoKeyList FKeyColors;
  TMusicPianoRollConfig FConfig;

  double FMaxSec = 0;
  int FMinKey = 0;
  int FMaxKey = 0;
  int FMinTrack = 0;
  int FMaxTrack = 0;
  // Rebuilt by BuildData, and on use when a list's count changed since.
  mutable TListTimes FNoteTimes;
  mutable TListTimes FBeatTimes;
};
