// The piano-roll document: its file, what it takes from the song, the
// derived ranges, the colour schemes and the logical-to-bitmap mapping.
#include "music/musicpianoroll.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>

#include "music/songdata.h"
#include "persistence/exception.h"
#include "persistence/filebytes.h"
#include "persistence/textfile.h"
#include "pianorolltest.h"

namespace {

using pianoroll::Fill;

// Every line gets its CR LF, the last one included, so two results can be joined with + and still
// form one well-made file. The literals are taken byte for byte, which keeps the kana in them as
// UTF-8.
QByteArray CrLf(std::initializer_list<const char*> Lines) {
  QByteArray bytes;
  for (const char* line : Lines) bytes += QByteArray(line) + "\r\n";
  return bytes;
}

// The settings section of a document whose settings were not touched, in the order they are
// written. It is compared byte for byte, so a new setting, a changed default or a moved key needs
// the same change here. Colours hold red in the low byte, then green, then blue: 255 is pure red
// and 16777215 is white.
const QByteArray kDefaultConfig = CrLf({"[Config]",
                                        "Style=prsVertical",
                                        "Scale=1",
                                        "TimeScale=200",
                                        "BaseWidth=1920",
                                        "BaseHeight=1080",
                                        "KeyShift=0",
                                        "KeyBottomMargin=200",
                                        "WhiteKeyWidth=40",
                                        "WhiteKeyHeight=160",
                                        "WhiteKeyMargin=2",
                                        "WhiteKeyFillColor=16777215",
                                        "WhiteKeyPenColor=0",
                                        "WhiteKeyPenWidth=0",
                                        "BlackKeyWidth=24",
                                        "BlackKeyHeight=96",
                                        "BlackKeyTopOffset=0",
                                        "BlackKeyPadding=2",
                                        "BlackKeyFillColor=0",
                                        "BlackKeyPenColor=0",
                                        "BlackKeyPenWidth=0",
                                        "LaneWhiteKeyColor=16119285",
                                        "LaneBlackKeyColor=14803425",
                                        "NoteOffset=0",
                                        "NoteMultiColor=False",
                                        "NoteFillColor=255",
                                        "NotePenColor=0",
                                        "NotePenWidth=0",
                                        "StrikeMarkView=False",
                                        "StrikeMarkStyle=smCircle",
                                        "StrikeMarkSize=16",
                                        "StrikeMarkMultiColor=False",
                                        "StrikeMarkFillColor=255",
                                        "StrikeMarkPenColor=0",
                                        "StrikeMarkPenWidth=0",
                                        "StrikeMarkOffsetY=20",
                                        "StrikeKeyView=False",
                                        "StrikeKeyMultiColor=False",
                                        "StrikeKeyFillColor=255",
                                        "StrikeKeyPenColor=0",
                                        "StrikeKeyPenWidth=0",
                                        "PianoWhiteKeyView=True",
                                        "PianoBlackKeyView=True",
                                        "NoteView=True",
                                        "LaneView=True",
                                        "BeatView=True",
                                        "ColorVariation=cvTrackDOS",
                                        "ColorGradientStyle=cgsLinear"});

// A song of two notes on tracks 1 and 2 at 120 beats a minute.
void FillSong(TSongData& Song) {
  // A tempo of 500000 microseconds a quarter note gives 60000000 / 500000 = 120 beats a minute, so
  // a beat lasts 0.5 s.
  Song.Info().SetDivision(480);
  Song.Tempos().AddTempo(0, 500000, 480);
  Song.Notes().AddNoteOn(1, 60, 100, 0.5);
  Song.Notes().AddLyric(1, 0.5, QStringLiteral("ら"));
  Song.Notes().AddNoteOff(1, 60, 1.25);
  // This note gets no note-off on purpose. It stays open, which the document shows as an end of
  // -1, and the tests below rely on having one closed and one open note.
  Song.Notes().AddNoteOn(2, 67, 90, 0.75);
  Song.Rebuild();
}

// Pins the file format to the byte: section order, key order, how reals are written, and that
// empty values keep their key. A round trip alone would miss a change made to the writer and the
// reader alike.
TEST(MusicPianoRollFile, GoldenFileHoldsEveryKeyInOrder) {
  QTemporaryDir dir;
  TSongData song;
  FillSong(song);
  TMusicPianoRoll roll;
  roll.LoadFromSong(song);
  // The song made two beats (0 and 0.5 s) before its end at 1.25 s; keep the
  // golden text short by the first one.
  ASSERT_GE(roll.Beats().Count(), 1);
  while (roll.Beats().Count() > 1) roll.Beats().Delete(roll.Beats().Count() - 1);
  roll.SetFilename(dir.filePath("PianoRoll.Ini"));
  roll.SaveToFile();

  // The byte-order mark comes first, then the sections Base, Note, Beat and Config. Notes and
  // beats share one entry layout, so a beat also carries a key and a lyric, left at their
  // defaults, while a note has a tempo of 0. Numbering starts again at {0} in each list.
  const QByteArray expected =
      "\xEF\xBB\xBF" + CrLf({"[Base]",       "StyleInt=0",  "[Note]",       "{0}",          "StartSec=0.5",
                             "EndSec=1.25",  "Key=60",      "Lyric=ら",     "Velocity=100", "TrackIndex=1",
                             "LyricAIUEO=",  "Tempo=0",     "Index=0",      "{1}",          "StartSec=0.75",
                             "EndSec=-1",    "Key=67",      "Lyric=",       "Velocity=90",  "TrackIndex=2",
                             "LyricAIUEO=",  "Tempo=0",     "Index=0",      "[Beat]",       "{0}",
                             "StartSec=0",   "EndSec=0",    "Key=0",        "Lyric=",       "Velocity=0",
                             "TrackIndex=0", "LyricAIUEO=", "Tempo=500000", "Index=0"}) +
      kDefaultConfig;
  EXPECT_EQ(FileBytes(roll.Filename()), expected);

  // A second document reads the file, so no value can survive from the first. Its lines must
  // match, and the ranges, which have no key in the file, must come out of the notes again: 1.25
  // is the end of the closed note, 1 and 2 are the two tracks.
  TMusicPianoRoll again;
  again.SetFilename(roll.Filename());
  ASSERT_TRUE(again.LoadFromFile());
  QStringList first, second;
  roll.SaveToStrings(first);
  again.SaveToStrings(second);
  EXPECT_EQ(second, first);
  EXPECT_EQ(again.MaxSec(), 1.25);
  EXPECT_EQ(again.MinTrack(), 1);
  EXPECT_EQ(again.MaxTrack(), 2);
}

// A missing file is an ordinary result, not an error: the call returns false and touches neither
// notes nor settings. A file that does exist replaces both.
TEST(MusicPianoRollFile, MissingFileChangesNothing) {
  QTemporaryDir dir;
  TMusicPianoRoll roll;
  Fill(roll, {{0, 1, 60}});
  roll.Config().SetTimeScale(300);
  roll.SetFilename(dir.filePath("none.ini"));
  EXPECT_FALSE(roll.LoadFromFile());
  EXPECT_EQ(roll.Notes().Count(), 1);
  EXPECT_EQ(roll.Config().TimeScale(), 300);
}

TEST(MusicPianoRollFile, OlderAnsiFilesReadAndUnreadableFilesRaise) {
  QTemporaryDir dir;
  TMusicPianoRoll roll;
  roll.SetFilename(dir.filePath("PianoRoll.Ini"));
  // "ら" in code page 932.
  WriteFileBytes(roll.Filename(), "[Note]\r\n{0}\r\nKey=60\r\nLyric=\x82\xe7\r\n");
  // The bytes have no byte-order mark and are not valid UTF-8, so they must be taken as code page
  // 932. The entry gives two keys only; it still counts as a note.
  ASSERT_TRUE(roll.LoadFromFile());
  ASSERT_EQ(roll.Notes().Count(), 1);
  EXPECT_EQ(roll.Notes().GetNotes(0)->Lyric(), QStringLiteral("ら"));

  // A folder where the file should be cannot be read: the document stays.
  ASSERT_TRUE(QDir(dir.path()).mkdir("Folder.Ini"));
  roll.SetFilename(dir.filePath("Folder.Ini"));
  // The error must come before anything is cleared. The one note counted afterwards is the one
  // read from the good file above.
  EXPECT_THROW(roll.LoadFromFile(), EFileError);
  EXPECT_EQ(roll.Notes().Count(), 1);
}

// A document with what a file can make hard: values that need escapes,
// characters beyond the basic plane, reals in every layout the writer has,
// the integer extremes, and settings away from their defaults.
void FillAwkward(TMusicPianoRoll& Roll) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    double Start, End;
    int Key;
    const char16_t* Lyric;
    int Velocity, Track;
    const char16_t* Vowels;
    double Tempo;
    int Index;
  } entries[] = {
      {0, 0.25, 60, u"ら", 100, 1, u"a", 0, 0},
      {1.0 / 3, -1, INT_MIN, u"a&b,c=d", 0, INT_MAX, u"\t\r\n", 500000.5, -7},
      {1e-7, 1e20, 127, u"C:\\\\path\\x", -1, 0, u"\\", -0.0, 3},
      {123456789012345.6, 0.1, -5, u"🎵 ", 64, 15, u"", nan, 1},
      {-inf, inf, 0, u"&&a&", 1, 2, u"=", 1.5e-7, 2},
  };
  // Each entry is used twice: as a note with all its values, and as a beat that starts at the
  // note's end. That sends 1e20, infinity and the odd tempos through the beat list too.
  for (const auto& e : entries) {
    TMusicPianoRollNoteItem* note = Roll.Notes().AddNew();
    note->SetStartSec(e.Start);
    note->SetEndSec(e.End);
    note->SetKey(e.Key);
    // The text is UTF-16 up to its terminating zero, so the emoji is a surrogate pair here and has
    // to become a single four-byte sequence in the file.
    note->SetLyric(QString::fromUtf16(e.Lyric));
    note->SetVelocity(e.Velocity);
    note->SetTrackIndex(e.Track);
    note->SetLyricAIUEO(QString::fromUtf16(e.Vowels));
    note->SetTempo(e.Tempo);
    note->SetIndex(e.Index);
    TMusicPianoRollNoteItem* beat = Roll.Beats().AddNew();
    beat->SetStartSec(e.End);
    beat->SetTempo(e.Tempo);
    beat->SetIndex(e.Index);
  }
  Roll.Config().SetTimeScale(321);
  Roll.Config().SetColorVariation(TColorVariation::cvKeyRainbow);
  // Comes after all entries are added, since the ranges are worked out from them and
  // ExpectSameDocument compares those ranges as well.
  Roll.BuildData();
}

