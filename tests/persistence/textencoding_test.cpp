#include "persistence/textencoding.h"

#include <gtest/gtest.h>

namespace {

TEST(IsValidUTF8, Rfc3629Table) {
  struct {
    QByteArray Bytes;
    bool Valid;
    bool High;
  } cases[] = {
      {QByteArray(), true, false},
      {QByteArray("abc"), true, false},
      {QByteArray("\xC3\xA9"), true, true},
      {QByteArray("\xE3\x81\x82"), true, true},       // あ
      {QByteArray("\xF0\x9F\x98\x80"), true, true},   // emoji
      {QByteArray("\xF4\x8F\xBF\xBF"), true, true},   // U+10FFFF
      {QByteArray("\xC0\x80"), false, false},         // overlong (invalid lead)
      {QByteArray("\xE0\x80\x80"), false, true},      // overlong three-byte
      {QByteArray("\xED\xA0\x80"), false, true},      // encoded surrogate
      {QByteArray("\xF4\x90\x80\x80"), false, true},  // beyond U+10FFFF
      {QByteArray("\xF5\x80\x80\x80"), false, false},
      {QByteArray("\x80"), false, false},     // lone continuation
      {QByteArray("\xE3\x81"), false, true},  // cut off
      {QByteArray("\xEF\xBB"), false, true},
      {QByteArray("a\xE3\x81\x41"), false, true},  // bad continuation
  };
  for (const auto& c : cases) {
    bool high = !c.High;
    EXPECT_EQ(IsValidUTF8(c.Bytes, high), c.Valid) << c.Bytes.toHex().toStdString();
    EXPECT_EQ(high, c.High) << c.Bytes.toHex().toStdString();
  }
  qsizetype offset = -1;
  bool high = false;
  EXPECT_FALSE(IsValidUTF8(QByteArray("ab\xE3\x81"), high, &offset));
  EXPECT_EQ(offset, 2);
}

TEST(DecodeTextDetectEncoding, ChoosesByMarkThenValidityThenCodePage932) {
  const QString japanese = QStringLiteral("こんにちは、世界");
  struct {
    const char* Name;
    QByteArray Bytes;
    QString Text;
  } cases[] = {
      {"empty", QByteArray(), QString()},
      {"utf16le mark only", QByteArray("\xFF\xFE"), QString()},
      {"utf16be", QByteArray("\xFE\xFF\x00\x41", 4), QStringLiteral("A")},
      {"utf16le", QByteArray("\xFF\xFE\x42\x30", 4), QStringLiteral("あ")},
      {"utf8 mark",
       QByteArray("\xEF\xBB\xBF"
                  "abc"),
       QStringLiteral("abc")},
      {"utf8 without mark", japanese.toUtf8(), japanese},
      {"shift-jis", EncodeAnsi(japanese), japanese},
      {"ascii through 932 keeps backslash", QByteArray("C:\\x"), QStringLiteral("C:\\x")},
      {"nec extension", QByteArray("\x87\x40"), QStringLiteral("①")},
      {"two mark bytes only", QByteArray("\xEF\xBB"), DecodeAnsi(QByteArray("\xEF\xBB"))},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeTextDetectEncoding(c.Bytes), c.Text) << c.Name;

  // A cut-off last character is not valid UTF-8: the whole file goes through 932.
  QByteArray cut = japanese.toUtf8();
  cut.chop(1);
  EXPECT_EQ(DecodeTextDetectEncoding(cut), DecodeAnsi(cut));
  // No other tie-break: Shift-JIS bytes that are valid UTF-8 read as UTF-8.
  const QByteArray ambiguous("\xC3\xA9");
  EXPECT_EQ(DecodeTextDetectEncoding(ambiguous), QStringLiteral("é"));
}

}  // namespace

TEST(ClassifyStoredText, OneBadByteNeverMakesAUtf8FileCodePage932) {
  const QByteArray taro = QStringLiteral("Name=太郎\r\nKeyword=四国めたん\r\n").toUtf8();
  QByteArray damaged = taro;
  damaged.insert(8, '\xFF');  // between 太 and 郎
  QByteArray cutAtEnd = taro;
  cutAtEnd.chop(3);  // "\r\n" and the last byte of ん
  const QByteArray sjis = EncodeAnsi(QStringLiteral("Name=太郎\r\nKeyword=四国めたん\r\n"));
  struct {
    const char* Name;
    QByteArray Bytes;
    TStoredEncoding Encoding;
    qsizetype BadOffset;
  } cases[] = {
      {"empty", QByteArray(), TStoredEncoding::Utf8, -1},
      {"utf8 with mark", "\xEF\xBB\xBF" + taro, TStoredEncoding::Utf8, -1},
      {"utf8 without mark", taro, TStoredEncoding::Utf8, -1},
      {"mark, one bad byte", "\xEF\xBB\xBF" + damaged, TStoredEncoding::Damaged, 11},
      {"mark, shift-jis after it", "\xEF\xBB\xBF" + sjis, TStoredEncoding::Damaged, 8},
      {"no mark, one bad byte", damaged, TStoredEncoding::Damaged, 8},
      {"no mark, last character cut off", cutAtEnd, TStoredEncoding::Damaged, cutAtEnd.size() - 2},
      {"shift-jis", sjis, TStoredEncoding::Ansi, 5},
      {"shift-jis half-width kana", QByteArray("A=\xB1\xB2\xB3"), TStoredEncoding::Ansi, 2},
      {"one latin-1 byte in ascii", QByteArray("A=caf\xE9"), TStoredEncoding::Ansi, 5},
  };
  for (const auto& c : cases) {
    qsizetype bad = -1;
    EXPECT_EQ(ClassifyStoredText(c.Bytes, &bad), c.Encoding) << c.Name;
    EXPECT_EQ(bad, c.BadOffset) << c.Name;
  }
}
