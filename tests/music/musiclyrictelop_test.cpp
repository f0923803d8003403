#include "music/musiclyrictelop.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "lyrictelopdescribe.h"
#include "persistence/exception.h"
#include "persistence/textfile.h"
#include "support/filesizelimit.h"

namespace {

QByteArray ReadBytes(const QString& Path) {
  QFile f(Path);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << Path.toStdString();
  return f.readAll();
}

void WriteBytes(const QString& Path, const QByteArray& Bytes) {
  QFile f(Path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << Path.toStdString();
  ASSERT_EQ(f.write(Bytes), Bytes.size());
}

// The key lines of one word, in the file's key order.
QStringList WordKeys(const QString& Text, const QString& Start, const QString& End, int Group, int InGroup,
                     bool Rubi) {
  return {"Text=" + Text,
          "StartSec=" + Start,
          "EndSec=" + End,
          "LineIndex=0",
          QStringLiteral("GroupIndex=%1").arg(Group),
          "WordIndex=0",
          QStringLiteral("IndexInGroup=%1").arg(InGroup),
          Rubi ? "IsRubi=True" : "IsRubi=False",
          "X=0",
          "Y=0",
          "Width=0",
          "Height=0",
          "StyleIndex=0"};
}

// Two lines: "空(そら)と" timed by hand and synced, and a line of one blank
// that follows no track and sits on row 1.
void MakeGoldenDocument(TMusicLyricTelop& Doc) {
  Doc.Base().SetLyric(QStringLiteral("空(そら)と\r\n "));
  Doc.UpdateFromLyrics({QStringLiteral("空(そら)と"), QStringLiteral(" ")});
  TMusicLyricTelopItem* first = Doc.Lines().GetLines(0);
  first->Groups().GetGroups(0)->SetStartSec(1.5);
  first->Groups().GetGroups(0)->SetEndSec(2);
  first->Groups().GetGroups(0)->AddSyncNote(1.5, 2);
  first->Groups().GetGroups(1)->SetStartSec(2);
  first->Groups().GetGroups(1)->SetEndSec(2.25);
  TMusicLyricTelopItem* second = Doc.Lines().GetLines(1);
  second->SetTrackIndex(-1);
  second->SetRow(1);
  second->SetAnimeStyle(0);
  Doc.UpdateTime();
  Doc.Styles().AddNew();
  Doc.Rows().AddNew()->SetCaption(QStringLiteral("標準"));
}

QStringList GoldenLines() {
  QStringList g = {"[Base]", "Lyric=空(そら)と&n&a ", "Width=1920", "Height=1080",
                   // The first line.
                   "[0]", "{Base}", "Lyric=空(そら)と", "TrackIndex=0", "Row=0", "RowIndex=0", "AnimeStyle=1",
                   "{Group}", "(Base_0)", "StartSec=1.5", "EndSec=2", "LyricGroupIndex=0", "StartSyncIndex=0",
                   "EndSyncIndex=0", "SyncScale=1", "Synced=True", "(Lyric_0)", "<0>", "Text=空",
                   "StartSec=1.5", "EndSec=2", "LineIndex=0", "GroupIndex=0", "WordIndex=0", "IndexInGroup=0",
                   "IsRubi=False", "X=0", "Y=0", "Width=0", "Height=0", "StyleIndex=0", "(Rubi_0)", "<0>"};
  g += WordKeys("そ", "1.5", "1.75", 0, 0, true);
  g += "<1>";
  g += WordKeys("ら", "1.75", "2", 0, 1, true);
  g += {"(Sync_0)", "<0>"};
  g += WordKeys("", "1.5", "2", 0, 0, false);
  g += {"(Base_1)",       "StartSec=2",  "EndSec=2.25",  "LyricGroupIndex=1", "StartSyncIndex=1",
        "EndSyncIndex=1", "SyncScale=1", "Synced=False", "(Lyric_1)",         "<0>"};
  g += WordKeys("と", "2", "2.25", 1, 0, false);
  g += {"(Rubi_1)", "(Sync_1)", "{Sync}", "<0>"};
  g += WordKeys("", "0", "0", 0, 0, false);
  g += "<1>";
  g += WordKeys("", "0", "0", 1, 0, false);
  // The blank line: its one word is a blank, kept as it is.
  g += {"[1]",
        "{Base}",
        "Lyric= ",
        "TrackIndex=-1",
        "Row=1",
        "RowIndex=0",
        "AnimeStyle=0",
        "{Group}",
        "(Base_0)",
        "StartSec=0",
        "EndSec=0",
        "LyricGroupIndex=0",
        "StartSyncIndex=0",
        "EndSyncIndex=0",
        "SyncScale=1",
        "Synced=False",
        "(Lyric_0)",
        "<0>"};
  g += WordKeys(" ", "0", "0", 0, 0, false);
  g += {"(Rubi_0)", "(Sync_0)", "{Sync}", "<0>"};
  g += WordKeys("", "0", "0", 0, 0, false);
  g += {"[Style_0]",    "FontName=",     "ColorBefore=16777215", "ColorAfter=16776960",
        "SizeLyric=96", "SizeRubi=48",   "Caption=標準",         "Hint=",
        "[Row_0]",      "StartOffset=1", "EndOffset=0.2",        "RowHeight=100",
        "Caption=標準", "Hint="};
  return g;
}

TEST(LyricTelopFile, GoldenTextAndBytes) {
  TMusicLyricTelop doc;
  MakeGoldenDocument(doc);
  QStringList lines;
  doc.SaveToStrings(lines);
  const QStringList golden = GoldenLines();
  for (int i = 0; i < std::min(lines.size(), golden.size()); ++i)
    ASSERT_EQ(lines[i], golden[i]) << "line " << i;
  ASSERT_EQ(lines.size(), golden.size());

  QTemporaryDir dir;
  doc.SetFilename(dir.filePath("LyricTelopData.Ini"));
  EXPECT_TRUE(doc.SaveToFile());
  EXPECT_EQ(ReadBytes(doc.Filename()), "\xEF\xBB\xBF" + JoinTextLines(golden).toUtf8());
}

TEST(LyricTelopFile, LoadThenSaveGivesTheSameBytes) {
  QTemporaryDir dir;
  const QString first = dir.filePath("first.Ini"), second = dir.filePath("second.Ini");
  WriteBytes(first, "\xEF\xBB\xBF" + JoinTextLines(GoldenLines()).toUtf8());
  TMusicLyricTelop doc;
  doc.SetFilename(first);
  ASSERT_TRUE(doc.LoadFromFile());
  // Nothing is recomputed on loading: the line times come from the groups,
  // the blank word is still a blank, and Syncs waits for the next merge.
  ASSERT_EQ(doc.Lines().Count(), 2);
  EXPECT_EQ(doc.Lines().GetLines(0)->StartSec(), 1.5);
  EXPECT_EQ(doc.Lines().GetLines(0)->EndSec(), 2.25);
  EXPECT_EQ(doc.Lines().GetLines(1)->Groups().GetGroups(0)->Lyrics().GetWords(0)->Text(), " ");
  EXPECT_EQ(doc.Syncs().Count(), 0);
  EXPECT_FALSE(doc.Lines().GetLines(0)->MakedBitmap());
  EXPECT_EQ(doc.Base().Lyric(), QStringLiteral("空(そら)と\r\n "));
  doc.SetFilename(second);
  doc.SaveToFile();
  EXPECT_EQ(ReadBytes(second), ReadBytes(first));
}

TEST(LyricTelopFile, TextsThatEscapingMustCarry) {
  // Backslashes, the ideographic space at both ends, characters outside the
  // basic plane, and the characters the property text escapes.
  const QStringList texts = {QStringLiteral("\\\\[a](b)\\"), QStringLiteral("　全角　"),
                             QStringLiteral("𠮷(よし)"),     QStringLiteral("a=b,c&d\te"),
                             QStringLiteral("\\"),           QStringLiteral("  ")};
  TMusicLyricTelop doc;
  doc.Base().SetLyric(texts.join("\r\n"));
  doc.UpdateFromLyrics(texts);
  QStringList lines;
  doc.SaveToStrings(lines);
  for (const QString& line : lines) {
    // No lone surrogate reaches the file.
    for (qsizetype i = 0; i < line.size(); ++i) {
      if (line[i].isHighSurrogate()) {
        ASSERT_TRUE(i + 1 < line.size() && line[i + 1].isLowSurrogate()) << line.toStdString();
        ++i;
      } else {
        ASSERT_FALSE(line[i].isLowSurrogate()) << line.toStdString();
      }
    }
  }
  TMusicLyricTelop back;
  back.LoadFromStrings(SplitTextLines(JoinTextLines(lines)));
  EXPECT_EQ(back.Base().Lyric(), doc.Base().Lyric());
  ASSERT_EQ(back.Lines().Count(), texts.size());
  for (int i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE(texts[i].toStdString());
    EXPECT_EQ(back.Lines().GetLines(i)->Lyric(), texts[i]);
    EXPECT_EQ(DescribeGroups(*back.Lines().GetLines(i)), DescribeGroups(*doc.Lines().GetLines(i)));
  }
  EXPECT_EQ(DescribeGroups(*back.Lines().GetLines(2)), "𠮷(よ.し)#0-0");
  EXPECT_EQ(DescribeGroups(*back.Lines().GetLines(5)), " #0-0 |  #1-1");
}

TEST(LyricTelopFile, EmptyLyricWritesBaseStylesAndRowsOnly) {
  TMusicLyricTelop doc;
  doc.LoadFromStrings({});
  doc.UpdateFromLyrics({});
  QStringList lines;
  doc.SaveToStrings(lines);
  EXPECT_EQ(lines, QStringList({"[Base]", "Lyric=", "Width=1920", "Height=1080", "[Style_0]",
                                "FontName=", "ColorBefore=16777215", "ColorAfter=16776960", "SizeLyric=96",
                                "SizeRubi=48", "Caption=標準", "Hint=", "[Row_0]", "StartOffset=1",
                                "EndOffset=0.2", "RowHeight=100", "Caption=", "Hint="}));
}

// What a file that lacks a section gives; the file is the golden one with
// lines taken out or changed.
struct TMissingCase {
  const char* Name;
  QStringList (*Change)(QStringList);
  const char16_t* Line0;  // DescribeGroups of line 0
  int Lines;
};

QStringList Without(QStringList Lines, const QString& From, const QString& To) {
  const qsizetype from = Lines.indexOf(From);
  const qsizetype to = Lines.indexOf(To, from + 1);
  Lines.remove(from, to - from);
  return Lines;
}

const TMissingCase kMissing[] = {
    // A group without "Base_", "Sync_" or "Rubi_" keeps its words and takes
    // default keys, and the groups after it are read all the same.
    {"no Base_0", [](QStringList L) { return Without(L, "(Base_0)", "(Lyric_0)"); },
     u"空(そ.ら)#-1--1 | と#1-1", 2},
    {"no Sync_0", [](QStringList L) { return Without(L, "(Sync_0)", "(Base_1)"); }, u"空(そ.ら)#0-0 | と#1-1",
     2},
    {"no Rubi_0", [](QStringList L) { return Without(L, "(Rubi_0)", "(Sync_0)"); }, u"空#0-0 | と#1-1", 2},
    {"no Lyric_1", [](QStringList L) { return Without(L, "(Lyric_1)", "(Rubi_1)"); }, u"空(そ.ら)#0-0", 2},
    {"no {Group}", [](QStringList L) { return Without(L, "{Group}", "{Sync}"); }, u"", 2},
    // A gap in the line numbers loses no line: they come in the order of their numbers.
    {"line 0 renumbered after line 1",
     [](QStringList L) {
       L[L.indexOf("[0]")] = "[5]";
       return L;
     },
     nullptr, 2},
};

TEST(LyricTelopFile, MissingSectionsLeaveTheRestToBeRead) {
  for (const TMissingCase& c : kMissing) {
    SCOPED_TRACE(c.Name);
    TMusicLyricTelop doc;
    doc.LoadFromStrings(c.Change(GoldenLines()));
    ASSERT_EQ(doc.Lines().Count(), c.Lines);
    if (c.Line0) EXPECT_EQ(DescribeGroups(*doc.Lines().GetLines(0)), QString::fromUtf16(c.Line0));
  }
  // The line's keys without "{Base}" stay at their defaults.
  TMusicLyricTelop doc;
  doc.LoadFromStrings(Without(GoldenLines(), "{Base}", "{Group}"));
  EXPECT_EQ(doc.Lines().GetLines(0)->Lyric(), "");
  EXPECT_EQ(doc.Lines().GetLines(0)->AnimeStyle(), 1);
}

TEST(LyricTelopFile, NoStyleOrRowSectionsGiveOneDefaultEach) {
  TMusicLyricTelop doc;
  // A style or row setting numbered past a gap is read.
  doc.LoadFromStrings({"[Style_1]", "SizeLyric=5", "[Row_1]", "RowHeight=5"});
  ASSERT_EQ(doc.Styles().Count(), 1);
  EXPECT_EQ(doc.Styles()[0]->SizeLyric(), 5);
  ASSERT_EQ(doc.Rows().Count(), 1);
  EXPECT_EQ(doc.Rows()[0]->RowHeight(), 5);
  doc.LoadFromStrings({"[Base]", "Width=640"});
  EXPECT_EQ(doc.Width(), 640);
  ASSERT_EQ(doc.Styles().Count(), 1);
  ASSERT_EQ(doc.Rows().Count(), 1);
  const TMusicLyricTelopConfigStyle& style = *doc.Styles()[0];
  EXPECT_EQ(style.Caption(), "標準");
  EXPECT_EQ(style.FontName(), "");
  EXPECT_EQ(style.SizeLyric(), 96);
  EXPECT_EQ(style.SizeRubi(), 48);
  EXPECT_EQ(style.ColorBefore(), 0xFFFFFF);
  EXPECT_EQ(style.ColorAfter(), 0xFFFF00);
  const TMusicLyricTelopConfigRow& row = *doc.Rows()[0];
  EXPECT_EQ(row.StartOffset(), 1.0);
  EXPECT_EQ(row.EndOffset(), 0.2);
  EXPECT_EQ(row.RowHeight(), 100);
}

TEST(LyricTelopFile, MissingFileLeavesTheDocumentEmpty) {
  QTemporaryDir dir;
  TMusicLyricTelop doc;
  MakeGoldenDocument(doc);
  doc.SetFilename(dir.filePath("none.Ini"));
  EXPECT_FALSE(doc.LoadFromFile());
  EXPECT_EQ(doc.Lines().Count(), 0);
  EXPECT_EQ(doc.Styles().Count(), 0);
  EXPECT_EQ(doc.Rows().Count(), 0);
  EXPECT_EQ(doc.Syncs().Count(), 0);
}

constexpr int kMany = 10001;

// A file with more than 9,999 entries at every level, each with one key:
// lines, groups of the last line, characters of its first group, ruby
// characters, note intervals, sync slots, styles and row settings.
QStringList ManyEntriesFile() {
  QStringList words;
  for (int i = 0; i < kMany; ++i) words += {QStringLiteral("<%1>").arg(i), "Text=" + QString::number(i)};
  QStringList f = {"[Base]"};
  for (int i = 0; i < kMany; ++i) f += {QStringLiteral("[%1]").arg(i), "{Base}", "Row=" + QString::number(i)};
  f += QStringLiteral("{Group}");
  for (int i = 0; i < kMany; ++i) {
    for (const char* level : {"Lyric_", "Rubi_", "Sync_"}) {
      f += '(' + QLatin1String(level) + QString::number(i) + ')';
      if (i == 0) f += words;
    }
    f += {QStringLiteral("(Base_%1)").arg(i), "SyncScale=" + QString::number(i)};
  }
  f += QStringLiteral("{Sync}");
  f += words;
  for (int i = 0; i < kMany; ++i)
    f += {QStringLiteral("[Style_%1]").arg(i), "SizeLyric=" + QString::number(i),
          QStringLiteral("[Row_%1]").arg(i), "RowHeight=" + QString::number(i)};
  return f;
}

void ExpectManyEntries(const TMusicLyricTelop& Doc) {
  ASSERT_EQ(Doc.Lines().Count(), kMany);
  EXPECT_EQ(Doc.Lines().Last()->Row(), kMany - 1);
  const TMusicLyricTelopItem& line = *Doc.Lines().Last();
  ASSERT_EQ(line.Groups().Count(), kMany);
  EXPECT_EQ(line.Groups().Last()->SyncScale(), kMany - 1);
  const TMusicLyricTelopGroupItem& group = *line.Groups().First();
  for (const TMusicLyricTelopWordList* words :
       {&group.Lyrics(), &group.Rubis(), &group.Syncs(), &line.Syncs()}) {
    ASSERT_EQ(words->Count(), kMany);
    EXPECT_EQ(words->Last()->Text(), QString::number(kMany - 1));
  }
  ASSERT_EQ(Doc.Styles().Count(), kMany);
  EXPECT_EQ(Doc.Styles().Last()->SizeLyric(), kMany - 1);
  ASSERT_EQ(Doc.Rows().Count(), kMany);
  EXPECT_EQ(Doc.Rows().Last()->RowHeight(), kMany - 1);
}

TEST(LyricTelopFile, MoreThan9999EntriesAtEveryLevelLoad) {
  TMusicLyricTelop doc;
  doc.LoadFromStrings(ManyEntriesFile());
  ExpectManyEntries(doc);
}

TEST(LyricTelopFile, MoreThan9999EntriesAtEveryLevelAreWritten) {
  TMusicLyricTelop doc;
  doc.LoadFromStrings(ManyEntriesFile());
  QStringList lines;
  doc.SaveToStrings(lines);
  // The last entry of every level is there, as the loading test reads it.
  const QString last = QString::number(kMany - 1);
  for (const QString& header : {'[' + last + ']', "(Base_" + last + ')', "(Lyric_" + last + ')',
                                '<' + last + '>', "[Style_" + last + ']', "[Row_" + last + ']'})
    EXPECT_TRUE(lines.contains(header)) << header.toStdString();
  // Four word lists of kMany words: three of the first group and the line's slots.
  EXPECT_EQ(lines.count('<' + last + '>'), 4);
}

TEST(LyricTelopFile, MaxSec) {
  TMusicLyricTelop doc;
  EXPECT_EQ(doc.MaxSec(), 1);
  doc.UpdateFromLyrics({"ab", "c"});
  doc.Lines().GetLines(0)->Groups().GetGroups(1)->SetEndSec(12.5);
  doc.Lines().GetLines(1)->Groups().GetGroups(0)->SetEndSec(3);
  EXPECT_EQ(doc.MaxSec(), 13.5);
  doc.Rows().AddNew();
  EXPECT_DOUBLE_EQ(doc.MaxSec(), 13.7);
}

// A merge case: the old lines, each marked by its position (RowIndex 1, 2,
// …, and SyncScale of its first group the same), and the new text. Result
// per line: its text and the old mark it kept, or "new".
struct TMergeCase {
  const char* Name;
  QStringList Old;
  QStringList New;
  const char* Result;
};

const TMergeCase kMerges[] = {
    {"unchanged", {"A", "B", "C"}, {"A", "B", "C"}, "A:1 B:2 C:3"},
    {"insert", {"A", "B", "C"}, {"A", "X", "B", "C"}, "A:1 X:new B:2 C:3"},
    {"insert at the start", {"A", "B"}, {"X", "A", "B"}, "X:new A:1 B:2"},
    {"delete", {"A", "B", "C"}, {"A", "C"}, "A:1 C:3"},
    {"delete all", {"A", "B"}, {}, ""},
    {"move", {"A", "B", "C"}, {"C", "A", "B"}, "C:3 A:1 B:2"},
    {"swap", {"A", "B"}, {"B", "A"}, "B:2 A:1"},
    {"edit", {"A", "B"}, {"A", "B2"}, "A:1 B2:new"},
    // Of identical lines the n-th keeps the old n-th's settings.
    {"delete the first of two", {"A", "A", "B"}, {"A", "B"}, "A:1 B:3"},
    {"duplicates moved", {"A", "B", "A"}, {"B", "A", "A"}, "B:2 A:1 A:3"},
    {"third copy added", {"A", "A"}, {"A", "A", "A"}, "A:1 A:2 A:new"},
    // Letter case counts: an unchanged line keeps its settings beside a
    // line that differs only in case.
    {"case kept", {"abc", "ABC"}, {"ABC"}, "ABC:2"},
    {"case kept both", {"ABC", "abc"}, {"abc", "ABC"}, "abc:2 ABC:1"},
    {"case changed", {"abc"}, {"Abc"}, "Abc:new"},
    {"empty lines", {"", "A", ""}, {"A", "", ""}, "A:2 :1 :3"},
    {"markup", {"[空](そら)"}, {"[空](そら)", "空(そら)"}, "[空](そら):1 空(そら):new"},
};

QString DescribeMerge(const TMusicLyricTelop& Doc) {
  QStringList out;
  for (const TMusicLyricTelopItem* line : Doc.Lines()) {
    const bool fresh = line->RowIndex() == 0;
    out.append(line->Lyric() + u':' + (fresh ? QStringLiteral("new") : QString::number(line->RowIndex())));
    EXPECT_EQ(line->LyricUpdate(), fresh) << line->Lyric().toStdString();
    // A kept line keeps its groups too; a new one is analysed with defaults.
    if (line->Groups().Count() > 0)
      EXPECT_EQ(line->Groups().First()->SyncScale(), fresh ? 1 : line->RowIndex())
          << line->Lyric().toStdString();
  }
  return out.join(u' ');
}

TEST(LyricTelopMerge, LinesKeepTheirSettingsByTextAndOccurrence) {
  for (const TMergeCase& c : kMerges) {
    SCOPED_TRACE(c.Name);
    TMusicLyricTelop doc;
    doc.UpdateFromLyrics(c.Old);
    for (int i = 0; i < doc.Lines().Count(); ++i) {
      TMusicLyricTelopItem* line = doc.Lines().GetLines(i);
      line->SetRowIndex(i + 1);
      if (line->Groups().Count() > 0) line->Groups().First()->SetSyncScale(i + 1);
    }
    doc.UpdateFromLyrics(c.New);
    EXPECT_EQ(DescribeMerge(doc), QString::fromUtf8(c.Result));
    // Syncs lists every group of every line, in order.
    std::vector<const TMusicLyricTelopGroupItem*> groups;
    for (const TMusicLyricTelopItem* line : doc.Lines())
      for (const TMusicLyricTelopGroupItem* group : line->Groups()) groups.push_back(group);
    ASSERT_EQ(doc.Syncs().Count(), int(groups.size()));
    for (int i = 0; i < doc.Syncs().Count(); ++i) EXPECT_EQ(doc.Syncs().GetGroups(i), groups[size_t(i)]);
  }
}

TEST(LyricTelopMerge, OccurCountsExactTexts) {
  TMusicLyricTelopList lines;
  lines.SetLyrics({"a", "A", "a", "b", "a"});
  lines.BuildLyricOccur();
  QList<int> occur;
  for (const TMusicLyricTelopItem* line : lines) occur.append(line->Occur());
  EXPECT_EQ(occur, QList<int>({0, 0, 1, 0, 2}));
  EXPECT_EQ(lines.IndexOfLyricOccur("a", 2), 4);
  EXPECT_EQ(lines.IndexOfLyricOccur("A", 0), 1);
  EXPECT_EQ(lines.IndexOfLyricOccur("A", 1), -1);
}

TEST(LyricTelopMerge, LinesWithoutGroupsAreAnalysedAgain) {
  TMusicLyricTelop doc;
  doc.LoadFromStrings({"[0]", "{Base}", "Lyric=[歌](うた)", "TrackIndex=-1"});
  ASSERT_EQ(doc.Lines().First()->Groups().Count(), 0);
  doc.UpdateFromLyrics({"[歌](うた)"});
  EXPECT_EQ(DescribeGroups(*doc.Lines().First()), "歌(う.た)#0-0");
  EXPECT_EQ(doc.Lines().First()->TrackIndex(), -1);
  EXPECT_EQ(doc.Syncs().Count(), 1);
}

TEST(LyricTelopFile, FailedSaveRaisesAndKeepsTheOldFile) {
  QTemporaryDir dir;
  TMusicLyricTelop doc;
  MakeGoldenDocument(doc);
  doc.SetFilename(dir.filePath("LyricTelopData.Ini"));
  WriteBytes(doc.Filename(), "old");
  {
    const TFileSizeLimit limit(100);
    ASSERT_TRUE(limit.Set());
    EXPECT_THROW(doc.SaveToFile(), EFileError);
  }
  EXPECT_EQ(ReadBytes(doc.Filename()), "old");
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"LyricTelopData.Ini"}));
  doc.SetFilename(dir.filePath("no folder/LyricTelopData.Ini"));
  EXPECT_THROW(doc.SaveToFile(), EFileError);
}

