/*
 * Pins down how a voice text and its path are split into speaker, emotion, spoken text and index,
 * and how digit strings are ordered. The first test hands ParseVoiceText ready strings, while the
 * second writes raw bytes to a real file and parses what LoadTextFileDetectEncoding makes of them,
 * so decoding and splitting are checked together. The last test calls CompareDecimalDigits alone.
 */
#include "serif/serifvoicetext.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "persistence/filebytes.h"
#include "persistence/textencoding.h"
#include "persistence/textfile.h"

namespace {

// Text and Path are the input, Name labels a failure, and the rest is the expected result, with ""
// for a part that must come out empty.
struct TTextCase {
  const char* Name;
  const char* Text;
  const char* Path;
  const char* Chara;
  const char* Emotion;
  const char* Voice;
  int Index;
};

TEST(VoiceText, SpeakerFormThenFileNameFormThenTheWholeText) {
  // A mark in the text rules out the file name: "＞独り言" in 3_花子_x.txt gives no speaker and index 0,
  // not 花子 and 3. A number that does not fit, 99999999999, drops the speaker of the file name too.
  const TTextCase cases[] = {
      {"speaker and emotion", "太郎（怒り）＞やめて", "/w/a.txt", "太郎", "怒り", "やめて", 0},
      {"no closing bracket", "太郎(怒り＞やめて", "/w/a.txt", "太郎(怒り", "", "やめて", 0},
      {"ascii brackets", " 花子 ( 喜び ) 余り＞はい", "/w/a.txt", "花子", "喜び", "はい", 0},
      {"the first opening bracket decides", "A[x（y）]＞z", "/w/a.txt", "A", "x（y）", "z", 0},
      {"mixed pair does not close", "A（x)＞z", "/w/a.txt", "A（x)", "", "z", 0},
      {"full-width square and curly", "B［悲］＞z", "/w/a.txt", "B", "悲", "z", 0},
      {"ideographic blank is kept", "　太郎　＞z", "/w/a.txt", "　太郎　", "", "z", 0},
      {"one trailing break from file and line", "太郎＞一\r\n\r\n", "/w/a.txt", "太郎", "", "一", 0},
      {"only the first mark splits", "太郎＞a＞b", "/w/a.txt", "太郎", "", "a＞b", 0},
      {"no speaker before the mark", "＞独り言", "/w/3_花子_x.txt", "", "", "独り言", 0},
      {"file name with emotion", "こんにちは\r\n", "/w/3_花子（喜び）_abc.txt", "花子", "喜び", "こんにちは",
       3},
      {"file name without emotion", "はい", "/w/012_ 四国めたん _x.y.txt", "四国めたん", "", "はい", 12},
      {"file name not a number", "本文", "/w/x_花子_abc.txt", "", "", "本文", 0},
      {"file name without a second mark", "本文", "/w/3_花子.txt", "", "", "本文", 0},
      {"file name with an empty speaker", "本文", "/w/3_（喜び）_x.txt", "", "", "本文", 0},
      {"file name number too large for an index", "本文", "/w/99999999999_花子_x.txt", "", "", "本文", 0},
      {"file name with a signed number", "本文", "/w/-3_花子_x.txt", "", "", "本文", 0},
      {"neither form keeps the text", "ただの文\r\n", "/w/plain.txt", "", "", "ただの文", 0},
      {"empty text", "", "/w/plain.txt", "", "", "", 0},
  };
  for (const TTextCase& c : cases) {
    const TSerifVoiceText parsed = ParseVoiceText(QString::fromUtf8(c.Text), QString::fromUtf8(c.Path));
    EXPECT_EQ(parsed.Chara, QString::fromUtf8(c.Chara)) << c.Name;
    EXPECT_EQ(parsed.Emotion, QString::fromUtf8(c.Emotion)) << c.Name;
    EXPECT_EQ(parsed.Voice, QString::fromUtf8(c.Voice)) << c.Name;
    EXPECT_EQ(parsed.Index, c.Index) << c.Name;
  }
}

// A voice text is read from its file as the import reads it: a UTF-8 file
// with one bad byte, or with its last character cut, keeps its speaker and
// text with one replacement character in place of the fault, while a file in
// code page 932 still reads in code page 932.
TEST(VoiceText, OneBadByteCostsOneCharacterNotTheWholeText) {
  const QByteArray utf8 = QStringLiteral("太郎（喜び）＞こんにちは、今日もいい天気").toUtf8();
  QByteArray badByte = utf8;
  // indexOf counts bytes, so 0xFF, which UTF-8 never uses, lands between two characters and leaves
  // both whole.
  badByte.insert(utf8.indexOf(QStringLiteral("今").toUtf8()), '\xFF');
  QByteArray cut = utf8;
  // 気 takes three bytes in UTF-8; the two left over must become one U+FFFD, not two.
  cut.chop(1);
  struct {
    const char* Name;
    QByteArray Bytes;
    QString Chara, Emotion, Voice;
  } cases[] = {
      {"one bad byte", badByte, QStringLiteral("太郎"), QStringLiteral("喜び"),
       QStringLiteral("こんにちは、\uFFFD今日もいい天気")},
      {"the last character cut", cut, QStringLiteral("太郎"), QStringLiteral("喜び"),
       QStringLiteral("こんにちは、今日もいい天\uFFFD")},
      {"code page 932", EncodeAnsi(QStringLiteral("太郎＞こんにちは")), QStringLiteral("太郎"), QString(),
       QStringLiteral("こんにちは")},
      {"code page 932, half-width katakana", EncodeAnsi(QStringLiteral("ﾃｽﾃｽ＞ﾊｲ、ｹﾞﾝｷﾃﾞｽ")),
       QStringLiteral("ﾃｽﾃｽ"), QString(), QStringLiteral("ﾊｲ、ｹﾞﾝｷﾃﾞｽ")},
  };
  QTemporaryDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // With a single underscore this name does not fit the file name form, so the expected speaker
    // can come only from the decoded text.
    const QString path = dir.filePath(QStringLiteral("001_voice.txt"));
    WriteFileBytes(path, c.Bytes);
    const TSerifVoiceText parsed = ParseVoiceText(LoadTextFileDetectEncoding(path), path);
    EXPECT_EQ(parsed.Chara, c.Chara);
    // QString() equals an empty string here, so null and empty are not told apart.
    EXPECT_EQ(parsed.Emotion, c.Emotion);
    EXPECT_EQ(parsed.Voice, c.Voice);
  }
}

TEST(VoiceText, DecimalDigitsCompareByValue) {
  // Any length compares by value, beyond 64 bits too.
  EXPECT_LT(CompareDecimalDigits(u"2", u"10"), 0);
  // Leading zeros carry no weight, so different spellings of one number compare equal.
  EXPECT_EQ(CompareDecimalDigits(u"007", u"7"), 0);
  // Comparing character by character would order these the other way, since '1' sorts before '9'.
  EXPECT_GT(CompareDecimalDigits(u"100000000000000000000000", u"99999999999999999999999"), 0);
  EXPECT_LT(CompareDecimalDigits(u"0", u"1"), 0);
}

}  // namespace
