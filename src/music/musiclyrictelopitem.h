#pragma once

#include <memory>
#include <vector>

#include "music/musiclyrictelopgroup.h"
#include "music/musiclyrictelopsource.h"

class TMusicLyricTelopConfigRow;
class TMusicLyricTelopConfigRowList;
class TMusicLyricTelopConfigStyleList;

// One caption line: its text with ruby markup, the song track it follows,
// the row it is shown in, and the groups, characters and sync slots the
// line analysis made of its text. User-interface thread only.
class TMusicLyricTelopItem : public TRTTIPersistentIni {
  Q_OBJECT
  // The order of these lines is the key order of "LyricTelopData.Ini";
  // StartSec and EndSec are read-only and so never written.
  Q_PROPERTY(double StartSec READ StartSec)
  Q_PROPERTY(double EndSec READ EndSec)
  Q_PROPERTY(QString Lyric READ Lyric WRITE SetLyric)
  Q_PROPERTY(int TrackIndex READ TrackIndex WRITE SetTrackIndex)
  Q_PROPERTY(int Row READ Row WRITE SetRow)
  Q_PROPERTY(int RowIndex READ RowIndex WRITE SetRowIndex)
  Q_PROPERTY(int AnimeStyle READ AnimeStyle WRITE SetAnimeStyle)
  RTTI_FIELD(QString, Lyric, QString())
  // The song track the line is synced to; NoTrack keeps the line's own
  // timing and draws it without the colour wipe.
  RTTI_FIELD(int, TrackIndex, 0)
  RTTI_FIELD(int, Row, 0)         // 0 = the bottom row, counting upwards
  RTTI_FIELD(int, RowIndex, 0)    // the row setting in the document's Rows
  RTTI_FIELD(int, AnimeStyle, 1)  // handed to the editor's filter only

 public:
  static constexpr int NoTrack = -1;

  explicit TMusicLyricTelopItem(QObject* Parent = nullptr) : TRTTIPersistentIni(Parent) {}

  // StartSec of the first group and EndSec of the last; 0 without groups.
  double StartSec() const;
  double EndSec() const;
  // EndSec - StartSec. Setting it gives every group the span from the line's
  // StartSec to StartSec + Value; a line without groups stays as it is.
  double Len() const { return EndSec() - StartSec(); }
  void SetLen(double Value);
  // Moves a line that keeps its own timing: with S its StartSec and L its
  // length before the move, every group spans S + 2 * Sec to that + L (the
  // step is doubled: one key press moves such a line twice as far as the
  // step it names), and every lyric character gets start and end 0 until
  // the next UpdateTime spreads the groups again. A line without groups
  // stays as it is.
  void MoveSec(double Sec);
  bool FollowsNoTrack() const { return FTrackIndex == NoTrack; }

  TMusicLyricTelopGroupList& Groups() { return FGroups; }
  const TMusicLyricTelopGroupList& Groups() const { return FGroups; }
  // One sync slot per lyric character.
  TMusicLyricTelopWordList& Syncs() { return FSyncs; }
  const TMusicLyricTelopWordList& Syncs() const { return FSyncs; }
  const TMusicLyricTelopSourceList& Sources() const { return FSources; }

  // How many earlier lines of the same list carry exactly this text.
  int Occur() const { return FOccur; }
  void SetOccur(int Value) { FOccur = Value; }
  // The text is new and must be analysed.
  bool LyricUpdate() const { return FLyricUpdate; }
  void SetLyricUpdate(bool Value) { FLyricUpdate = Value; }
  // The word pictures are made and placed; clearing it makes the next
  // render lay the line out again.
  bool MakedBitmap() const { return FMakedBitmap; }
  void SetMakedBitmap(bool Value) { FMakedBitmap = Value; }
  // The row settings the line was last laid out with (not owned).
  TMusicLyricTelopConfigRowList* Rows() const { return FRows; }
  // The row setting at RowIndex of Rows; none when out of range or unset.
  TMusicLyricTelopConfigRow* GetRowStyle() const;

  // The line's level of the document file: "{Base}" with the line's keys,
  // "{Group}" with its groups and "{Sync}" with its sync slots. Saving
  // appends to Dest; loading reads what is there and recomputes nothing.
  void SaveToStrings(QStringList& Dest) const;
  void LoadFromStrings(const QStringList& Src);

  // Rebuilds segments, groups (default times, SyncScale 1), characters, ruby
  // characters and sync slots from Lyric, and links each group to the range
  // of sync slots it covers. Leaves LyricUpdate as it is.
  void AnalyzeLyricLine();

  // Draws every word's pictures with Styles, places the line (MakeLayout)
  // and sets MakedBitmap.
  void LayoutAndRender(int AWidth, int AHeight, TMusicLyricTelopConfigStyleList& Styles,
                       TMusicLyricTelopConfigRowList& Rows);
  // Places the line on its row: its baseline is AHeight - Row * RowHeight.
  // Nothing without a row list; an empty list gets a default setting.
  void MakeLayout(int AWidth, int AHeight, TMusicLyricTelopConfigRowList* Rows);
  // Places the lyric characters side by side on the baseline BaseY +
  // AreaHeight / 2, starting at the centre (Align 0), ending there (2) or
  // centred on it (any other), and each ruby centred over its group's
  // characters. Positions beyond the int range are held at its ends.
  void LayoutWords(int BaseX, int BaseY, int AreaWidth, int AreaHeight, int Align);
  // Whether the line shows at song time Sec: from StartSec - StartOffset to
  // EndSec + EndOffset, both included, with the row setting at RowIndex
  // (setting 0 when outside the list). False without a row list.
  bool IsView(double Sec, TMusicLyricTelopConfigRowList* Rows) const;

 private:
  TMusicLyricTelopGroupList FGroups;
  TMusicLyricTelopWordList FSyncs;
  TMusicLyricTelopSourceList FSources;
  TMusicLyricTelopConfigRowList* FRows = nullptr;
  int FOccur = 0;
  bool FLyricUpdate = false;
  bool FMakedBitmap = false;
};

// The caption lines of a document, in text order.
class TMusicLyricTelopList : public TRTTIPersistentIniList<TMusicLyricTelopItem> {
 public:
  TMusicLyricTelopItem* GetLines(int Index) const { return Items(Index); }
  // Sets each line's Occur to the number of earlier lines with exactly its
  // text (letter case counts, so an unchanged line always finds itself).
  void BuildLyricOccur();
  // The first line with exactly this text and Occur, -1 when none.
  int IndexOfLyricOccur(const QString& Lyric, int Occur) const;
  // Clears the list and adds one line per string with that text.
  void SetLyrics(const QStringList& Strings);
  // Removes every line from the list and hands them over in order.
  std::vector<std::unique_ptr<TMusicLyricTelopItem>> TakeAll();
};