// Compares the bits because == takes 0.0 and -0.0 as equal, and a lost minus sign would pass
// unseen. NaN needs its own rule: it is unequal even to itself, and text such as "nan" does not
// carry its exact bits, so any two NaNs count as the same.
bool SameReal(double A, double B) {
  return std::memcmp(&A, &B, sizeof A) == 0 || (std::isnan(A) && std::isnan(B));
}

// Every value of both documents, the reals to the bit.
void ExpectSameDocument(const TMusicPianoRoll& A, const TMusicPianoRoll& B, const std::string& Case) {
  // The lines cover the settings and the whole numbers. The reals are compared again below because
  // equal text alone does not prove that both readers turned it into equal bits.
  QStringList a, b;
  A.SaveToStrings(a);
  B.SaveToStrings(b);
  EXPECT_EQ(a, b) << Case;
  // A failed ASSERT leaves only this lambda, not the calling function. It keeps the loop from
  // reading past the end of the shorter list, while the other list and the ranges are still
  // compared.
  const auto sameList = [&](const TMusicPianoRollNoteList& X, const TMusicPianoRollNoteList& Y) {
    ASSERT_EQ(X.Count(), Y.Count()) << Case;
    for (int i = 0; i < X.Count(); ++i) {
      const TMusicPianoRollNoteItem& x = *X.GetNotes(i);
      const TMusicPianoRollNoteItem& y = *Y.GetNotes(i);
      EXPECT_TRUE(SameReal(x.StartSec(), y.StartSec()) && SameReal(x.EndSec(), y.EndSec()) &&
                  SameReal(x.Tempo(), y.Tempo()))
          << Case << " entry " << i;
      EXPECT_EQ(x.Lyric(), y.Lyric()) << Case << " entry " << i;
      EXPECT_EQ(x.LyricAIUEO(), y.LyricAIUEO()) << Case << " entry " << i;
    }
  };
  sameList(A.Notes(), B.Notes());
  sameList(A.Beats(), B.Beats());
  // The ranges do not appear in the lines, so a reader that forgot to rebuild them would pass
  // every check above.
  EXPECT_TRUE(SameReal(A.MaxSec(), B.MaxSec())) << Case;
  EXPECT_EQ(A.MinKey(), B.MinKey()) << Case;
  EXPECT_EQ(A.MaxTrack(), B.MaxTrack()) << Case;
}

