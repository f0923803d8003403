#include "persistence/textfile.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "filebytes.h"
#include "persistence/exception.h"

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

TEST(LoadTextFileDetectEncoding, ReadsFilesAndRaisesOnUnreadable) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("voice.txt"));
  WriteFileBytes(path, "\xFF\xFE" + QByteArray(reinterpret_cast<const char*>(u"ずんだもん＞こんにちは"), 22));
  EXPECT_EQ(LoadTextFileDetectEncoding(path), QStringLiteral("ずんだもん＞こんにちは"));
  EXPECT_THROW(LoadTextFileDetectEncoding(dir.filePath(QStringLiteral("missing.txt"))), EFileError);
}

}  // namespace
