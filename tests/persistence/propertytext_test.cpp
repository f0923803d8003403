/*
 * Pins down the text forms that property values take when stored: escaped strings, reals, integers
 * and date-times. Most checks are tables of a value and its expected text. Escaping is run in both
 * directions on the same table, and reader-only forms have a table of their own. The parsers
 * return a result that tests false when the text is not accepted, so rejection can be told apart
 * from a parsed zero.
 */
#include "persistence/propertytext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

// Each pair is checked both ways, so only forms that the writer itself produces belong here.
struct TEscapeCase {
  const char* Name;
  QString Value;
  QString Escaped;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TEscapeCase. Without it, a failure would print the struct's raw bytes.
void PrintTo(const TEscapeCase& Case, std::ostream* Out) { *Out << Case.Name; }

class EscapeRoundTrip : public ::testing::TestWithParam<TEscapeCase> {};

TEST_P(EscapeRoundTrip, WritesTheEscapedFormAndReadsBackUnchanged) {
  const TEscapeCase& c = GetParam();
  EXPECT_EQ(EscapePropertyValue(c.Value), c.Escaped);
  EXPECT_EQ(UnescapePropertyValue(c.Escaped), c.Value);
}

// CR becomes &n and LF becomes &a, so "x\r\ny" gives x&n&ay. Backslashes stay as they are until
// the value contains two in a row; then each one is doubled, so \\server\x is written as
// \\\\server\\x while C:\new\a.wav is unchanged.
INSTANTIATE_TEST_SUITE_P(
    ValueForms, EscapeRoundTrip,
    ::testing::Values(
        TEscapeCase{"Plain", QStringLiteral("abc"), QStringLiteral("abc")},
        TEscapeCase{"Empty", QString(), QString()},
        TEscapeCase{"EqualsCommaAmpersand", QStringLiteral("a=b,c&d"), QStringLiteral("a&eb&cc&&d")},
        TEscapeCase{"CrLfTab", QStringLiteral("x\r\ny\tz"), QStringLiteral("x&n&ay&tz")},
        TEscapeCase{"SingleBackslashPath", QStringLiteral("C:\\new\\a.wav"),
                    QStringLiteral("C:\\new\\a.wav")},
        TEscapeCase{"UncPathDoubled", QStringLiteral("\\\\server\\x"), QStringLiteral("\\\\\\\\server\\\\x")},
        TEscapeCase{"BackslashBeforeAmpersand", QStringLiteral("a\\\\&b"), QStringLiteral("a\\\\\\\\&&b")},
        TEscapeCase{"TrailingBlank", QStringLiteral(" "), QStringLiteral(" ")},
        TEscapeCase{"Japanese", QStringLiteral("セリフ＞こんにちは"), QStringLiteral("セリフ＞こんにちは")}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// Input that the writer would not produce, hence checked in the reading direction only. A double
// backslash anywhere in the text switches the backslash escapes on.
TEST(UnescapePropertyValue, ForeignFormsFollowTheReaderRules) {
  struct {
    QString In, Out;
  } cases[] = {
      {QStringLiteral("abc&"), QStringLiteral("abc")},             // lone trailing ampersand dropped
      {QStringLiteral("a&xb"), QStringLiteral("a&xb")},            // unknown escape keeps both
      {QStringLiteral("\\\\a\\["), QStringLiteral("\\a[")},        // backslash escapes active
      {QStringLiteral("\\\\x\\a\\n"), QStringLiteral("\\x\n\r")},  // \a is LF, \n is CR
      {QStringLiteral("\\\\x\\q"), QStringLiteral("\\x\\q")},      // unknown backslash escape kept
      {QStringLiteral("\\\\x\\"), QStringLiteral("\\x")},          // lone trailing backslash dropped
      {QStringLiteral("a\\[b"), QStringLiteral("a\\[b")},          // inactive without a double backslash
  };
  for (const auto& c : cases) EXPECT_EQ(UnescapePropertyValue(c.In), c.Out) << c.In.toStdString();
}

// Fifteen significant digits, then the shorter style: 123456789012345 stays plain but 1e15 takes
// an exponent, and 0.00001 stays plain but 0.0000015 becomes 1.5E-6. The choice follows the
// rounding: 999999999999999.9 rounds up to sixteen digits and so is written as 1E15. Negative zero
// loses its sign.
TEST(FormatStoredReal, GeneralFormWithFifteenDigits) {
  struct {
    double Value;
    const char* Text;
  } cases[] = {
      {0.1, "0.1"},
      {1.0 / 3.0, "0.333333333333333"},
      {1e20, "1E20"},
      {-2.5, "-2.5"},
      {100, "100"},
      {123456789012345.0, "123456789012345"},
      {1e15, "1E15"},
      {0.00001, "0.00001"},
      {0.0000015, "1.5E-6"},
      {2.0 / 3.0, "0.666666666666667"},
      {-0.0, "0"},
      {0.0, "0"},
      {std::numeric_limits<double>::infinity(), "INF"},
      {-std::numeric_limits<double>::infinity(), "-INF"},
      {std::numeric_limits<double>::quiet_NaN(), "NAN"},
      {-1.0 / 3.0 * 1e-5, "-3.33333333333333E-6"},
      {-std::numeric_limits<double>::max(), "-1.79769313486232E308"},
      {-std::numeric_limits<double>::denorm_min(), "-4.94065645841247E-324"},
      {-0.0000123456789012345, "-0.0000123456789012345"},
      {-999999999999999.9, "-1E15"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatStoredReal(c.Value), QLatin1String(c.Text)) << c.Text;
    // The byte form large files are written with gives the very same text.
    QByteArray bytes("x=");
    // The "x=" already in the buffer shows that the text is appended and does not replace what is
    // there.
    AppendStoredReal(bytes, c.Value);
    EXPECT_EQ(bytes, QByteArray("x=") + c.Text);
  }
}

TEST(FormatStoredReal, IgnoresTheUserLocale) {
  // The default locale belongs to the whole process, so it is put back at the end to keep later
  // tests unaffected. German writes a decimal comma, which makes any use of the default visible.
  const QLocale saved;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  EXPECT_EQ(FormatStoredReal(1234.5), QStringLiteral("1234.5"));
  EXPECT_EQ(ParseStoredReal(u"1234.5"), 1234.5);
  EXPECT_FALSE(ParseStoredReal(u"1234,5"));
  QLocale::setDefault(saved);
}

TEST(ParseStoredReal, InvariantFormOnly) {
  EXPECT_EQ(ParseStoredReal(u" 2.5 "), 2.5);
  EXPECT_EQ(ParseStoredReal(u"1E20"), 1e20);
  EXPECT_EQ(ParseStoredReal(u"-1.5e-6"), -1.5e-6);
  EXPECT_EQ(ParseStoredReal(u"+3"), 3.0);
  // NaN is not equal to itself, so the value is taken out and tested with isnan.
  EXPECT_TRUE(std::isnan(*ParseStoredReal(u"nan")));
  EXPECT_EQ(ParseStoredReal(u"-INF"), -std::numeric_limits<double>::infinity());
  // Text must be a number as a whole: trailing letters, hex, a comma and inner blanks are all
  // rejected, and so is the long word "infinity" although INF is accepted.
  for (const char16_t* bad : {u"", u"  ", u"abc", u"12abc", u"0x10", u"1,5", u"infinity", u"1 2"})
    EXPECT_FALSE(ParseStoredReal(bad)) << QString::fromUtf16(bad).toStdString();
}

TEST(ParseStoredInteger, DecimalHexAndOverflow) {
  EXPECT_EQ(ParseStoredInteger(u" -42 "), -42);
  // Both $ and 0x introduce hex digits: 1F is 1 * 16 + 15 = 31.
  EXPECT_EQ(ParseStoredInteger(u"$1F"), 31);
  EXPECT_EQ(ParseStoredInteger(u"0x1f"), 31);
  EXPECT_EQ(ParseStoredInteger(u"-9223372036854775808"), std::numeric_limits<qint64>::min());
  // 9223372036854775808 is one more than the largest qint64 and fails instead of wrapping, while
  // the same digits with a minus sign are the smallest value and parse.
  for (const char16_t* bad :
       {u"", u"12abc", u"1.5", u"9223372036854775808", u"99999999999999999999999", u"-", u"$"})
    EXPECT_FALSE(ParseStoredInteger(bad)) << QString::fromUtf16(bad).toStdString();
}

TEST(ParseStoredDateTime, IsoFirstThenInvariant) {
  const QDateTime when(QDate(2025, 1, 2), QTime(3, 4, 5, 678));
  EXPECT_EQ(FormatStoredDateTime(when), QStringLiteral("2025-01-02T03:04:05.678"));
  EXPECT_EQ(ParseStoredDateTime(FormatStoredDateTime(when)), when);
  // The second form puts the month first, so 1/2/2025 is 2 January. A date without a time means
  // midnight.
  EXPECT_EQ(ParseStoredDateTime(u"1/2/2025 3:04:05"), QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5)));
  EXPECT_EQ(ParseStoredDateTime(u"12/31/2024"), QDateTime(QDate(2024, 12, 31), QTime(0, 0)));
  EXPECT_FALSE(ParseStoredDateTime(u""));
  EXPECT_FALSE(ParseStoredDateTime(u"tomorrow"));
}

}  // namespace
