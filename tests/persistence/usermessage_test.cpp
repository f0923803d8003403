#include "persistence/usermessage.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <functional>

#include "filebytes.h"
#include "persistence/exception.h"
#include "persistence/textfile.h"

TEST(UserMessage, NamesTheFileNotItsFolderAndPutsTheDetailAfterTheSentence) {
  EXPECT_EQ(CannotReadFileMessage(QStringLiteral("/home/u/絵/16bit5x5.psd"),
                                  QStringLiteral("読めない形式の PSD です")),
            QStringLiteral("「16bit5x5.psd」を読み込めませんでした：読めない形式の PSD です"));
  EXPECT_EQ(
      CannotSaveFileMessage(QStringLiteral("Scene.ini"), QStringLiteral(" ディスクの空きがありません\n")),
      QStringLiteral("「Scene.ini」を保存できませんでした：ディスクの空きがありません"));
}

TEST(UserMessage, WithoutDetailTheSentenceStandsAlone) {
  EXPECT_EQ(CannotReadFileMessage(QStringLiteral("a/song.mid"), QString()),
            QStringLiteral("「song.mid」を読み込めませんでした"));
  // A bare folder path still names something rather than nothing.
  EXPECT_EQ(CannotReadFileMessage(QStringLiteral("/data/"), QStringLiteral("x")),
            QStringLiteral("「/data/」を読み込めませんでした：x"));
}

namespace {

// The message of the EFileError or EEncodingError Action raises.
QString ErrorOf(const std::function<void()>& Action) {
  try {
    Action();
  } catch (const Exception& e) {
    return e.Message();
  }
  return QStringLiteral("(no error)");
}

// The part a user acts on, without the file's path, the names of encodings
// and the system's own text in parentheses, holds no English word.
bool ReasonIsJapanese(const QString& Message, const QString& Path) {
  QString reason = Message;
  if (!Path.isEmpty()) reason.remove(Path);
  reason.remove(QStringLiteral("UTF"));
  reason.remove(QRegularExpression(QStringLiteral("（[^）]*）$")));
  return !reason.contains(QRegularExpression(QStringLiteral("[A-Za-z]{3,}")));
}

}  // namespace

// What the writer and the readers of stored files say for the failures a
// user meets: what happened and what to do, in Japanese, the system's own
// words after them in parentheses.
TEST(UserMessage, ReasonsOfTheMainErrorKindsAreJapanese) {
  QTemporaryDir dir;
  const QString folder = dir.filePath("folder.ini");
  ASSERT_TRUE(QDir().mkpath(folder + "/inside"));
  const QString plain = dir.filePath("plain");
  WriteFileBytes(plain, "x");
  const QString damaged = dir.filePath("damaged.ini");
  WriteFileBytes(damaged, "ok\xFF");
  const QString missing = dir.filePath("missing.ini");
  const struct {
    const char* Name;
    QString Path;
    std::function<void()> Action;
    QString Expected;
  } cases[] = {
      {"save over a folder", folder, [&] { SaveWholeFile(folder, "x"); },
       QStringLiteral(
           "「%1」を作れません：同じ名前のフォルダーがあります。そのフォルダーを移すか名前を変えてください"
           "（Is a directory）")
           .arg(folder)},
      {"save into a missing folder", missing + "/a.ini", [&] { SaveWholeFile(missing + "/a.ini", "x"); },
       QStringLiteral(
           "「%1/a.ini」を作れません：フォルダーがありません。消されたか名前が変わっていないか確かめてくだ"
           "さい（No such file or directory）")
           .arg(missing)},
      {"save below a file", plain + "/a.ini", [&] { SaveWholeFile(plain + "/a.ini", "x"); },
       QStringLiteral(
           "「%1/a.ini」を作れません：フォルダーのあるべき所にファイルがあります。そのファイルを移すか名前"
           "を変えてください（Not a directory）")
           .arg(plain)},
      {"read a missing file", missing, [&] { ReadWholeFile(missing); },
       QStringLiteral(
           "「%1」を開けません：ファイルがありません。移されたか消されていないか確かめてください（No "
           "such file or directory）")
           .arg(missing)},
      {"read a folder", folder, [&] { ReadWholeFile(folder); },
       QStringLiteral("「%1」を開けません：ファイルではなくフォルダーです（file to open is a directory）")
           .arg(folder)},
      {"strict UTF-8 with a bad byte", damaged, [&] { LoadTextStrictUtf8(damaged); },
       QStringLiteral("「%1」は正しい UTF-8 ではありません（バイト位置 2）").arg(damaged)},
      {"stored text with a bad byte", damaged,
       [&] { DecodeStoredText(QByteArray("\xFF\xFE\x2A", 3), damaged); },
       QStringLiteral("「%1」は壊れたバイトを含む UTF-16 です（最初の壊れたバイトの位置 2）").arg(damaged)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const QString message = ErrorOf(c.Action);
    EXPECT_EQ(message, c.Expected);
    EXPECT_TRUE(ReasonIsJapanese(message, c.Path)) << message.toStdString();
  }
}

// The reasons for the system's errors a save meets most, each with the
// system's text after it.
TEST(UserMessage, SystemErrorsGetAJapaneseReasonAndKeepTheSystemsText) {
  const struct {
    int Error;
    const char* Starts;
  } cases[] = {
      {ENOSPC, "ディスクの空きがありません。"},
      {EDQUOT, "ディスクの空きがありません。"},
      {EACCES, "書き込みが許されていません。"},
      {EPERM, "書き込みが許されていません。"},
      {EROFS, "読み取り専用の場所"},
      {EIO, "ディスクの読み書きに失敗しました。"},
      {ENAMETOOLONG, "名前が長すぎます。"},
      {EMFILE, "開いているファイルが多すぎます。"},
      {EXDEV, "システムのエラーです"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Error);
    const QString reason = SystemErrorReason(c.Error);
    EXPECT_TRUE(reason.startsWith(QString::fromUtf8(c.Starts))) << reason.toStdString();
    EXPECT_TRUE(reason.endsWith(QStringLiteral("（%1）").arg(QString::fromLocal8Bit(strerror(c.Error)))))
        << reason.toStdString();
    EXPECT_TRUE(ReasonIsJapanese(reason, QString())) << reason.toStdString();
  }
}