// The file is written straight into its bytes: the very bytes its lines give.
TEST(MusicPianoRollFile, BytesWrittenAreThoseOfTheLines) {
  QTemporaryDir dir;
  TMusicPianoRoll roll;
  FillAwkward(roll);
  QStringList lines;
  roll.SaveToStrings(lines);
  // The general route serves as the reference: lines joined, encoded as UTF-8, with the byte-order
  // mark in front. The direct writer must agree on every escape, real and surrogate pair that
  // FillAwkward puts in.
  const QByteArray expected = "\xEF\xBB\xBF" + JoinTextLines(lines).toUtf8();
  EXPECT_EQ(roll.SaveToBytes(), expected);
  roll.SetFilename(dir.filePath("PianoRoll.Ini"));
  roll.SaveToFile();
  EXPECT_EQ(FileBytes(roll.Filename()), expected);

  // A document without notes or beats takes the writer past its entry loops. The list is emptied
  // in the same call so that the lines of the first document are not in it.
  TMusicPianoRoll empty;
  empty.LoadFromStrings({});
  empty.SaveToStrings(lines = {});
  EXPECT_EQ(empty.SaveToBytes(), "\xEF\xBB\xBF" + JoinTextLines(lines).toUtf8());
}

// A file as this program writes it is read straight from its bytes; any
// other file (hand edits, other encodings) through its lines. Either way the
// document is the one the lines give.
TEST(MusicPianoRollFile, FileReadFromItsBytesIsTheDocumentItsLinesGive) {
  QTemporaryDir dir;
  TMusicPianoRoll source;
  FillAwkward(source);
  const QByteArray written = source.SaveToBytes();
  {
    TMusicPianoRoll plain;
    // Asserted on its own because LoadFromFile gives the same document either way. If the direct
    // reader turned down the program's own files, the comparisons below would still pass and only
    // the speed would be lost.
    ASSERT_TRUE(plain.LoadFromPlainBytes(written)) << "the file as written is read straight";
    TMusicPianoRoll general;
    general.LoadFromStrings(SplitTextLines(DecodeStoredText(written, "PianoRoll.Ini")));
    ExpectSameDocument(plain, general, "as written");
    EXPECT_EQ(plain.Notes().GetNotes(0)->Lyric(), QStringLiteral("ら"));
    // The escapes must be undone: the ampersand, comma and equals sign come back as plain
    // characters, though they have a meaning in the file's syntax.
    EXPECT_EQ(plain.Notes().GetNotes(1)->Lyric(), QStringLiteral("a&b,c=d"));
    EXPECT_EQ(plain.Beats().GetNotes(1)->Tempo(), 500000.5);
  }
  // Works on a fresh copy each time and changes only the first match, which lies in the note
  // section because it is written before the beats. So "Key=60" is note 0, "Key=127" note 2 and
  // "Velocity=64" note 3.
  const auto replaced = [&](const char* From, const QByteArray& To) {
    QByteArray bytes = written;
    const qsizetype at = bytes.indexOf(From);
    EXPECT_GE(at, 0) << From;
    return bytes.replace(at, qsizetype(std::strlen(From)), To);
  };
  // Most cases differ from the written file in one small way, close enough to tempt the direct
  // reader into accepting what it would read differently. In the gap case the five notes are
  // numbered 0, 1, 4, 3, 4, so one number is both out of order and used twice.
  const struct {
    const char* Case;
    QByteArray Bytes;
  } cases[] = {
      {"no byte-order mark", written.mid(3)},
      {"LF alone", QByteArray(written).replace("\r\n", "\n")},
      {"last line without CR LF", written.chopped(2)},
      {"key in lower case", replaced("Key=127", "key=99")},
      {"keys reordered", replaced("Key=127\r\nLyric=", "Lyric=x\r\nKey=127\r\nLyric=")},
      {"key missing", replaced("Velocity=64\r\n", "")},
      {"unknown key", replaced("Velocity=64\r\n", "Velocity=64\r\nLoud=1\r\n")},
      {"blank line", replaced("{1}\r\n", "{1}\r\n\r\n")},
      {"leading blanks", replaced("Key=60\r\n", "  Key=61\r\n")},
      {"number with a blank", replaced("Key=60\r\n", "Key=62 \r\n")},
      {"number with zeros", replaced("Key=60\r\n", "Key=007\r\n")},
      {"number that is none", replaced("Key=60\r\n", "Key=abc\r\n")},
      {"number too large", replaced("Key=60\r\n", "Key=99999999999\r\n")},
      {"real with a sign and exponent", replaced("StartSec=0\r\n", "StartSec=+1e3\r\n")},
      {"real that is none", replaced("StartSec=0\r\n", "StartSec=x\r\n")},
      {"real as a word", replaced("StartSec=0\r\n", "StartSec=nan\r\n")},
      {"gap in the numbers", replaced("{2}\r\n", "{4}\r\n")},
      {"number with a zero", replaced("{1}\r\n", "{01}\r\n")},
      {"section name in lower case", replaced("[Beat]", "[beat]")},
      {"sections reordered", replaced("[Base]\r\nStyleInt=0\r\n", "") + "[Base]\r\nStyleInt=0\r\n"},
      {"section twice", written + "[Note]\r\n{0}\r\nKey=1\r\n"},
      {"lines before the first section",
       "\xEF\xBB\xBF"
       "x=1\r\n" +
           written.mid(3)},
      {"unknown escape", replaced("Lyric=ら", "Lyric=&x\\\\")},
      {"code page 932", replaced("Lyric=ら", "Lyric=\x82\xe7").mid(3)},
      {"damaged UTF-8", replaced("Lyric=ら", "Lyric=\x82\xe7")},
      {"settings with a blank line", written + "\r\n"},
      {"no settings", written.left(written.indexOf("[Config]"))},
  };
  for (const auto& c : cases) {
    const QString file = dir.filePath("PianoRoll.Ini");
    WriteFileBytes(file, c.Bytes);
    // A new document for each case, so values from the case before cannot hide something the
    // reader left out.
    TMusicPianoRoll read;
    read.SetFilename(file);
    // True is expected even for bytes that cannot be decoded: the file was there, and the refusal
    // is reported through UnreadReason instead.
    ASSERT_TRUE(read.LoadFromFile()) << c.Case;
    // A file that cannot be decoded gives the default document, refused.
    TMusicPianoRoll general;
    // The decoder itself decides which result is right. If it returns, the document must hold the
    // lines with no reason set; if it throws, it must be the default document with a reason. No
    // case has to state which of the two it expects.
    try {
      general.LoadFromStrings(SplitTextLines(DecodeStoredText(c.Bytes, file)));
      EXPECT_TRUE(read.UnreadReason().isEmpty()) << c.Case;
    } catch (const EEncodingError&) {
      general.LoadFromStrings({});
      EXPECT_FALSE(read.UnreadReason().isEmpty()) << c.Case;
    }
    ExpectSameDocument(read, general, c.Case);
  }
}

