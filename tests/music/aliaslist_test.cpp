// Alias files of the user read into objects and sections and written back.
#include "music/aliaslist.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "persistence/filebytes.h"
#include "support/testdatafolder.h"

namespace {

// Ends each line with CR LF, the last one too. The conversion to QByteArray is needed because two
// plain character pointers cannot be added.
QByteArray Lines(std::initializer_list<const char*> Items) {
  QByteArray text;
  for (const char* line : Items) text += QByteArray(line) + "\r\n";
  return text;
}

// Gives each test its own folder and one list. Write turns bytes into a file to load, and Written
// returns what the list makes of it as UTF-8.
class AliasFile : public ::testing::Test {
 protected:
  TTestDataFolder Data;
  QTemporaryDir Dir;
  TALiasList List;

  // With the default name each call overwrites the same file, so a test that needs several files
  // at once must name them.
  QString Write(const QByteArray& Bytes, const QString& Name = QStringLiteral("in.object")) {
    const QString path = Dir.filePath(Name);
    WriteFileBytes(path, Bytes);
    return path;
  }
  // The alias text the list writes back.
  QByteArray Written() const {
    QStringList lines;
    List.SaveToStrings(lines);
    return JoinTextLines(lines).toUtf8();
  }
};

// Each case: a file as the editor or a user may have left it, and the text
// the list writes back for it.
TEST_F(AliasFile, ReadingPlacesHeadersLinesAndSectionsAsTheyStand) {
  // Some rules are easiest to see in the values. In "frame=5,x,9" the x is no number and becomes
  // 0, giving "5,0,9", whereas the empty part of "10,,20" vanishes and gives "10,20". "GROUP=abc"
  // also reads as 0, and group 0 is not written, so that line disappears. Known object lines come
  // out in the fixed order layer, frame, group, with unknown ones after them, wherever they stood
  // in the file.
  const struct {
    const char* Name;
    QByteArray In;
    QByteArray Out;
  } cases[] = {
      {"the editor's own headers become numbers",
       Lines({"[Object]", "layer=3", "frame=10,70", "[Object.0]", "effect.name=図形", "サイズ=100",
              "[Object.1]", "effect.name=標準描画", "X=0.00"}),
       Lines({"[0]", "layer=3", "frame=10,70", "[0.0]", "effect.name=図形", "サイズ=100", "[0.1]",
              "effect.name=標準描画", "X=0.00"})},
      {"headers with leading blanks; section lines keep theirs",
       Lines({"  [0]", "layer=1", "frame=0,9", "\t[0.0]", "  effect.name=図形", "\tX=1"}),
       Lines({"[0]", "layer=1", "frame=0,9", "[0.0]", "  effect.name=図形", "\tX=1"})},
      {"blanks around the frame numbers", Lines({"[0]", "layer=2", "frame= 10 , 20"}),
       Lines({"[0]", "layer=2", "frame=10,20"})},
      {"an empty frame part is skipped", Lines({"[0]", "layer=2", "frame=10,,20"}),
       Lines({"[0]", "layer=2", "frame=10,20"})},
      {"keys in any case, blanks around them; non-numbers read as 0",
       Lines({"[0]", " LAYER = 4 ", "Frame=5,x,9", "GROUP=abc"}), Lines({"[0]", "layer=4", "frame=5,0,9"})},
      {"unknown object lines stay with the object, after the group line",
       Lines({"[0]", "focus=1", "layer=2", "frame=0,9", " note without equals", "group=2", "[0.0]",
              "effect.name=図形"}),
       Lines({"[0]", "layer=2", "frame=0,9", "group=2", "focus=1", " note without equals", "[0.0]",
              "effect.name=図形"})},
      {"lines and sections before the first object are dropped",
       Lines({"; saved by hand", "layer=9", "[Object.0]", "effect.name=lost", "[Object]", "layer=1",
              "frame=0,1"}),
       Lines({"[0]", "layer=1", "frame=0,1"})},
      {"no frames, group 0: neither line is written", Lines({"[0]", "layer=5", "group=0"}),
       Lines({"[0]", "layer=5"})},
      {"two objects, empty lines skipped",
       "[0]\nlayer=1\n\nframe=0,5\n[0.0]\neffect.name=A\n\n[1]\nlayer=2\nframe=6,9\nGroup=1\n[1.0]\n"
       "effect.name=B\n",
       Lines({"[0]", "layer=1", "frame=0,5", "[0.0]", "effect.name=A", "[1]", "layer=2", "frame=6,9",
              "group=1", "[1.0]", "effect.name=B"})},
  };
  // One list serves for all cases, so each load must replace the objects of the case before;
  // leftovers would show up in the written text.
  for (const auto& c : cases) {
    List.LoadFromAlias(Write(c.In));
    EXPECT_EQ(Written(), c.Out) << c.Name;
  }
}

TEST_F(AliasFile, TheModelHoldsTheValuesAndTheFrameLine) {
  // Four frame numbers form one line: the first is the start, the last the end, and those between
  // are reachable by index, counted from 0.
  List.LoadFromAlias(Write(Lines({"[Object]", "layer=3", "frame=10,40,55,70", "group=1", "[Object.0]",
                                  "effect.name=図形", "[Object.1]", "effect.name=標準描画"})));
  ASSERT_EQ(List.Count(), 1);
  const TALiasItem* item = List.GetAlias(0);
  EXPECT_EQ(item->Layer(), 3);
  EXPECT_EQ(item->Group(), 1);
  EXPECT_EQ(item->Frames().GetStartFrame(), 10);
  EXPECT_EQ(item->Frames().GetEndFrame(), 70);
  EXPECT_EQ(item->Frames().GetPositions(1)->Frame(), 40);
  EXPECT_EQ(item->Frames().SaveToValue(), QStringLiteral("10,40,55,70"));
  ASSERT_EQ(item->Sections().Count(), 2);
  // Every parameter line in the joined text ends with a line break, the last one included.
  EXPECT_EQ(item->Sections()[1]->ParamStr(), QStringLiteral("effect.name=標準描画\r\n"));
  // The only valid index is 0 here, and reading past it throws instead of returning null.
  EXPECT_THROW(List.GetAlias(1), EListError);
  EXPECT_FALSE(item->Posted());

  // A frame list without positions answers 0 for both ends.
  TAliasFrameList empty;
  EXPECT_EQ(empty.GetStartFrame(), 0);
  EXPECT_EQ(empty.GetEndFrame(), 0);
}

TEST_F(AliasFile, WrittenFilesReadBackByteForByte) {
  // The text is already in the form the list writes, with numbered headers and no blanks around
  // the frames; otherwise it could not come back byte for byte.
  const QByteArray body =
      Lines({"[0]", "layer=3", "frame=10,40,70", "group=1", "focus=1", "[0.0]", "effect.name=テキスト",
             "  テキスト=\"a\\nb\"", "[0.1]", "effect.name=標準描画", "[1]", "layer=4", "frame=71,80"});
  // With the byte-order mark (SaveToAlias), and without (the temporary file).
  const QString withMark = Write("\xEF\xBB\xBF" + body, QStringLiteral("with.object"));
  List.LoadFromAlias(withMark);
  // Saves over the file just read, so loading must not keep it open in a way that blocks writing.
  List.SaveToAlias(withMark);
  EXPECT_EQ(FileBytes(withMark), "\xEF\xBB\xBF" + body);

  const QString without = Write(body, QStringLiteral("without.object"));
  List.LoadFromAlias(without);
  List.SaveToAlias(without, TByteOrderMark::Without);
  EXPECT_EQ(FileBytes(without), body);

  // FileName is the temporary file's place and does not change to the file that was loaded.
  EXPECT_TRUE(List.FileName().endsWith(QStringLiteral("/Temp/Temp.object")));
  List.SaveToTempFile();
  EXPECT_EQ(FileBytes(List.FileName()), body);

  // One object alone is object 0, with the mark.
  const QString single = Dir.filePath(QStringLiteral("single.object"));
  // It was object 1 in the list but is written under header 0. Its frames keep their values and
  // are not moved to start at 0.
  List.GetAlias(1)->SaveToAlias(single);
  EXPECT_EQ(FileBytes(single), "\xEF\xBB\xBF" + Lines({"[0]", "layer=4", "frame=71,80"}));

  // A copy carries everything, the unknown lines included.
  TALiasItem copy;
  copy.Assign(List.GetAlias(0));
  QStringList lines;
  // The number passed is the one used in the headers, so 0 gives "[0]", "[0.0]" and "[0.1]".
  copy.AppendAliasLines(lines, 0);
  // The expected text is everything before the second object. The search cannot stop early at
  // "[0.1]", because that does not contain "[1]".
  EXPECT_EQ(JoinTextLines(lines).toUtf8(), body.left(body.indexOf("[1]")));
  // And so does the stored form.
  TALiasItem stored;
  QStringList keys;
  List.GetAlias(0)->SerializeToStrings(keys);
  stored.DeserializeFromStrings(keys);
  // AppendAliasLines adds to what is there, so the lines of the copy have to go first.
  lines.clear();
  stored.AppendAliasLines(lines, 0);
  EXPECT_EQ(JoinTextLines(lines).toUtf8(), body.left(body.indexOf("[1]")));
}

TEST_F(AliasFile, ForeignEncodingsAreDecoded) {
  // Shift-JIS without a mark, UTF-16 with one.
  List.LoadFromAlias(Write("[0]\r\n[0.0]\r\neffect.name=\x90\x7D\x8C\x60\r\n"));
  EXPECT_EQ(List.GetAlias(0)->Sections()[0]->Params(), QStringList{QStringLiteral("effect.name=図形")});
  const QString utf16 = QStringLiteral("[0]\r\nlayer=7\r\n");
  QByteArray bytes("\xFF\xFE");
  // The size counts 16-bit units, hence twice as many bytes. They are taken in the machine's own
  // order, which fits the little-endian mark above on a little-endian machine.
  bytes.append(reinterpret_cast<const char*>(utf16.utf16()), utf16.size() * 2);
  List.LoadFromAlias(Write(bytes));
  EXPECT_EQ(List.GetAlias(0)->Layer(), 7);
}

TEST_F(AliasFile, MissingBinaryOrHugeFilesAreRefusedAndTheListStays) {
  // This object is the state that each refused load below must leave untouched.
  List.LoadFromAlias(Write(Lines({"[0]", "layer=1", "frame=0,9"})));
  const QString missing = Dir.filePath(QStringLiteral("gone.object"));
  const QString binary =
      Write(QByteArray("[0]\r\nlayer=1\r\n\x89PNG\0\0\0\rIHDR", 22), QStringLiteral("p.object"));
  QByteArray headers;
  // The loop runs once more than the limit, which gives 100001 headers against 100000 allowed.
  for (int i = 0; i <= TALiasList::kMaxAliasHeaders; ++i) headers += "[a]\n";
  const QString many = Write(headers, QStringLiteral("many.object"));
  // One byte over the limit, the smallest size that must be refused.
  const QString big =
      Write(QByteArray(TALiasList::kMaxAliasFileBytes + 1, 'x'), QStringLiteral("big.object"));
  // The messages are compared whole, with their numbers. A folder in place of a file gets the same
  // message as a missing file.
  const struct {
    QString File;
    QString Message;
  } cases[] = {
      {missing,
       QStringLiteral("エイリアスファイル「%1」がありません。移されたか消されていないか確かめてください")
           .arg(missing)},
      {Dir.path(),
       QStringLiteral("エイリアスファイル「%1」がありません。移されたか消されていないか確かめてください")
           .arg(Dir.path())},
      {binary,
       QStringLiteral(
           "「%1」はエイリアスファイルではありません：バイナリーデータを含んでいます（3 行目の文字 0）")
           .arg(binary)},
      {many, QStringLiteral("エイリアスの見出しが多すぎます：100001 個あります（100000 個まで）")},
      {big, QStringLiteral("エイリアスファイル「%1」が大きすぎます：8388609 バイトです（8388608 バイトまで）")
                .arg(big)},
  };
  for (const auto& c : cases) {
    try {
      List.LoadFromAlias(c.File);
      // Reached only when the load did not throw.
      ADD_FAILURE() << "no error for " << c.File.toStdString();
    } catch (const EAliasFileError& e) {
      EXPECT_EQ(e.Message(), c.Message);
    }
    // Stops the test if the list was emptied, since the next line reads object 0.
    ASSERT_EQ(List.Count(), 1) << c.File.toStdString();
    EXPECT_EQ(List.GetAlias(0)->Frames().SaveToValue(), QStringLiteral("0,9"));
  }
}

}  // namespace
