/*
 * Exercises a list that owns its items and stores them as blocks, each a bracketed header line
 * followed by the item's Key=value lines. The first tests stay in memory and settle how blocks
 * turn into items. The file tests then add encodings, damaged or oversized files and the rule that
 * a file which was refused is not saved over. The last ones cover changing the list, assigning
 * between lists and list-box entries. Most compare through Contents, which reduces a list to its
 * (A, B) pairs.
 */
#include "persistence/rttipersistentinilist.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "filebytes.h"
#include "persistence/exception.h"
#include "persistence/listboxrttiitem.h"
#include "persistence/storeditemlimit.h"
#include "persistence/textencoding.h"
#include "sampleobjects.h"

namespace {

using TABList = TRTTIPersistentIniList<TSampleAB>;

// (A, B) of every item, in list order.
std::vector<std::pair<int, QString>> Contents(const TABList& List) {
  std::vector<std::pair<int, QString>> out;
  for (const TSampleAB* item : List) out.emplace_back(item->A(), item->B());
  return out;
}

// Appends to whatever the list already holds. B is left unset, which is why the expected pairs
// made from it have an empty string.
void Fill(TABList& List, std::initializer_list<int> Values) {
  for (int v : Values) List.AddNew()->SetA(v);
}

TEST(StoredList, ListTextIsNumberedBlocksWithoutEscapingTheWhole) {
  TRTTIPersistentIniList<TListBoxRTTIItem> list;
  list.AddNew()->SetCaption(QStringLiteral("A"));
  list.AddNew()->SetCaption(QStringLiteral("B,C"));
  // Filled beforehand to show that SaveToStrings replaces the lines it is given and does not
  // append to them.
  QStringList lines = {QStringLiteral("left over")};
  list.SaveToStrings(lines);
  EXPECT_EQ(lines, QStringList({"[0]", "Caption=A", "Hint=", "[1]", "Caption=B&cC", "Hint="}));
  // Only the values are escaped (the comma as &c); headers and line ends stay readable. A single
  // object's SerializeToText, by contrast, escapes its line ends too.
  EXPECT_EQ(list.SerializeToText(),
            QStringLiteral("[0]\r\nCaption=A\r\nHint=\r\n[1]\r\nCaption=B&cC\r\nHint=\r\n"));

  TRTTIPersistentIniList<TListBoxRTTIItem> back;
  // LF, CR and CR LF each end a line, even mixed in one text. Keys that are left out, here Hint,
  // keep their defaults.
  back.DeserializeFromText(QStringLiteral("[0]\nCaption=A\r[1]\r\nCaption=B&cC"));
  ASSERT_EQ(back.Count(), 2);
  EXPECT_EQ(back[1]->Caption(), QStringLiteral("B,C"));
}

TEST(StoredList, ReadingBlocks) {
  struct Case {
    const char* Name;
    QStringList Lines;
    std::vector<std::pair<int, QString>> Expected;
  };
  // A block becomes an item as soon as it holds one line, even a blank one, so an empty first line
  // gives an item of defaults, while "[0]" directly followed by "[1]" gives none. The header is
  // recognised by its opening bracket after trimming; its number plays no part, and items keep the
  // order of the text.
  const Case cases[] = {
      {"no lines, no items", {}, {}},
      {"an empty first line is an item of defaults", {"", "[0]", "A=1"}, {{0, ""}, {1, ""}}},
      {"numbers in brackets are not read", {"[5]", "A=5", "[2]", "A=2"}, {{5, ""}, {2, ""}}},
      {"text without a bracket line is one item", {"A=3", "B=x"}, {{3, "x"}}},
      {"header found on the trimmed line", {"  [0]", "A=1", "\t[anything", "A=2"}, {{1, ""}, {2, ""}}},
      {"an empty header block makes no item", {"[0]", "[1]", "A=4"}, {{4, ""}}},
      {"leading blanks dropped, a blank value kept", {"[0]", "   B= ", "  A = 7"}, {{7, " "}}},
      {"a block of blank lines still makes an item", {"[0]", "   ", "[1]", "A=2"}, {{0, ""}, {2, ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TABList list;
    // Three items put in beforehand show that loading replaces the contents, down to an empty list
    // when there are no lines.
    Fill(list, {9, 9, 9});
    list.LoadFromStrings(c.Lines);
    EXPECT_EQ(Contents(list), c.Expected);
  }
}

class StoredListFile : public ::testing::Test {
 protected:
  QTemporaryDir Dir;
  QString PathOf(const char* Name) const { return Dir.filePath(QLatin1String(Name)); }
};

TEST_F(StoredListFile, EmptyListIsOnlyTheByteOrderMark) {
  TABList list;
  list.SetFilename(PathOf("Empty.ini"));
  list.SaveToFile();
  EXPECT_EQ(FileBytes(list.Filename()), QByteArray("\xEF\xBB\xBF"));
  Fill(list, {1});
  // A file with nothing but the mark loads successfully and clears the list, whereas a file that
  // does not exist returns false and keeps the items.
  EXPECT_TRUE(list.LoadFromFile());
  EXPECT_EQ(list.Count(), 0);
}

TEST_F(StoredListFile, FileFormAndRoundTrip) {
  TABList list;
  list.SetFilename(PathOf("List.ini"));
  Fill(list, {1, -2});
  // The blank at the end is part of the value and has to survive both writing and reading.
  list[1]->SetB(QStringLiteral("日本語 "));
  list.SaveToFile();
  EXPECT_EQ(FileBytes(list.Filename()), QByteArray("\xEF\xBB\xBF[0]\r\nA=1\r\nB=\r\n[1]\r\nA=-2\r\nB=") +
                                            QStringLiteral("日本語 ").toUtf8() + "\r\n");
  TABList back;
  back.SetFilename(list.Filename());
  ASSERT_TRUE(back.LoadFromFile());
  EXPECT_EQ(Contents(back), Contents(list));
}

TEST_F(StoredListFile, MissingOrUnreadableFileKeepsTheItems) {
  TABList list;
  Fill(list, {1, 2});
  list.SetFilename(PathOf("Missing.ini"));
  EXPECT_FALSE(list.LoadFromFile());
  list.SetFilename(QString());
  EXPECT_FALSE(list.LoadFromFile());
  list.SaveToFile();  // no file name: nothing written, no error
  EXPECT_EQ(Contents(list), (std::vector<std::pair<int, QString>>{{1, ""}, {2, ""}}));

  // Shift-JIS text is read through the ANSI fallback.
  WriteFileBytes(PathOf("Sjis.ini"), QByteArray("[0]\r\nB=") + EncodeAnsi(QStringLiteral("表示")) + "\r\n");
  // The second byte of 表 in this encoding is 0x5C, the code of a backslash, so the text comes out
  // right only if it is decoded before escapes are looked for.
  list.SetFilename(PathOf("Sjis.ini"));
  EXPECT_TRUE(list.LoadFromFile());
  EXPECT_EQ(Contents(list), (std::vector<std::pair<int, QString>>{{0, QStringLiteral("表示")}}));
}

// Writes one 16-bit unit at a time, so a character beyond U+FFFF goes out as its two surrogates,
// each in the chosen byte order. "B" (0x0042) gives 42 00 in little-endian and 00 42 in
// big-endian. No mark is added; the callers put it in front.
QByteArray Utf16(const QString& Text, bool BigEndian) {
  QByteArray bytes;
  for (QChar c : Text) {
    const char high = char(c.unicode() >> 8), low = char(c.unicode() & 0xFF);
    bytes.append(BigEndian ? high : low).append(BigEndian ? low : high);
  }
  return bytes;
}

// Names in the encodings a user's editor may have saved the list in: each
// reads back whole, and what the next save writes reads back the same.
TEST_F(StoredListFile, ReadsEveryEncodingItsNamesCameInAndSavesThemWhole) {
  const QString text = QStringLiteral("[0]\r\nB=太郎\r\n[1]\r\nB=花子 𠮷\r\n");
  const std::vector<std::pair<int, QString>> taroHanako = {{0, QStringLiteral("太郎")},
                                                           {0, QStringLiteral("花子 𠮷")}};
  // In code page 932 ﾃｽ is the byte pair C3 BD, which is also valid UTF-8 for one accented letter,
  // so validity alone cannot decide the encoding of the last case. In the case before it, ﾘﾝ is D8
  // DD, which is not valid UTF-8.
  struct {
    const char* Name;
    QByteArray Bytes;
    std::vector<std::pair<int, QString>> Expected;
  } cases[] = {
      {"utf-16 le with its mark", "\xFF\xFE" + Utf16(text, false), taroHanako},
      {"utf-16 be with its mark", "\xFE\xFF" + Utf16(text, true), taroHanako},
      {"utf-8 with its mark", "\xEF\xBB\xBF" + text.toUtf8(), taroHanako},
      {"932, half-width katakana names",
       EncodeAnsi(QStringLiteral("[0]\r\nB=ﾃｽﾃｽ ﾐｸ ﾘﾝ\r\n")),
       {{0, QStringLiteral("ﾃｽﾃｽ ﾐｸ ﾘﾝ")}}},
      {"932, a katakana name that is also valid UTF-8",
       EncodeAnsi(QStringLiteral("[0]\r\nB=ﾃｽﾃｽ\r\n")),
       {{0, QStringLiteral("ﾃｽﾃｽ")}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    WriteFileBytes(PathOf("Charas.ini"), c.Bytes);
    TABList list;
    list.SetFilename(PathOf("Charas.ini"));
    ASSERT_TRUE(list.LoadFromFile());
    EXPECT_EQ(Contents(list), c.Expected);
    // Saves over the file just read, so the second list checks what the save wrote and not the
    // original bytes.
    list.SaveToFile();
    TABList back;
    back.SetFilename(list.Filename());
    ASSERT_TRUE(back.LoadFromFile());
    EXPECT_EQ(Contents(back), c.Expected);
  }
}

// UTF-16 that does not decode whole (a lone surrogate, a byte left over) is
// refused like damaged UTF-8: the list keeps its items and the file its bytes.
TEST_F(StoredListFile, DamagedUtf16IsRefusedAndKeptByteForByte) {
  // The bytes 00 D8 are the high surrogate D800 in little-endian, followed by a CR where its low
  // half would have to be. Their length is given explicitly because the first byte is zero.
  const QByteArray loneSurrogate = "\xFF\xFE" + Utf16(QStringLiteral("[0]\r\nB=x"), false) +
                                   QByteArray("\x00\xD8", 2) + Utf16(QStringLiteral("\r\n"), false);
  // The text takes two bytes per unit, so the extra 41 at the end is half a unit and cannot be
  // decoded.
  const QByteArray oddLength = "\xFE\xFF" + Utf16(QStringLiteral("[0]\r\nB=花子\r\n"), true) + "\x41";
  for (const QByteArray& bytes : {loneSurrogate, oddLength}) {
    WriteFileBytes(PathOf("Charas.ini"), bytes);
    TABList list;
    Fill(list, {7});
    list.SetFilename(PathOf("Charas.ini"));
    // A refused list file gives false, unlike the single object, whose load returns true for a
    // damaged file. The one item put in before shows that nothing was replaced.
    EXPECT_FALSE(list.LoadFromFile());
    EXPECT_EQ(Contents(list), (std::vector<std::pair<int, QString>>{{7, ""}}));
    EXPECT_THROW(list.SaveToFile(), EFileError);
    EXPECT_EQ(FileBytes(PathOf("Charas.ini")), bytes);
  }
}

TEST_F(StoredListFile, AFileOfTooManyItemsIsRefusedAndNotSavedOver) {
  QByteArray bytes = "\xEF\xBB\xBF";
  bytes.reserve(5 * (kMaxStoredItems + 1) + 3);
  // The <= writes one header more than the limit, at five bytes each, which is what the reserve
  // above allows for. Header blocks without lines make no items, so the limit has to count the
  // sections as well.
  for (qsizetype i = 0; i <= kMaxStoredItems; ++i) bytes += "[0]\r\n";
  WriteFileBytes(PathOf("Huge.ini"), bytes);
  TABList list;
  Fill(list, {1, 2});
  list.SetFilename(PathOf("Huge.ini"));
  EXPECT_FALSE(list.LoadFromFile());
  EXPECT_EQ(list.Count(), 2);
  try {
    list.SaveToFile();
    ADD_FAILURE() << "saved over a file it refused to read";
  } catch (const EFileError& e) {
    EXPECT_TRUE(
        e.Message().contains(QStringLiteral("はセクションと項目が %1 を超えています").arg(kMaxStoredItems)))
        << e.Message().toStdString();
  }
  // Only the size is compared, which is enough to show that the two remaining items did not
  // replace the content.
  EXPECT_EQ(FileBytes(PathOf("Huge.ini")).size(), bytes.size());
}

TEST_F(StoredListFile, WriteErrorReachesTheCaller) {
  TABList list;
  list.SetFilename(PathOf("no/such/folder/List.ini"));
  EXPECT_THROW(list.SaveToFile(), EFileError);
}

TEST_F(StoredListFile, TenThousandItemsSaveAndLoadBack) {
  TABList list;
  list.SetFilename(PathOf("Big.ini"));
  for (int i = 0; i < 10000; ++i) list.AddNew()->SetA(i);
  list.SaveToFile();
  TABList back;
  back.SetFilename(list.Filename());
  ASSERT_TRUE(back.LoadFromFile());
  ASSERT_EQ(back.Count(), 10000);
  EXPECT_EQ(back.Last()->A(), 9999);
  EXPECT_EQ(back[5000]->A(), 5000);
}

TEST(StoredList, ExchangeOnlyWithTwoDifferentIndexesInRange) {
  struct Case {
    int I1, I2;
    std::vector<int> Expected;
  };
  // Positions 0 and 2 swap. Equal or out-of-range indexes leave the list untouched without an
  // exception, unlike InsertNew and Items, which throw.
  const Case cases[] = {
      {0, 2, {3, 2, 1}}, {1, 1, {1, 2, 3}}, {-1, 0, {1, 2, 3}}, {0, 3, {1, 2, 3}}, {3, 3, {1, 2, 3}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.I1 << "," << c.I2);
    TABList list;
    Fill(list, {1, 2, 3});
    list.Exchange(c.I1, c.I2);
    std::vector<int> got;
    for (const TSampleAB* item : list) got.push_back(item->A());
    EXPECT_EQ(got, c.Expected);
  }
}

TEST(StoredList, InsertNewRangeAndItemAccessErrors) {
  TABList list;
  Fill(list, {1, 2});
  // With two items, position 2 is the end, so inserting there appends. After the insert at 0 the
  // list has four items: 5 is beyond the last insert position, and 4 is the first index Items
  // refuses.
  list.InsertNew(2)->SetA(3);
  list.InsertNew(0)->SetA(0);
  EXPECT_EQ(Contents(list).front().first, 0);
  EXPECT_EQ(list.Last()->A(), 3);
  EXPECT_THROW(list.InsertNew(5), EListError);
  EXPECT_THROW(list.InsertNew(-1), EListError);
  EXPECT_THROW(list.Items(4), EListError);
  EXPECT_EQ(list.Count(), 4);
}

TEST(StoredList, DeleteItemMoveAndSort) {
  TABList list;
  Fill(list, {5, 1, 4});
  TSampleAB stranger;
  // An item that is not in the list is ignored; the list neither changes nor throws.
  list.DeleteItem(&stranger);
  EXPECT_EQ(list.Count(), 3);
  list.DeleteItem(list[1]);
  // Deleting the middle item left 5 and 4; moving the first to position 1 gives 4 and 5.
  list.Move(0, 1);
  EXPECT_EQ(Contents(list), (std::vector<std::pair<int, QString>>{{4, ""}, {5, ""}}));
  Fill(list, {0, 9});
  // The comparer gives a negative, zero or positive result, so subtracting in this direction sorts
  // upwards.
  list.Sort([](const TSampleAB* A, const TSampleAB* B) { return A->A() - B->A(); });
  std::vector<int> got;
  for (const TSampleAB* item : list) got.push_back(item->A());
  EXPECT_EQ(got, (std::vector<int>{0, 4, 5, 9}));
  // Extract hands ownership to the caller: the item leaves the list but lives on until the
  // returned pointer is destroyed.
  std::unique_ptr<TSampleAB> taken = list.Extract(list[0]);
  ASSERT_TRUE(taken);
  EXPECT_EQ(taken->A(), 0);
  EXPECT_EQ(list.Count(), 3);
}

TEST(StoredList, AssignCopiesFromListsOfItsClassOnly) {
  TRTTISectionPersistentList<TSampleAB> source;  // derived from the target's list class
  Fill(source, {1, 2});
  source[1]->SetB(QStringLiteral("b"));
  TABList target;
  Fill(target, {7});
  target.Assign(source);
  EXPECT_EQ(Contents(target), Contents(source));
  EXPECT_NE(target[0], source[0]);  // copies, not shared items
  // Assigning a list to itself must not clear the items before they are copied.
  target.Assign(target);
  EXPECT_EQ(target.Count(), 2);

  TRTTIPersistentIniList<TSampleOther> other;
  other.AddNew()->SetMonitor(3);
  // A list of another item class is ignored without an exception and the target keeps its items,
  // whereas Assign on a single object throws for an unrelated class.
  target.Assign(other);
  EXPECT_EQ(Contents(target), Contents(source));
}

// Q_OBJECT in a source file needs the moc output included at the end of that file; without the
// include, the class would not link. Layer starts at 2, the last argument of its field macro.
class TCaptionedEntry : public TListBoxRTTIItem {
  Q_OBJECT
  Q_PROPERTY(int Layer READ Layer WRITE SetLayer)
  RTTI_FIELD(int, Layer, 2)
};

TEST(StoredList, ListBoxEntryStoresCaptionAndHintAfterItsOwnKeys) {
  TListBoxRTTIList<TCaptionedEntry> list;
  list.AddNew()->SetHint(QStringLiteral("h"));
  QStringList lines;
  // The header delimiters can be chosen by the caller; the number between them is still the item's
  // position. The class's own Layer comes before the inherited Caption and Hint.
  list.SaveToStrings(lines, QStringLiteral("{"), QStringLiteral("}"));
  EXPECT_EQ(lines, QStringList({"{0}", "Layer=2", "Caption=", "Hint=h"}));
}

}  // namespace

#include "rttipersistentinilist_test.moc"