TEST(MusicPianoRollFile, EveryNoteIsReadBackBeyondTenThousand) {
  QTemporaryDir dir;
  TMusicPianoRoll roll;
  for (int i = 0; i < 10050; ++i) {
    TMusicPianoRollNoteItem* note = roll.Notes().AddNew();
    note->SetStartSec(i * 0.1);
    note->SetEndSec(i * 0.1 + 0.05);
    // The keys run through 40 to 79, so neighbouring notes differ and an entry read into the wrong
    // place shows. The last one, 10049, has 10049 % 40 = 9 and so key 49.
    note->SetKey(40 + i % 40);
  }
  roll.BuildData();
  roll.SetFilename(dir.filePath("PianoRoll.Ini"));
  roll.SaveToFile();
  TMusicPianoRoll again;
  again.SetFilename(roll.Filename());
  ASSERT_TRUE(again.LoadFromFile());
  ASSERT_EQ(again.Notes().Count(), 10050);
  EXPECT_EQ(again.Notes().GetNotes(10049)->Key(), 40 + 10049 % 40);
  // The last note ends at 1004.9 + 0.05 = 1004.95 s. The comparison allows a few units in the last
  // place.
  EXPECT_DOUBLE_EQ(again.MaxSec(), 10049 * 0.1 + 0.05);
}

