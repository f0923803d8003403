/*
 * Builds two kinds of Japanese text about files. The messages show the bare file name and append
 * an optional detail; the reasons give the name as passed and put the system's own text in
 * parentheses. SystemErrorReason picks its wording from an errno table, while CannotOpenFileReason
 * inspects the path itself.
 */
#include "persistence/usermessage.h"

#include <QFileInfo>
#include <cerrno>
#include <cstring>

namespace {

// A detail of blanks alone counts as empty, so no sentence ends in a dangling colon.
QString WithDetail(const QString& Sentence, const QString& Detail) {
  return Detail.trimmed().isEmpty() ? Sentence : Sentence + QStringLiteral("：") + Detail.trimmed();
}

// A path ending in a slash has no file name part and is shown whole: "/a/b.txt" gives "b.txt",
// "/a/b/" stays "/a/b/".
QString ShownName(const QString& FileName) {
  const QString name = QFileInfo(FileName).fileName();
  return name.isEmpty() ? FileName : name;
}

// The reasons of the errors a save or a read meets most, each saying what
// happened and what the user can do.
const struct {
  int Error;
  // UTF-8 bytes, hence fromUtf8 below; strerror's text is in the locale's encoding instead.
  const char* Reason;
} kSystemReasons[] = {
    {ENOSPC, "ディスクの空きがありません。空きを作ってから、もう一度保存してください"},
    {EDQUOT, "ディスクの空きがありません。空きを作ってから、もう一度保存してください"},
    {EACCES, "書き込みが許されていません。ファイルとフォルダーの権限を確かめてください"},
    {EPERM, "書き込みが許されていません。ファイルとフォルダーの権限を確かめてください"},
    {EROFS, "読み取り専用の場所なので書き込めません"},
    {ENOENT, "フォルダーがありません。消されたか名前が変わっていないか確かめてください"},
    {ENOTDIR, "フォルダーのあるべき所にファイルがあります。そのファイルを移すか名前を変えてください"},
    {EISDIR, "同じ名前のフォルダーがあります。そのフォルダーを移すか名前を変えてください"},
    {ENAMETOOLONG, "名前が長すぎます。短い名前のフォルダーに置いてください"},
    {EFBIG, "ファイルが大きすぎて、この場所には書き込めません"},
    {EIO, "ディスクの読み書きに失敗しました。ディスクの状態を確かめてください"},
    {EMFILE, "開いているファイルが多すぎます。ほかのプログラムを閉じてから、もう一度試してください"},
    {ENFILE, "開いているファイルが多すぎます。ほかのプログラムを閉じてから、もう一度試してください"},
    {EBUSY, "ほかのプログラムが使っています。そのプログラムを閉じてから、もう一度試してください"},
    {ETXTBSY, "ほかのプログラムが使っています。そのプログラムを閉じてから、もう一度試してください"},
    {EEXIST, "一時ファイルの名前をすべて使い切りました。フォルダーの中を片付けてください"},
};

}  // namespace

QString CannotReadFileMessage(const QString& FileName, const QString& Detail) {
  return WithDetail(QStringLiteral("「%1」を読み込めませんでした").arg(ShownName(FileName)), Detail);
}

QString CannotSaveFileMessage(const QString& FileName, const QString& Detail) {
  return WithDetail(QStringLiteral("「%1」を保存できませんでした").arg(ShownName(FileName)), Detail);
}

QString ReasonWithSystemText(const QString& Reason, const QString& SystemText) {
  const QString system = SystemText.trimmed();
  return system.isEmpty() ? Reason : Reason + QStringLiteral("（") + system + QStringLiteral("）");
}

QString SystemErrorReason(int Error) {
  // Stays in place for a number the table does not list; the system text then carries the detail.
  QString reason = QStringLiteral("システムのエラーです");
  // The loop does not stop at a match, so a number entered twice would take its last text.
  for (const auto& known : kSystemReasons)
    if (known.Error == Error) reason = QString::fromUtf8(known.Reason);
  return ReasonWithSystemText(reason, QString::fromLocal8Bit(std::strerror(Error)));
}

QString CannotOpenFileReason(const QString& FileName, const QString& SystemText) {
  const QFileInfo info(FileName);
  QString reason;
  // The order matters: a missing file is also unreadable, and a folder may be too, so both are
  // ruled out before permissions are blamed. A link whose target is gone counts as missing.
  if (!info.exists())
    reason = QStringLiteral("ファイルがありません。移されたか消されていないか確かめてください");
  else if (info.isDir())
    reason = QStringLiteral("ファイルではなくフォルダーです");
  else if (!info.isReadable())
    reason = QStringLiteral("読み取りが許されていません。ファイルの権限を確かめてください");
  else
    reason = QStringLiteral("ファイルを開けませんでした。ほかのプログラムが使っていないか確かめてください");
  // Both values go in by one arg call, so a "%2" inside a file name is not replaced.
  return QStringLiteral("「%1」を開けません：%2").arg(FileName, ReasonWithSystemText(reason, SystemText));
}

QString CannotReadFileReason(const QString& FileName, const QString& SystemText) {
  return QStringLiteral("「%1」を読み込めません：%2")
      .arg(FileName,
           ReasonWithSystemText(
               QStringLiteral("ファイルを読み取れませんでした。ディスクやファイルの状態を確かめてください"),
               SystemText));
}