TEST(LyricTelopFile, ShiftJisFileLoads) {
  QTemporaryDir dir;
  const QString path = dir.filePath("LyricTelopData.Ini");
  // "[0]", "{Base}", "Lyric=歌" in code page 932.
  WriteBytes(path, "[0]\r\n{Base}\r\nLyric=\x89\xCC\r\n");
  TMusicLyricTelop doc;
  doc.SetFilename(path);
  ASSERT_TRUE(doc.LoadFromFile());
  ASSERT_EQ(doc.Lines().Count(), 1);
  EXPECT_EQ(doc.Lines().First()->Lyric(), "歌");
}

// The lyric page saves the document when it closes: a file without a mark
// that is UTF-8 apart from one bad byte must not come back in code page 932.
TEST(LyricTelopFile, OneBadByteInAFileWithoutMarkIsNotSavedOver) {
  QTemporaryDir dir;
  const QString path = dir.filePath("LyricTelopData.Ini");
  const QByteArray valid =
      QStringLiteral("[Base]\r\nLyric=太郎の歌\r\n[0]\r\n{Base}\r\nLyric=太郎の歌\r\n").toUtf8();
  QByteArray damaged = valid;
  damaged.insert(valid.indexOf("\r\n[0]"), '\xFE');
  WriteBytes(path, damaged);
  TMusicLyricTelop doc;
  doc.SetFilename(path);
  EXPECT_TRUE(doc.LoadFromFile());
  EXPECT_EQ(doc.Lines().Count(), 0);
  EXPECT_THROW(doc.SaveToFile(), EFileError);
  EXPECT_EQ(ReadBytes(path), damaged);

  // Without the bad byte it reads as UTF-8 and saves every character back.
  WriteBytes(path, valid);
  ASSERT_TRUE(doc.LoadFromFile());
  ASSERT_EQ(doc.Lines().Count(), 1);
  EXPECT_EQ(doc.Base().Lyric(), "太郎の歌");
  ASSERT_TRUE(doc.SaveToFile());
  TMusicLyricTelop back;
  back.SetFilename(path);
  ASSERT_TRUE(back.LoadFromFile());
  EXPECT_EQ(back.Base().Lyric(), "太郎の歌");
  EXPECT_EQ(back.Lines().First()->Lyric(), "太郎の歌");
}

}  // namespace
