/*
 * Checks how raw bytes become text, from UTF-8 validity through encoding detection to strict
 * decoding of stored files. Most tests run a table of byte strings, with EncodeAnsi supplying the
 * code page 932 input. DecodeTextDetectEncoding puts U+FFFD in place of a fault and reads on,
 * while DecodeStoredText raises EEncodingError for damaged UTF-16. The two also differ on
 * half-width kana whose bytes happen to be valid UTF-8.
 */
#include "persistence/textencoding.h"

#include <gtest/gtest.h>

#include "persistence/exception.h"
#include "persistence/textfile.h"

namespace {

TEST(IsValidUTF8, Rfc3629Table) {
  struct {
    QByteArray Bytes;
    bool Valid;
    // The flag does not follow validity: a permitted lead byte sets it even if its sequence then
    // fails. The cut-off E3 81 gives true, while C0, F5 and a lone 80 cannot lead a sequence and
    // give false.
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
    // Starts as the opposite of the expected value, so a call that leaves the flag untouched
    // fails.
    bool high = !c.High;
    EXPECT_EQ(IsValidUTF8(c.Bytes, high), c.Valid) << c.Bytes.toHex().toStdString();
    EXPECT_EQ(high, c.High) << c.Bytes.toHex().toStdString();
  }
  // The offset marks the lead byte of the broken sequence, here E3 at 2, not the end of the data
  // at 4.
  qsizetype offset = -1;
  bool high = false;
  EXPECT_FALSE(IsValidUTF8(QByteArray("ab\xE3\x81"), high, &offset));
  EXPECT_EQ(offset, 2);
}

TEST(DecodeTextDetectEncoding, ChoosesByMarkThenValidityThenCodePage932) {
  const QString japanese = QStringLiteral("こんにちは、世界");
  struct {
    const char* Name;
    // Literals with a zero byte need an explicit length, or FE FF 00 41 would end after the mark.
    // The UTF-8 mark is a separate literal because its last hex escape would otherwise swallow
    // abc.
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

  // A UTF-8 text with a fault keeps every character but the faulty one; text
  // in code page 932 (kanji or half-width katakana) stays in code page 932
  // although some of its bytes also form UTF-8 sequences.
  QByteArray cut = japanese.toUtf8();
  // The 8 characters take 24 bytes. Without the last one, 界 keeps two of its three bytes, and
  // these give one U+FFFD together.
  cut.chop(1);
  EXPECT_EQ(DecodeTextDetectEncoding(cut), QStringLiteral("こんにちは、世\uFFFD"));
  QByteArray badByte = japanese.toUtf8();
  badByte.insert(3, '\x80');
  EXPECT_EQ(DecodeTextDetectEncoding(badByte), QStringLiteral("こ\uFFFDんにちは、世界"));
  // In the first text ﾃｽ is C3 BD and ﾐｸ is D0 B8, both well-formed UTF-8 pairs; ﾘﾝ is D8 DD,
  // which is not, so the whole is no valid UTF-8.
  for (const QString& text : {QStringLiteral("ﾃｽﾃｽ ﾐｸ ﾘﾝ"), QStringLiteral("ﾀﾛｳﾃ＞ﾊｲ"), japanese})
    EXPECT_EQ(DecodeTextDetectEncoding(EncodeAnsi(text)), text) << text.toStdString();
  // No other tie-break: Shift-JIS bytes that are valid UTF-8 read as UTF-8.
  const QByteArray ambiguous("\xC3\xA9");
  EXPECT_EQ(DecodeTextDetectEncoding(ambiguous), QStringLiteral("é"));
}

}  // namespace

TEST(ClassifyStoredText, OneBadByteNeverMakesAUtf8FileCodePage932) {
  // Name= takes bytes 0 to 4 and 太 bytes 5 to 7, so 郎 starts at 8. A mark in front shifts the
  // expected offsets by 3, as from 8 to 11.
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
    // First position that does not decode, or -1. An Ansi result can carry one too: it tells where
    // reading as UTF-8 broke, such as 5 for the E9 in A=caf.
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
      {"half-width kana that are also valid utf8", EncodeAnsi(QStringLiteral("A=ﾃｽﾃｽ")),
       TStoredEncoding::Ansi, -1},
      {"half-width kana names, some valid utf8", EncodeAnsi(QStringLiteral("A=ﾃｽﾃｽ ﾐｸ ﾘﾝ")),
       TStoredEncoding::Ansi, 10},
      {"utf8 latin letters stay utf8 beside a kanji", QStringLiteral("A=é太").toUtf8(), TStoredEncoding::Utf8,
       -1},
      {"one latin-1 byte in ascii", QByteArray("A=caf\xE9"), TStoredEncoding::Ansi, 5},
      {"utf-16 le", "\xFF\xFE" + QByteArray("A\0=\0\x2A\x59", 6), TStoredEncoding::Utf16LE, -1},
      {"utf-16 be", "\xFE\xFF" + QByteArray("\0A\0=\x59\x2A", 6), TStoredEncoding::Utf16BE, -1},
      {"utf-16 le, a byte left over",
       QByteArray("\xFF\xFE"
                  "A\0B",
                  5),
       TStoredEncoding::Damaged, 4},
      {"utf-16 be, a lone surrogate", QByteArray("\xFE\xFF\0A\xD8\0\0B", 8), TStoredEncoding::Damaged, 4},
  };
  for (const auto& c : cases) {
    qsizetype bad = -1;
    EXPECT_EQ(ClassifyStoredText(c.Bytes, &bad), c.Encoding) << c.Name;
    EXPECT_EQ(bad, c.BadOffset) << c.Name;
  }
}

TEST(DecodeStoredText, ReadsByTheMarkAndRefusesWhatDoesNotDecodeWhole) {
  EXPECT_EQ(DecodeStoredText(QByteArray("\xFF\xFE\x2A\x59\xCE\x90", 6), QStringLiteral("a.ini")),
            QStringLiteral("太郎"));
  EXPECT_EQ(DecodeStoredText(QByteArray("\xFE\xFF\x59\x2A\x90\xCE", 6), QStringLiteral("a.ini")),
            QStringLiteral("太郎"));
  // The bytes are C3 BD twice, which as UTF-8 would read ýý; the kana must win here.
  EXPECT_EQ(DecodeStoredText(EncodeAnsi(QStringLiteral("ﾃｽﾃｽ")), QStringLiteral("a.ini")),
            QStringLiteral("ﾃｽﾃｽ"));
  try {
    (void)DecodeStoredText(QByteArray("\xFF\xFE\x2A\x59\xCE", 5), QStringLiteral("a.ini"));
    ADD_FAILURE() << "decoded damaged UTF-16";
  } catch (const EEncodingError& e) {
    // The mark takes bytes 0 and 1 and 太 bytes 2 and 3, so the single CE at 4 is half a unit.
    EXPECT_EQ(e.Message(),
              QStringLiteral("「a.ini」は壊れたバイトを含む UTF-16 です（最初の壊れたバイトの位置 4）"));
  }
}