TEST(MusicPianoRollFile, ReadingTakesTheFileWholeOverTheDefaults) {
  TMusicPianoRoll roll;
  // Settings stand before the notes here, unlike in a written file, so the order of sections must
  // not matter.
  roll.LoadFromStrings({"[Base]", "StyleInt=1", "[Config]", "TimeScale=300", "Style=prsHorizontal",
                        "ColorVariation=cvKeyRainbow", "[Note]", "{0}", "StartSec=1", "EndSec=2", "Key=64",
                        "{2}", "Key=70"});
  EXPECT_EQ(roll.Base().StyleInt(), 0) << "a style the document does not know is ignored";
  EXPECT_EQ(roll.Config().TimeScale(), 300);
  EXPECT_EQ(roll.Config().Style(), TMusicPianoRollStyle::prsHorizontal);
  EXPECT_EQ(roll.Config().ColorVariation(), TColorVariation::cvKeyRainbow);
  ASSERT_EQ(roll.Notes().Count(), 2) << "a gap in the numbers ends nothing";
  EXPECT_EQ(roll.MinKey(), 64);

  // The same document read from a file without settings or notes: what the
  // file lacks goes back to its default, nothing stays from before.
  roll.LoadFromStrings({"[Beat]", "{0}", "StartSec=0.5"});
  // 300 and prsHorizontal came from the first read. Seeing the defaults again shows that reading
  // starts from a reset document rather than laying the file over the current one.
  EXPECT_EQ(roll.Config().TimeScale(), 200);
  EXPECT_EQ(roll.Config().Style(), TMusicPianoRollStyle::prsVertical);
  EXPECT_EQ(roll.Notes().Count(), 0);
  EXPECT_EQ(roll.Beats().Count(), 1);
  EXPECT_EQ(roll.MinKey(), 0);
}

TEST(MusicPianoRollSong, NotesAndBeatsAreCopiedAndTheSettingsKept) {
  TSongData song;
  FillSong(song);
  TMusicPianoRoll roll;
  roll.Config().SetTimeScale(321);
  // Three notes, one more than the song has, so an old note that was not removed shows in the
  // count.
  Fill(roll, {{9, 10, 1}, {9, 10, 2}, {9, 10, 3}});
  roll.LoadFromSong(song);

  ASSERT_EQ(roll.Notes().Count(), song.Notes().Count());
  for (int i = 0; i < song.Notes().Count(); ++i) {
    const TSongNoteItem* from = song.Notes().GetNotes(i);
    const TMusicPianoRollNoteItem* to = roll.Notes().GetNotes(i);
    EXPECT_EQ(to->StartSec(), from->StartSec());
    EXPECT_EQ(to->EndSec(), from->EndSec());
    EXPECT_EQ(to->Key(), from->Key());
    EXPECT_EQ(to->Lyric(), from->Lyric());
    EXPECT_EQ(to->Velocity(), from->Velocity());
    EXPECT_EQ(to->TrackIndex(), from->TrackIndex());
    EXPECT_EQ(to->LyricAIUEO(), from->LyricAIUEO());
  }
  ASSERT_EQ(roll.Beats().Count(), song.Beats().Count());
  // Two beats at least, so that the loop compares a beat after the first, whose time is not 0.
  ASSERT_GE(roll.Beats().Count(), 2);
  for (int i = 0; i < song.Beats().Count(); ++i) {
    EXPECT_EQ(roll.Beats().GetNotes(i)->StartSec(), song.Beats().GetTempos(i)->Sec());
    EXPECT_EQ(roll.Beats().GetNotes(i)->Index(), song.Beats().GetTempos(i)->Index());
    EXPECT_EQ(roll.Beats().GetNotes(i)->Tempo(), song.Beats().GetTempos(i)->Tempo());
  }
  EXPECT_EQ(roll.Config().TimeScale(), 321) << "a refreshed song keeps the settings";
  // The open note (no note-off, EndSec -1) does not lengthen the song.
  EXPECT_EQ(roll.MaxSec(), 1.25);
  // The open note counts for the key range though not for the length: 67 is its key.
  EXPECT_EQ(roll.MinKey(), 60);
  EXPECT_EQ(roll.MaxKey(), 67);

  TMusicPianoRollNoteList list;
  // A null song list is allowed and gives an empty list.
  list.LoadFromSongNotes(nullptr);
  list.LoadFromSongBeats(nullptr);
  EXPECT_EQ(list.Count(), 0);
}

TEST(MusicPianoRollData, EmptySongGivesZeroRanges) {
  TMusicPianoRoll roll;
  // Fills in key 70 and track 5 first, so ranges left over from the old notes would show as
  // something other than 0.
  Fill(roll, {{3, 4, 70, 5}});
  TSongData empty;
  roll.LoadFromSong(empty);
  EXPECT_EQ(roll.MaxSec(), 0);
  EXPECT_EQ(roll.MinKey(), 0);
  EXPECT_EQ(roll.MaxKey(), 0);
  EXPECT_EQ(roll.MinTrack(), 0);
  EXPECT_EQ(roll.MaxTrack(), 0);

  // Notes before time 0 leave MaxSec at 0; the ranges need not include 0.
  Fill(roll, {{-3, -2, 70, 5}, {-1, -0.5, 72, 7}});
  // The search for the longest time starts from 0, whereas the key and track ranges start from the
  // first note. Starting those from 0 as well would turn the lowest key 70 into 0.
  EXPECT_EQ(roll.MaxSec(), 0);
  EXPECT_EQ(roll.MinKey(), 70);
  EXPECT_EQ(roll.MaxTrack(), 7);
}

