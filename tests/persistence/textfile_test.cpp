#include "persistence/textfile.h"

#include <gtest/gtest.h>

namespace {

TEST(SplitTextLines, StringListRules) {
  struct {
    QString Text;
    QStringList Lines;
  } cases[] = {
      {QString(), {}},
      {QStringLiteral("a"), {QStringLiteral("a")}},
      {QStringLiteral("a\r\n"), {QStringLiteral("a")}},
      {QStringLiteral("a\r\nb"), {QStringLiteral("a"), QStringLiteral("b")}},
      {QStringLiteral("a\nb\rc\r\n"), {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}},
      {QStringLiteral("\r\n"), {QString()}},
      {QStringLiteral("a\n\nb"), {QStringLiteral("a"), QString(), QStringLiteral("b")}},
      {QStringLiteral("a\r\r\n"), {QStringLiteral("a"), QString()}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SplitTextLines(c.Text), c.Lines) << c.Text.toStdString();
}

TEST(JoinTextLines, CrLfAfterEveryLine) {
  EXPECT_EQ(JoinTextLines({}), QString());
  EXPECT_EQ(JoinTextLines({QStringLiteral("a"), QString()}), QStringLiteral("a\r\n\r\n"));
}

TEST(TrimControl, BlanksAndControlsOnlyNotIdeographicSpace) {
  EXPECT_EQ(TrimControl(u"\t a b \r\x01"), QStringLiteral("a b"));
  EXPECT_EQ(TrimControl(u"\u3000a\u3000"), QStringLiteral("\u3000a\u3000"));
  EXPECT_EQ(TrimControlLeft(u"  a "), QStringLiteral("a "));
}

}  // namespace
