/*
 * Checks the text helpers that turn numbers, captions and mode codes into alias wording. Two tests
 * walk tables of named cases, so a failure prints the case's name; the others compare literals
 * directly. Escaping is tested in both directions because unescaping restores the plain text only
 * when its breaks were CR LF. The mode helpers are also given codes outside their range, where the
 * expected answer is that of mode 0.
 */
#include "host/alias/aliasformat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct TFixedCase {
  const char* Name;
  double Value;
  int Decimals;
  const char* Expected;
};

TEST(FormatAliasFixed, RoundsHalvesAwayFromZeroWithoutSignOnZero) {
  // 2.675 is stored slightly below its typed value, so rounding the exact binary value would give
  // 2.67; the expected 2.68 requires rounding the decimal as typed. 0.125 is exact in binary and
  // still goes away from zero, to 0.13. NaN and infinity must come out as a formatted zero.
  const TFixedCase cases[] = {
      {"half with two decimals", 0.5, 2, "0.50"},
      {"integer with three decimals", 100, 3, "100.000"},
      {"binary just below the typed half", 2.675, 2, "2.68"},
      {"exact binary half", 0.125, 2, "0.13"},
      {"negative half", -0.125, 2, "-0.13"},
      {"carry through nines", 9.995, 2, "10.00"},
      {"carry into a new digit", 99.5, 0, "100"},
      {"tiny negative rounds to zero", -0.004, 2, "0.00"},
      {"negative zero", -0.0, 2, "0.00"},
      {"no group separator", 1234567.891, 2, "1234567.89"},
      {"sum of tenths", 0.1 + 0.2, 2, "0.30"},
      {"huge value in full", 1e20, 1, "100000000000000000000.0"},
      {"tiny value", 5e-324, 3, "0.000"},
      {"no decimals", 33.4, 0, "33"},
      {"not a number", std::nan(""), 2, "0.00"},
      {"infinity", std::numeric_limits<double>::infinity(), 1, "0.0"},
  };
  for (const TFixedCase& c : cases)
    EXPECT_EQ(FormatAliasFixed(c.Value, c.Decimals), QString::fromLatin1(c.Expected)) << c.Name;
}

struct TEscapeCase {
  const char* Name;
  const char16_t* Plain;
  const char16_t* Escaped;
};

TEST(EscapeAliasText, EscapesAndUnescapesBackAsOneLine) {
  const TEscapeCase cases[] = {
      {"empty", u"", u""},
      {"plain Japanese", u"こんにちは", u"こんにちは"},
      {"CR LF and quote", u"say \"hi\"\r\nbye", u"say \\\"hi\\\"\\nbye"},
      {"backslash before n", u"C:\\new", u"C:\\\\new"},
      {"backslash before quote", u"a\\\"b", u"a\\\\\\\"b"},
      {"trailing backslash", u"end\\", u"end\\\\"},
  };
  for (const TEscapeCase& c : cases) {
    const QString plain = QString::fromUtf16(c.Plain), escaped = QString::fromUtf16(c.Escaped);
    // Both directions run on the same row, so a row can hold CR LF in its plain text but not a
    // lone CR or LF, which would come back as CR LF.
    EXPECT_EQ(EscapeAliasText(plain), escaped) << c.Name;
    EXPECT_EQ(UnescapeAliasText(escaped), plain) << c.Name;
    EXPECT_FALSE(EscapeAliasText(plain).contains(u'\n')) << c.Name;
  }
}

TEST(EscapeAliasText, LoneBreaksBecomeBackslashNAndComeBackAsCrLf) {
  EXPECT_EQ(EscapeAliasText(u"a\nb\rc"), QStringLiteral("a\\nb\\nc"));
  EXPECT_EQ(UnescapeAliasText(u"a\\nb\\nc"), QStringLiteral("a\r\nb\r\nc"));
}

TEST(UnescapeAliasText, KeepsUnknownAndTrailingBackslashes) {
  // A backslash followed by t is no known escape, and the last backslash has nothing after it;
  // both stay as they are.
  EXPECT_EQ(UnescapeAliasText(u"a\\tb\\"), QStringLiteral("a\\tb\\"));
  // One pass: the escaped backslash is not read again as the start of "\n".
  EXPECT_EQ(UnescapeAliasText(u"\\\\n"), QStringLiteral("\\n"));
}

TEST(SerifLineBreaksToAlias, EveryBreakKindButNothingElse) {
  // CR LF must count as one break, and the quote and backslash stay unescaped, unlike in
  // EscapeAliasText.
  EXPECT_EQ(SerifLineBreaksToAlias(u"一\r\n二\n三\r四 \"\\"), QStringLiteral("一\\n二\\n三\\n四 \"\\"));
}

TEST(AliasFadeVolumeText, EachModeAndOutOfRange) {
  EXPECT_EQ(AliasFadeVolumeText(0, 80), QStringLiteral("80.000"));
  // Mode 1 rises from zero, mode 2 falls to zero and mode 3 does both, which takes four values
  // instead of three.
  EXPECT_EQ(AliasFadeVolumeText(1, 80), QStringLiteral("0.000,80.000,80.000,直線移動,0"));
  EXPECT_EQ(AliasFadeVolumeText(2, 80), QStringLiteral("80.000,80.000,0.000,直線移動,0"));
  EXPECT_EQ(AliasFadeVolumeText(3, 80), QStringLiteral("0.000,80.000,80.000,0.000,直線移動,0"));
  EXPECT_EQ(AliasFadeVolumeText(4, 80), QStringLiteral("80.000"));
  EXPECT_EQ(AliasFadeVolumeText(-1, 80), QStringLiteral("80.000"));
}

TEST(AliasFlipText, EachModeAndOutOfRange) {
  EXPECT_EQ(AliasFlipText(0), QStringLiteral("標準"));
  EXPECT_EQ(AliasFlipText(1), QStringLiteral("左右反転"));
  EXPECT_EQ(AliasFlipText(2), QStringLiteral("上下反転"));
  EXPECT_EQ(AliasFlipText(3), QStringLiteral("上下左右反転"));
  EXPECT_EQ(AliasFlipText(7), QStringLiteral("標準"));
}

}  // namespace
