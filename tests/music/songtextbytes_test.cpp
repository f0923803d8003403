// The song text file's byte writer and reader against the section writer and
// reader of the song: the same bytes out, the same song in, and every other
// form of the file left to the section reader.
#include "music/songtextbytes.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <functional>
#include <limits>

#include "music/songdata.h"
#include "persistence/exception.h"
#include "persistence/filebytes.h"
#include "persistence/storeditemlimit.h"
#include "persistence/textencoding.h"
#include "persistence/textfile.h"

namespace {

// A song with what the writers must agree on: lyrics with every escape,
// characters beyond the basic plane, empty strings, reals of every layout
// and of no value, ticks past the stored range, and derived beats.
void MakeOddSong(TSongData& Song) {
  Song.Info().SetDivision(480);
  Song.Info().SetTimeSigNumerator(7);
  Song.Info().SetTimeSigDenominator(-8);
  Song.Tempos().AddTempo(0, 476191.5, 480);
  Song.Tempos().AddTempo(1007, 1.0 / 3.0, 480);
  // The cast comes before the addition because the largest int plus 5 would overflow as an int.
  Song.Tempos().AddTempo(qint64(std::numeric_limits<int>::max()) + 5, 333333, 480);
  const struct {
    double Start, End;
    int Key;
    // A null string means that no lyric is added at all, which is why the loop asks isNull and not
    // isEmpty.
    QString Lyric;
  } notes[] = {
      {0, 0.5, 60, QStringLiteral("あ")},
      {0.5, 1.0 / 3.0 + 0.5, -3, QString()},
      {1e20, 1.0 / 7.0, 127, QStringLiteral("a&b,c=d\te\nf\rg")},
      {1.5e-7, 2, 64, QStringLiteral("C:\\\\path\\x")},
      {-0.0, std::numeric_limits<double>::quiet_NaN(), 65, QStringLiteral("😀きゃ")},
      {-std::numeric_limits<double>::infinity(), 3, 66, QStringLiteral("\\single")},
      {0.0000123456789012345, 4, 67, QString(QChar(0xD800)) + "x"},
  };
  int track = 0;
  for (const auto& n : notes) {
    // The seven notes go round tracks 0, 1 and 2, with velocities from 100 to 106, so that each
    // track gets notes and the notes can be told apart.
    Song.Notes().AddNoteOn(track % 3, n.Key, 100 + track, n.Start);
    if (!n.Lyric.isNull()) Song.Notes().AddLyric(track % 3, n.Start, n.Lyric);
    Song.Notes().AddNoteOff(track % 3, n.Key, n.End);
    ++track;
  }
  Song.Notes().GetNotes(1)->SetLyricAIUEO(QStringLiteral("o=&"));
  Song.Tracks().AddTrackName(0, QStringLiteral("Vo=cal, 1"));
  Song.Tracks().AddTrackName(1, QString());
  Song.Tracks().AddTrackName(2, QStringLiteral("コーラス"));
  // Rebuild has to come last, so that what it derives, the beats among it, rests on all the notes,
  // tempos and names set above.
  Song.Rebuild();
}

// This is the reference for the byte writer: the lines of the section writer, joined as a text
// file and put in UTF-8 behind a byte-order mark.
QByteArray GeneralBytes(const TSongData& Song) {
  QStringList lines;
  Song.SaveToStrings(lines);
  return QByteArrayLiteral("\xEF\xBB\xBF") + JoinTextLines(lines).toUtf8();
}

// The song as the section reader reads these bytes, in its stored lines.
QStringList GeneralRead(const QByteArray& Bytes) {
  TSongData song;
  song.Info().SetDivision(11);  // kept when the file has no info
  // The text is decoded, split and loaded by sections, then saved again. Comparing saved lines and
  // not the input means that a damaged value counts as whatever the reader turned it into.
  song.LoadFromStrings(SplitTextLines(DecodeTextDetectEncoding(Bytes)));
  QStringList lines;
  song.SaveToStrings(lines);
  return lines;
}

TEST(SongTextBytes, TheWriterGivesTheSectionWritersBytes) {
  TSongData song;
  MakeOddSong(song);
  // Without beats the comparison below would pass without having covered their section.
  ASSERT_GT(song.Beats().Count(), 0);
  const QByteArray bytes = song.TextSnapshot().Bytes();
  EXPECT_EQ(bytes, GeneralBytes(song));
  // The lyric shows each escape once: & becomes &&, the comma &c, the equals sign &e, the tab &t,
  // the line feed &a and the carriage return &n.
  EXPECT_TRUE(bytes.contains("Lyric=a&&b&cc&ed&te&af&ng\r\n"));

  TSongData empty;
  EXPECT_EQ(empty.TextSnapshot().Bytes(), GeneralBytes(empty));
}

// The song read from its file, and whether the byte reader took it.
struct TRead {
  QStringList Lines;
  bool Fast = false;
};
TRead FastRead(const QByteArray& Bytes) {
  TSongData song;
  // The division is the same 11 as in GeneralRead, so a file that sets none gives equal lines by
  // either way.
  song.Info().SetDivision(11);
  TRead read;
  TSongTextSnapshot shot;
  read.Fast = ReadSongTextBytes(Bytes, shot);
  // A refusal is no error. It leaves Lines empty, and the caller must look at Fast before using
  // them.
  if (!read.Fast) return read;
  song.TakeTextSnapshot(std::move(shot));
  song.SaveToStrings(read.Lines);
  return read;
}

TEST(SongTextBytes, TheReaderReadsWhatTheSectionReaderReadsOrLeavesItToIt) {
  TSongData song;
  MakeOddSong(song);
  const QByteArray written = song.TextSnapshot().Bytes();
  // Makes a changed copy of the written file, with every occurrence of From replaced. The check
  // that From occurs keeps a case from silently testing the unchanged bytes after a change in the
  // file's layout.
  const auto replaced = [&](const char* From, const QByteArray& To) {
    EXPECT_TRUE(written.contains(From)) << From;
    return QByteArray(written).replace(From, To);
  };
  // The cases fall into two kinds. Where just a value is odd and the layout is the writer's own,
  // the byte reader takes the file and must agree with the section reader, as for a key of $3C,
  // which is 60 in hex. Where line ends, key order, numbering, sections or encoding differ, it
  // must decline, even if the section reader could make sense of the file.
  const struct {
    const char* Name;
    QByteArray Bytes;
    bool Fast;  // the byte reader reads it itself
  } cases[] = {
      {"as written", written, true},
      {"a key that is no number", replaced("Key=60\r\n", "Key=six\r\n"), true},
      {"a key past the int range", replaced("Key=60\r\n", "Key=99999999999\r\n"), true},
      {"a key in hex with blanks", replaced("Key=60\r\n", "Key= $3C \r\n"), true},
      {"a time that is no number", replaced("EndSec=0.5\r\n", "EndSec=half\r\n"), true},
      {"a lyric escaped by hand", replaced("Lyric=あ\r\n", "Lyric=&&&x&\r\n"), true},
      {"a beat edited by hand", replaced("[Beat]\r\n{0}\r\n", "[Beat]\r\n{7}\r\nwhatever\r\n"), true},
      {"no byte-order mark", written.mid(3), false},
      {"line feeds alone", QByteArray(written).replace("\r\n", "\n"), false},
      {"a lone carriage return in a lyric", replaced("Lyric=あ\r\n", "Lyric=あ\rい\r\n"), false},
      {"a gap in the numbers", replaced("{1}\r\nStartSec", "{5}\r\nStartSec"), false},
      {"keys in another order", replaced("StartSec=0\r\nEndSec=0.5\r\n", "EndSec=0.5\r\nStartSec=0\r\n"),
       false},
      {"a key in other letters", replaced("Key=60\r\n", "key=61\r\n"), false},
      {"an unknown key", replaced("Key=60\r\n", "Key=60\r\nColour=3\r\n"), false},
      {"a key twice", replaced("Key=60\r\n", "Key=60\r\nKey=62\r\n"), false},
      {"a blank line", replaced("[Track]\r\n", "\r\n[Track]\r\n"), false},
      {"a blank before a section", replaced("[Track]\r\n", " [Track]\r\n"), false},
      {"an escape in a number", replaced("Key=60\r\n", "Key=6&c0\r\n"), false},
      {"a lyric of bad UTF-8", replaced("Lyric=あ\r\n", "Lyric=\xE3\x81\r\n"), false},
      {"a byte-order mark in a lyric", replaced("Lyric=あ\r\n", "Lyric=\xEF\xBB\xBFあ\r\n"), false},
      {"a section again among the beats", written + "[Note]\r\n{0}\r\nKey=1\r\n", false},
      {"no track section", replaced("[Track]\r\n", "[Tracks]\r\n"), false},
      {"a last line without its end", written + "Index=1", false},
      {"text before the info", "\xEF\xBB\xBF;\r\n" + written.mid(3), false},
      {"UTF-16",
       QByteArray("\xFF\xFE") +
           QByteArray(reinterpret_cast<const char*>(DecodeTextDetectEncoding(written).utf16()),
                      DecodeTextDetectEncoding(written).size() * 2),
       false},
  };
  for (const auto& c : cases) {
    const TRead fast = FastRead(c.Bytes);
    EXPECT_EQ(fast.Fast, c.Fast) << c.Name;
    if (fast.Fast) EXPECT_EQ(fast.Lines, GeneralRead(c.Bytes)) << c.Name;
    // Through the file, whichever reader takes it, the song is the same.
    QTemporaryDir dir;
    const QString file = dir.filePath("song.ini");
    WriteFileBytes(file, c.Bytes);
    TSongData loaded;
    // LoadFromFile chooses the reader itself, so this comparison covers the refused cases too, and
    // it needs the same starting division as GeneralRead.
    loaded.Info().SetDivision(11);
    loaded.LoadFromFile(file);
    QStringList lines;
    loaded.SaveToStrings(lines);
    EXPECT_EQ(lines, GeneralRead(c.Bytes)) << c.Name;
  }
  // The song as it was written comes back, its lyrics beyond the basic
  // plane included.
  QStringList original;
  song.SaveToStrings(original);
  const QStringList read = FastRead(written).Lines;
  // The loop below indexes both lists by the same number, so a difference in length must stop the
  // test here.
  ASSERT_EQ(read.size(), original.size());
  EXPECT_TRUE(read.contains(QStringLiteral("Lyric=😀きゃ")));
  // The line with the lone surrogate D800 is left out because UTF-8 cannot hold it, so it does not
  // come back as it was. The emoji is a proper pair of other surrogates, so its line is compared.
  for (qsizetype i = 0; i < read.size(); ++i)
    if (!original[i].contains(QChar(0xD800))) EXPECT_EQ(read[i], original[i]) << i;
}

TEST(SongTextBytes, ASongTextFileOverItsBudgetIsRefusedAsTheSectionReaderRefusesIt) {
  TSongData song;
  MakeOddSong(song);
  QTemporaryDir dir;
  const QString file = dir.filePath("song.ini");
  WriteFileBytes(file, song.TextSnapshot().Bytes());
  const qsizetype headers = CountHeaderLines(DecodeTextDetectEncoding(song.TextSnapshot().Bytes()));
  // The two limits stand on either side of the edge: one header line fewer than the file has must
  // be refused, and exactly as many must pass.
  for (const qsizetype limit : {headers - 1, headers}) {
    const bool refused = limit < headers;
    TSongData fast, general;
    {
      const TStoredItemBudget budget(file, limit);
      if (refused)
        EXPECT_THROW(fast.LoadFromFile(file), EStoredFileLimitError) << limit;
      else
        EXPECT_NO_THROW(fast.LoadFromFile(file)) << limit;
    }
    {
      // Each reader runs under a budget object of its own, which ends with its block, so the two
      // loads do not share one.
      const TStoredItemBudget budget(file, limit);
      const QString text = DecodeTextDetectEncoding(song.TextSnapshot().Bytes());
      const auto read = [&] {
        // The section reader's way needs this check before the lines are loaded, while
        // LoadFromFile above is called on its own.
        CheckStoredText(text);
        general.LoadFromStrings(SplitTextLines(text));
      };
      if (refused)
        EXPECT_THROW(read(), EStoredFileLimitError) << limit;
      else
        EXPECT_NO_THROW(read()) << limit;
    }
  }
}

TEST(SongData, TakingARebuiltSongGivesWhatTakingAndRebuildingGives) {
  // Two equal songs are needed because taking the contents empties the source, so one song could
  // not serve both ways.
  TSongData a, b;
  MakeOddSong(a);
  MakeOddSong(b);
  TSongData taken, rebuilt;
  // A track already in the target must be gone afterwards; if it stayed, the saved lines would
  // differ from those of the other song.
  taken.Tracks().AddTrackName(9, "old");
  taken.TakeRebuiltContentsFrom(a);
  rebuilt.TakeContentsFrom(b);
  QStringList x, y;
  taken.SaveToStrings(x);
  rebuilt.SaveToStrings(y);
  EXPECT_EQ(x, y);
  EXPECT_EQ(taken.LengthSec(), rebuilt.LengthSec());
  ASSERT_EQ(taken.Tracks().Count(), rebuilt.Tracks().Count());
  for (int i = 0; i < taken.Tracks().Count(); ++i) {
    const TSongTrackItem& t = *taken.Tracks().GetTracks(i);
    const TSongTrackItem& r = *rebuilt.Tracks().GetTracks(i);
    EXPECT_EQ(t.Notes().Count(), r.Notes().Count());
    EXPECT_EQ(t.Lyrics().Count(), r.Lyrics().Count());
    // The lists inside each track have to be right as well, without a rebuild: a note found under
    // a track must carry that track's index.
    for (const TSongNoteItem* note : t.Notes()) EXPECT_EQ(note->TrackIndex(), t.TrackIndex());
  }
  // The source gives up its notes, tracks and beats, so nothing is left in both songs.
  EXPECT_EQ(a.Notes().Count(), 0);
  EXPECT_EQ(a.Tracks().Count(), 0);
  EXPECT_EQ(a.Beats().Count(), 0);
}

}  // namespace
