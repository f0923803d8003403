/*
 * Checks how text is split into named sections by a pair of brackets, and how a list stores its
 * items as numbered sections of such text. The first tests work on string lists alone, the
 * fixture's tests go through files in a temporary folder, and the last ones read and write lists.
 * Nesting runs through all of them: the lines of one section are themselves the text of a further
 * level, told apart only by its different brackets.
 */
#include "persistence/sectionfilemanager.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "filebytes.h"
#include "persistence/exception.h"
#include "persistence/rttisectionpersistentlist.h"
#include "persistence/textencoding.h"
#include "sampleobjects.h"

namespace {

// SaveToStrings appends to the list it is given, so a fresh one is needed to see exactly what the
// manager holds.
QStringList Saved(const TSectionFileManager& Sections) {
  QStringList lines;
  Sections.SaveToStrings(lines);
  return lines;
}

TEST(SectionFile, ParsingKeepsDuplicatesAndDropsLinesBeforeTheFirstSection) {
  TSectionFileManager sections;
  sections.LoadFromStrings({"lost", "  [A]  ", "   x=1  ", "", "[a]", "y=2", "[]", "[B"});
  EXPECT_EQ(sections.Count(), 3);
  // Leading blanks go, trailing ones are part of the value.
  EXPECT_EQ(sections.GetSection(QStringLiteral("A")), QStringList({"x=1  ", ""}));
  // A lookup by name returns the first match, so the second section, "[a]", is reached only by its
  // index.
  EXPECT_EQ(sections.GetSection(QStringLiteral("a")), QStringList({"x=1  ", ""}));
  EXPECT_EQ(sections.Items(1).Name(), QStringLiteral("a"));
  EXPECT_THROW(sections.Items(3), EListError);
  EXPECT_EQ(sections.GetSection(QString()), QStringList({"[B"}));
  // "[B" lacks its closing bracket, so it became a line of the section with the empty name; an
  // absent section gives nullopt, not an empty list.
  EXPECT_EQ(sections.GetSection(QStringLiteral("B")), std::nullopt);
  EXPECT_EQ(Saved(sections), QStringList({"[A]", "x=1  ", "", "[a]", "y=2", "[]", "[B"}));
}

TEST(SectionFile, OnlyAsciiLettersIgnoreCase) {
  TSectionFileManager sections;
  sections.AddSection(QStringLiteral("Äb"), {QStringLiteral("1")});
  // The b may differ in case, the Ä may not: "ÄB" finds "Äb", "äb" does not.
  EXPECT_TRUE(sections.GetSection(QStringLiteral("ÄB")));
  EXPECT_FALSE(sections.GetSection(QStringLiteral("äb")));
}

TEST(SectionFile, AddSectionReplacesTheFirstMatchOrAppends) {
  TSectionFileManager sections;
  sections.LoadFromStrings({"[Root]", "old", "[root]", "second"});
  sections.AddSection(QStringLiteral("ROOT"), {QStringLiteral("new")});
  sections.AddSection(QStringLiteral("Other"), {});
  // The replaced section keeps its place and its stored spelling "[Root]", although it was
  // addressed as "ROOT". A section without lines is still written as a bare header.
  EXPECT_EQ(Saved(sections), QStringList({"[Root]", "new", "[root]", "second", "[Other]"}));
  QStringList appended = {QStringLiteral("kept")};
  sections.SaveToStrings(appended);
  EXPECT_EQ(appended.first(), QStringLiteral("kept"));
  sections.Clear();
  EXPECT_EQ(sections.Count(), 0);
  EXPECT_FALSE(sections.GetSection(QStringLiteral("Root")));
}

TEST(SectionFile, OtherBracketsMakeSquareHeadersOrdinaryLines) {
  TSectionFileManager sections;
  sections.SetBrackets(QStringLiteral("{"), QStringLiteral("}"));
  sections.LoadFromStrings({"{Root}", "[0]", "A=1"});
  EXPECT_EQ(sections.GetSection(QStringLiteral("Root")), QStringList({"[0]", "A=1"}));
  // Identical single brackets: one character alone is no header.
  sections.SetBrackets(QStringLiteral("|"), QStringLiteral("|"));
  sections.LoadFromStrings({"|", "|x|", "|"});
  // The first "|" stands before any section and is dropped, "|x|" opens one, and the last "|" is
  // its only line.
  EXPECT_EQ(sections.GetSection(QStringLiteral("x")), QStringList({"|"}));
}

class SectionFileOnDisk : public ::testing::Test {
 protected:
  // Each test gets a new fixture and so an empty folder, which is removed together with it.
  QTemporaryDir Dir;
  QString PathOf(const char* Name) const { return Dir.filePath(QLatin1String(Name)); }
};

// Wraps Inner's section text in one section of Outer's bracket pair.
QStringList Nest(const QString& Left, const QString& Right, const QString& Name, const QStringList& Inner) {
  TSectionFileManager level;
  level.SetBrackets(Left, Right);
  level.AddSection(Name, Inner);
  // The sibling section shows that the first one ends at the next header of its own level; without
  // it, a parser that read on to the end would pass too.
  level.AddSection(Name + QStringLiteral("2"), {QStringLiteral("Plain=1")});
  return Saved(level);
}

TEST_F(SectionFileOnDisk, FourNestedBracketLevelsRoundTripByteForByte) {
  // The trailing blank and the "&e" must come through every level untouched.
  const QStringList innermost = {QStringLiteral("Caption=顔 "), QStringLiteral("Hint=&e")};
  // The text is built from the inside out: each result becomes the lines of the next level, up to
  // "[Chara]".
  QStringList text = Nest("<", ">", "Eye", innermost);
  text = Nest("(", ")", "Element", text);
  text = Nest("{", "}", "Costume", text);
  TSectionFileManager top;
  top.LoadFromStrings(Nest("[", "]", "Chara", text));
  top.SaveToFile(PathOf("First.ini"));

  TSectionFileManager reread;
  reread.LoadFromFile(PathOf("First.ini"));
  reread.SaveToFile(PathOf("Second.ini"));
  const QByteArray bytes = FileBytes(PathOf("First.ini"));
  // The file starts with the UTF-8 byte order mark and its lines end in CR LF, the last one
  // included.
  EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF[Chara]\r\n{Costume}\r\n(Element)\r\n<Eye>\r\n"));
  EXPECT_TRUE(bytes.endsWith("[Chara2]\r\nPlain=1\r\n"));
  EXPECT_EQ(FileBytes(PathOf("Second.ini")), bytes);

  // Walking down the levels finds the innermost lines unchanged.
  QStringList lines = *reread.GetSection(QStringLiteral("chara"));
  // Listed from the outside in, the reverse of the building order, as each level's lines are the
  // input of the next.
  const char* pairs[][3] = {{"{", "}", "Costume"}, {"(", ")", "Element"}, {"<", ">", "Eye"}};
  for (const auto& pair : pairs) {
    TSectionFileManager level;
    level.SetBrackets(QLatin1String(pair[0]), QLatin1String(pair[1]));
    level.LoadFromStrings(lines);
    const auto section = level.GetSection(QLatin1String(pair[2]));
    // Must stop the test here, since the next line dereferences the optional.
    ASSERT_TRUE(section) << pair[2];
    lines = *section;
  }
  EXPECT_EQ(lines, innermost);
}

TEST_F(SectionFileOnDisk, NotUtf8RaisesNamingTheFileAndChangesNothing) {
  const QByteArray sjis = QByteArray("[A]\r\nB=") + EncodeAnsi(QStringLiteral("表示")) + "\r\n";
  WriteFileBytes(PathOf("Sjis.ini"), sjis);
  TSectionFileManager sections;
  sections.AddSection(QStringLiteral("Before"), {});
  try {
    sections.LoadFromFile(PathOf("Sjis.ini"));
    FAIL() << "no error";
  } catch (const EEncodingError& e) {
    // Position 7 counts from zero: "[A]" with its line end takes 5 bytes and "B=" 2 more, so the
    // first byte of the encoded text stands at 7.
    EXPECT_EQ(e.Message(),
              QStringLiteral("「%1」は正しい UTF-8 ではありません（バイト位置 7）").arg(PathOf("Sjis.ini")));
  }
  // The failed load leaves the manager empty, without the section added before; it is the file
  // that stays unchanged.
  EXPECT_EQ(sections.Count(), 0);
  EXPECT_EQ(FileBytes(PathOf("Sjis.ini")), sjis);

  sections.AddSection(QStringLiteral("Before"), {});
  sections.LoadFromFile(PathOf("Missing.ini"));
  // A missing file raises nothing and loads as an empty one, so the earlier section is gone here
  // too.
  EXPECT_EQ(sections.Count(), 0);

  // Neither the byte order mark, nor CR LF, nor a final line end is required when reading.
  WriteFileBytes(PathOf("NoMark.ini"), "[A]\nB=1");
  sections.LoadFromFile(PathOf("NoMark.ini"));
  EXPECT_EQ(sections.GetSection(QStringLiteral("A")), QStringList({"B=1"}));
}

// Sections of a stored file are bounded, every nesting level of one file
// together: a file of millions of tiny sections would take gigabytes.
TEST_F(SectionFileOnDisk, SectionsPastTheLimitAreRefusedWithAllLevelsCounted) {
  const QStringList six(6, QStringLiteral("{0}"));
  TSectionFileManager inner;
  inner.SetBrackets(QStringLiteral("{"), QStringLiteral("}"));
  {
    // The budget is not passed to the manager; it applies to the loads made while it is in scope.
    // The path only names the file in the message, as no such file is written here.
    const TStoredItemBudget budget(PathOf("Scene.ini"), 10);
    inner.LoadFromStrings(six);
    EXPECT_EQ(inner.Count(), 6);
    try {
      // The first load used 6 of the 10, so these six would make 12. Replacing the manager's
      // earlier sections gives nothing back to the budget.
      inner.LoadFromStrings(six);
      FAIL() << "two levels of one file passed the limit together";
    } catch (const EStoredFileLimitError& e) {
      EXPECT_EQ(e.Message(),
                QStringLiteral("「%1」はセクションと項目が 10 を超えています。ツールが書く量よりはるかに"
                               "多いため、読み込みません")
                    .arg(PathOf("Scene.ini")));
    }
    EXPECT_EQ(inner.Count(), 0);  // nothing of a refused text stays
  }
  // The budget is gone with its scope: each parse counts on its own again.
  inner.LoadFromStrings(six);
  inner.LoadFromStrings(six);
  EXPECT_EQ(inner.Count(), 6);

  // A file read within a reader's budget counts against it.
  WriteFileBytes(PathOf("Eleven.ini"), QByteArray("[0]\n").repeated(11));
  TSectionFileManager outer;
  const TStoredItemBudget budget(PathOf("Eleven.ini"), 10);
  EXPECT_THROW(outer.LoadFromFile(PathOf("Eleven.ini")), EStoredFileLimitError);
  EXPECT_EQ(outer.Count(), 0);
}

using TSectionList = TRTTISectionPersistentList<TSampleAB>;

std::vector<int> Values(const TSectionList& List) {
  std::vector<int> out;
  for (const TSampleAB* item : List) out.push_back(item->A());
  return out;
}

TEST(SectionList, ReadsEveryNumberInOrderPastGapsAndAppends) {
  TSectionList list;
  // This item has to stay in front, because the reader that is given brackets appends.
  list.AddNew()->SetA(100);
  // Numbers ordered by value, however long; a repeated number keeps file
  // order; names that are not plain digits are no items.
  list.LoadFromStrings({"{1}",
                        "A=1",
                        "{0}",
                        "A=0",
                        "{12}",
                        "A=12",
                        "{3}",
                        "A=3",
                        "{007}",
                        "A=7",
                        "{3}",
                        "A=33",
                        "{99999999999999999999}",
                        "A=9",
                        "{-1}",
                        "A=-1",
                        "{x}",
                        "A=-2",
                        "{}",
                        "A=-3",
                        "{ 4}",
                        "A=-4"},
                       QStringLiteral("{"), QStringLiteral("}"));
  // 007 counts as 7 and so stands between the two 3s and 12, and the twenty-digit number, too
  // large for 64 bits, still sorts last. The four refused names carry negative values, which would
  // show up here if one were read.
  EXPECT_EQ(Values(list), (std::vector<int>{100, 0, 1, 3, 33, 7, 12, 9}));
  // The "[n]" reader of the same list still replaces.
  list.LoadFromStrings({"[0]", "A=5"});
  EXPECT_EQ(Values(list), (std::vector<int>{5}));
}

TEST(SectionList, BlankValueSurvivesInsideAnOuterSectionFile) {
  TSectionList list;
  list.AddNew()->SetB(QStringLiteral(" "));
  list.AddNew()->SetB(QStringLiteral("x"));
  QStringList inner;
  list.SaveToStrings(inner, QStringLiteral("("), QStringLiteral(")"));
  // Items are numbered from 0 by position, and values still at their default, such as A=0, are
  // written as well.
  EXPECT_EQ(inner, QStringList({"(0)", "A=0", "B= ", "(1)", "A=0", "B=x"}));

  TSectionFileManager outer;
  outer.AddSection(QStringLiteral("Items"), inner);
  TSectionFileManager reread;
  reread.LoadFromStrings(Saved(outer));
  TSectionList back;
  back.LoadFromStrings(*reread.GetSection(QStringLiteral("Items")), QStringLiteral("("), QStringLiteral(")"));
  ASSERT_EQ(back.Count(), 2);
  // The blank is the last character of its line, so trimming at either level would lose it.
  EXPECT_EQ(back[0]->B(), QStringLiteral(" "));
  EXPECT_EQ(back[1]->B(), QStringLiteral("x"));
}

TEST(SectionList, TenThousandItemsAllReadBack) {
  TSectionList list;
  for (int i = 0; i < 10000; ++i) list.AddNew()->SetA(i);
  QStringList text;
  list.SaveToStrings(text, QStringLiteral("["), QStringLiteral("]"));
  TSectionList back;
  back.LoadFromStrings(text, QStringLiteral("["), QStringLiteral("]"));
  ASSERT_EQ(back.Count(), 10000);
  // With numbering from 0, the last of the 10000 headers is "[9999]" and its item holds the same
  // value.
  EXPECT_EQ(back.Last()->A(), 9999);
}

}  // namespace
