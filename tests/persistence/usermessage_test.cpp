#include "persistence/usermessage.h"

#include <gtest/gtest.h>

TEST(UserMessage, NamesTheFileNotItsFolderAndPutsTheDetailAfterTheSentence) {
  EXPECT_EQ(CannotReadFileMessage(QStringLiteral("/home/u/絵/16bit5x5.psd"),
                                  QStringLiteral("Unsupported PSD: 16 bits per channel")),
            QStringLiteral("「16bit5x5.psd」を読み込めませんでした：Unsupported PSD: 16 bits per channel"));
  EXPECT_EQ(
      CannotSaveFileMessage(QStringLiteral("Scene.ini"), QStringLiteral(" no space left on the disk\n")),
      QStringLiteral("「Scene.ini」を保存できませんでした：no space left on the disk"));
}

TEST(UserMessage, WithoutDetailTheSentenceStandsAlone) {
  EXPECT_EQ(CannotReadFileMessage(QStringLiteral("a/song.mid"), QString()),
            QStringLiteral("「song.mid」を読み込めませんでした"));
  // A bare folder path still names something rather than nothing.
  EXPECT_EQ(CannotReadFileMessage(QStringLiteral("/data/"), QStringLiteral("x")),
            QStringLiteral("「/data/」を読み込めませんでした：x"));
}