TEST(MusicPianoRollColor, PaletteAndRainbow) {
  const int palette[12] = {16711680, 65280, 16776960, 255, 16711935, 65535,
                           8388608,  32768, 8421376,  128, 8388736,  32896};
  // The index wraps both ways. C++ gives -1 % 12 = -1, so a negative index needs a correction to
  // reach entry 11 instead of a place before the table.
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(PianoRollPaletteColor(i), palette[i]) << i;
    EXPECT_EQ(PianoRollPaletteColor(i + 12), palette[i]) << i;
    EXPECT_EQ(PianoRollPaletteColor(i - 12), palette[i]) << i;
  }
  // The rainbow rounds halves to even: at 0, red and blue are
  // (cos 300 degrees + 1) * 127 = 190.5 exactly and become 190, not 191.
  const struct {
    // The angle falls evenly from 300 degrees at P = 0 to 0 at P = 1. For P = 1/3 it is 200
    // degrees, and red is (cos 200 + 1) * 127 = 7.66, rounded to 8. The green and blue values fit
    // the same curve shifted by 120 and 240 degrees.
    double P;
    int Red, Green, Blue;
  } rainbow[] = {
      {0, 190, 0, 190},     // x = 300 degrees
      {0.5, 17, 237, 127},  // x = 150 degrees
      {1, 254, 64, 63},     // x = 0: 63.50000000000003 and 63.49999999999994
      {1.0 / 3, 8, 149, 224},
  };
  for (const auto& c : rainbow)
    EXPECT_EQ(PianoRollRainbowColor(c.P), c.Red + c.Green * 256 + c.Blue * 65536) << c.P;
}

TEST(MusicPianoRollColor, SchemesColourNotesMarksAndKeys) {
  TMusicPianoRoll roll;
  TMusicPianoRollConfig& config = roll.Config();
  // Builds the colours before each lookup, because the callers change the scheme or the notes in
  // between and the lists are made from both.
  const auto note = [&](int Track, int Key) {
    roll.BuildColor();
    return roll.GetColor(TMusicPianoRollColorType::ctNote, Track, Key);
  };
  config.SetNoteMultiColor(true);

  // Tracks 3 to 5 take the palette by their place in the range.
  Fill(roll, {{0, 1, 60, 3}, {0, 1, 61, 5}, {0, 1, 62, 4}});
  config.SetColorVariation(TColorVariation::cvTrackDOS);
  EXPECT_EQ(note(3, 0), 16711680);  // blue
  EXPECT_EQ(note(4, 0), 65280);     // lime
  EXPECT_EQ(note(5, 0), 16776960);  // aqua
  EXPECT_EQ(note(6, 0), 255) << "a track outside the range is red";
  config.SetColorVariation(TColorVariation::cvTrackRainbow);
  EXPECT_EQ(note(3, 0), PianoRollRainbowColor(0));
  // The position is (track - lowest) / (highest - lowest), here (4 - 3) / (5 - 3) = 0.5.
  EXPECT_EQ(note(4, 0), PianoRollRainbowColor(0.5));
  EXPECT_EQ(note(5, 0), PianoRollRainbowColor(1));
  config.SetColorVariation(TColorVariation::cvKeyDOS);
  EXPECT_EQ(note(0, 60), 16711680);
  EXPECT_EQ(note(0, 62), 16776960);
  // The two fallbacks differ: an unknown track gives red, an unknown key this value. Callers must
  // be ready for both.
  EXPECT_EQ(note(0, 59), 536870911) << "a key outside the range has no colour";
  config.SetColorVariation(TColorVariation::cvKeyRainbow);
  EXPECT_EQ(note(0, 61), PianoRollRainbowColor(0.5));
  for (TColorVariation other :
       {TColorVariation::cvTrackSoft, TColorVariation::cvKeyTwelveTone, TColorVariation::cvKeyPitchGradient})
    EXPECT_EQ((config.SetColorVariation(other), note(4, 61)), 255) << int(other);

  // One track: the rainbow has no range and every note is red. One key: no colour.
  Fill(roll, {{0, 1, 60, 2}, {1, 2, 60, 2}});
  // With a single track the position would be 0 / 0, so the list stays empty and the lookup falls
  // back to red. The palette scheme needs no division and still works with one track, as the
  // checks further down show.
  config.SetColorVariation(TColorVariation::cvTrackRainbow);
  EXPECT_EQ(note(2, 60), 255);
  EXPECT_EQ(roll.TrackColors().Count(), 0);
  config.SetColorVariation(TColorVariation::cvKeyRainbow);
  EXPECT_EQ(note(2, 60), 536870911);

  // Each element has its own switch and fill colour.
  config.SetColorVariation(TColorVariation::cvTrackDOS);
  // The colours are built once here, and the lookups below follow without another build. So the
  // switches and fill colours must be read at the time of the lookup, not stored when the lists
  // are built.
  roll.BuildColor();
  config.SetNoteMultiColor(false);
  config.SetNoteFillColor(11);
  config.SetStrikeMarkFillColor(22);
  config.SetStrikeKeyFillColor(33);
  EXPECT_EQ(roll.GetColor(TMusicPianoRollColorType::ctNote, 2, 60), 11);
  EXPECT_EQ(roll.GetColor(TMusicPianoRollColorType::ctStrikeMark, 2, 60), 22);
  EXPECT_EQ(roll.GetColor(TMusicPianoRollColorType::ctStrikeKey, 2, 60), 33);
  // Only the strike mark changes to the scheme's colour; the strike key keeps its own fill until
  // its own switch is set.
  config.SetStrikeMarkMultiColor(true);
  EXPECT_EQ(roll.GetColor(TMusicPianoRollColorType::ctStrikeMark, 2, 60), 16711680);
  EXPECT_EQ(roll.GetColor(TMusicPianoRollColorType::ctStrikeKey, 2, 60), 33);
  config.SetStrikeKeyMultiColor(true);
  EXPECT_EQ(roll.GetColor(TMusicPianoRollColorType::ctStrikeKey, 2, 60), 16711680);
}

TEST(MusicPianoRollColor, ExtremeRangesCostNothing) {
  TMusicPianoRoll roll;
  Fill(roll, {{0, 1, INT_MIN, INT_MIN}, {0, 1, INT_MAX, INT_MAX}});
  roll.Config().SetNoteMultiColor(true);
  roll.Config().SetColorVariation(TColorVariation::cvTrackDOS);
  roll.BuildColor();
  // The range holds INT_MAX - INT_MIN + 1 = 2^32 tracks, which does not fit in an int, so the
  // count is 64 bits wide. One stored entry per track would take gigabytes; colours have to be
  // worked out on lookup.
  EXPECT_EQ(roll.TrackColors().Count(), qint64(1) << 32);
  EXPECT_EQ(roll.GetColor(TMusicPianoRollColorType::ctNote, INT_MIN, 0), 16711680);
  // 2^32 - 1 = 3 modulo 12: red.
  EXPECT_EQ(roll.GetColor(TMusicPianoRollColorType::ctNote, INT_MAX, 0), 255);
  roll.Config().SetColorVariation(TColorVariation::cvKeyRainbow);
  roll.BuildColor();
  EXPECT_EQ(roll.GetColor(TMusicPianoRollColorType::ctNote, 0, INT_MIN), PianoRollRainbowColor(0));
  // The distance from the lowest key must be taken in a wider type than int, or it would overflow
  // and the last key would miss position 1.
  EXPECT_EQ(roll.GetColor(TMusicPianoRollColorType::ctNote, 0, INT_MAX), PianoRollRainbowColor(1));
}

TEST(MusicPianoRollColor, ListsFindTheirFirstEntry) {
  TMusicPianoTrackList tracks;
  tracks.AddTrack(4, 100);
  tracks.AddTrack(4, 200);
  ASSERT_TRUE(tracks.GetTracks(4).has_value());
  // With two entries for the same track, the one added first wins.
  EXPECT_EQ(tracks.GetTracks(4)->Color, 100);
  EXPECT_FALSE(tracks.GetTracks(5).has_value());
  EXPECT_EQ(tracks.GetTrackColor(5), 255);
  TMusicPianoKeyList keys;
  keys.AddKey(60, 7);
  EXPECT_EQ(keys.GetKeyColor(60), 7);
  EXPECT_EQ(keys.GetKeyColor(61), 536870911);
  EXPECT_FALSE(keys.GetKeys(61).has_value());
}

TEST(MusicPianoRollTimeIndex, FindsWhatAScanFinds) {
  // Spans of every length, some long ones starting early, a few broken.
  std::vector<TMusicPianoRollTimeIndex::TSpan> spans;
  // A fixed seed makes every run use the same spans and queries, so a failure can be repeated. The
  // arithmetic is unsigned and wraps by rule; the shift drops the low bits, which repeat quickly
  // in such a generator.
  quint32 seed = 12345;
  const auto next = [&seed]() { return (seed = seed * 1103515245u + 12345u) >> 8; };
  for (int i = 0; i < 3000; ++i) {
    const double from = double(next() % 100000) / 100;
    // Every 97th span lasts 300 s, the others less than 3 s and some 0. The long ones reach over
    // hundreds of later starts, which a search that looks only near the query would miss.
    const double length = i % 97 == 0 ? 300 : double(next() % 300) / 100;
    spans.push_back({from, from + length});
  }
  // A NaN start fails every comparison, so span 3000 belongs in no result. It must not upset the
  // order of the others while the index is built. Span 3001, infinite both ways, belongs in every
  // result here.
  spans.push_back({std::numeric_limits<double>::quiet_NaN(), 5});
  spans.push_back({-std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()});
  TMusicPianoRollTimeIndex index;
  index.Build(spans);
  for (int query = 0; query < 300; ++query) {
    const double from = double(next() % 110000) / 100 - 50;
    // Every third query is a single point in time. The starts run from -50 to just under 1050, so
    // some queries lie before or after all the finite spans.
    const double to = from + (query % 3 == 0 ? 0 : double(next() % 1000) / 100);
    std::vector<int> expected;
    for (int i = 0; i < int(spans.size()); ++i)
      if (spans[size_t(i)].From <= to && spans[size_t(i)].To >= from) expected.push_back(i);
    std::vector<int> found;
    // The vectors are compared whole, so the result must be in ascending order of span number and
    // free of duplicates. Both ends count as inside: a span that just touches the query is found.
    index.Find(from, to, found);
    ASSERT_EQ(found, expected) << from << ".." << to;
  }
  std::vector<int> none;
  // A reversed query must be turned down as such. By the scan's rule the infinite span would match
  // 5..4, since it starts before 4 and ends after 5.
  index.Find(5, 4, none);
  index.Find(std::numeric_limits<double>::quiet_NaN(), 4, none);
  EXPECT_TRUE(none.empty());
}

TEST(MusicPianoRollTimeIndex, DocumentFindsNotesByTheirDrawnSpan) {
  TMusicPianoRoll roll;
  // A note without note-off is drawn 0.2 s long; a beat is a point.
  Fill(roll, {{0, 1, 60}, {5, -1, 61}, {2, 100, 62}}, {0, 3, 5.1});
  std::vector<int> notes, beats;
  // Note 1 has an end of -1 but is drawn from 5 to 5.2, so it overlaps 5.15; note 2 lasts from 2
  // to 100. The beat at 5.1 has no length and is already past.
  roll.FindNotes(5.15, 6, notes);
  roll.FindBeats(5.15, 6, beats);
  EXPECT_EQ(notes, (std::vector<int>{1, 2}));
  EXPECT_TRUE(beats.empty());
  // Notes added after BuildData are found too.
  roll.Notes().AddNew()->SetStartSec(5.5);
  roll.Notes().Last()->SetEndSec(5.6);
  notes.clear();
  roll.FindNotes(5.15, 6, notes);
  EXPECT_EQ(notes, (std::vector<int>{1, 2, 3}));
}

TEST(MusicPianoRollConfig, LogicalToBitmapMapping) {
  TMusicPianoRollConfig config;
  // The logical origin is the middle of the view, so a view of 1920 by 1080 runs from -960 to 960
  // and from -540 to 540.
  EXPECT_EQ(config.ViewLeft(), -960);
  EXPECT_EQ(config.ViewBottom(), 540);
  const struct {
    double Scale;
    int BaseWidth;
    int X, PixelX;
  } cases[] = {
      {1, 1920, 0, 960},       {1, 1920, -960, 0}, {0.5, 1920, 0, 960}, {0.5, 1920, -960, 480},
      {0.5, 1920, 960, 1440},  {2, 1920, 10, 980}, {1, 1921, 0, 960},  // 1921 div 2 = 960
      {0.25, 1922, 1, 961},                                            // 961 * 0.25 + 720.75 = 961 exactly
      {1.0 / 3, 1920, 1, 960},                                         // 960.333...
      {0.5, 1920, 1, 960},                                             // 960.5 goes to the even 960
      {0.5, 1920, 3, 962},                                             // 961.5 goes to 962
  };
  // The pixel is BaseWidth div 2 + X * Scale, so scaling keeps the middle in place: 960 + 10 * 2 =
  // 980, and 960 - 960 * 0.5 = 480. The result is rounded once, at the end, with halves going to
  // the even number.
  for (const auto& c : cases) {
    config.SetScale(c.Scale);
    config.SetBaseWidth(c.BaseWidth);
    EXPECT_EQ(config.LogicalToPixelX(c.X), c.PixelX) << c.Scale << " " << c.BaseWidth << " " << c.X;
  }
  config.SetScale(0.5);
  config.SetBaseWidth(1920);
  EXPECT_EQ(config.LogicalToPixelY(-540), 270);
  // The first form takes a corner and a size, and the far corner (960, 540) is mapped as a point.
  // QRect built from two points includes both, so its own width is one more than the difference.
  EXPECT_EQ(config.LogicalPixcelToRect(-960, -540, 1920, 1080), QRect(QPoint(480, 270), QPoint(1440, 810)));
  // The corners are mapped in the order given and not sorted: the left side is 960 and the right
  // side 480.
  EXPECT_EQ(config.LogicalRectToPixelRect({0, 0}, {-960, 540}), QRect(QPoint(960, 540), QPoint(480, 810)));
  EXPECT_EQ(config.LogicalPolygonToPixelPolygon({{0, 0}, {2, -2}}),
            QPolygon(QList<QPoint>{{960, 540}, {961, 539}}));
  EXPECT_EQ(config.TimeToLogicalY(1.5), 300);
  config.SetTimeScale(1);
  EXPECT_EQ(config.TimeToLogicalY(2.5), 2) << "halves to even";
  EXPECT_EQ(config.TimeToLogicalY(3.5), 4);

  // Huge or broken values are clamped, never wrapped.
  config.SetScale(1e300);
  EXPECT_EQ(config.LogicalToPixelX(1), 1 << 22);
  EXPECT_EQ(config.LogicalToPixelX(-1), -(1 << 22));
  config.SetScale(std::numeric_limits<double>::quiet_NaN());
  // A NaN scale gives 0, not the middle 960. Converting NaN to an int is undefined in C++, so it
  // has to be caught before the conversion.
  EXPECT_EQ(config.LogicalToPixelX(5), 0);
  config.SetTimeScale(1e300);
  // Logical values have a wider limit than pixels, 2^30 against 2^22. The product here overflows
  // to infinity and must still end at the limit with the right sign.
  EXPECT_EQ(config.TimeToLogicalY(1e300), 1 << 30);
  EXPECT_EQ(config.TimeToLogicalY(-1e300), -(1 << 30));
}

}  // namespace
