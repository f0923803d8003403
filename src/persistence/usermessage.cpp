#include "persistence/usermessage.h"

#include <QFileInfo>
#include <cerrno>
#include <cstring>

namespace {

QString WithDetail(const QString& Sentence, const QString& Detail) {
  return Detail.trimmed().isEmpty() ? Sentence : Sentence + QStringLiteral("：") + Detail.trimmed();
}

QString ShownName(const QString& FileName) {
  const QString name = QFileInfo(FileName).fileName();
  return name.isEmpty() ? FileName : name;
}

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
  QString reason;
  switch (Error) {
    case ENOSPC:
    case EDQUOT:
      reason = QStringLiteral("ディスクの空きがありません。空きを作ってから、もう一度保存してください");
      break;
    case EACCES:
    case EPERM:
      reason = QStringLiteral("書き込みが許されていません。ファイルとフォルダーの権限を確かめてください");
      break;
    case EROFS:
      reason = QStringLiteral("読み取り専用の場所なので書き込めません");
      break;
    case ENOENT:
      reason = QStringLiteral("フォルダーがありません。消されたか名前が変わっていないか確かめてください");
      break;
    case ENOTDIR:
      reason = QStringLiteral(
          "フォルダーのあるべき所にファイルがあります。そのファイルを移すか名前を変えてください");
      break;
    case EISDIR:
      reason = QStringLiteral("同じ名前のフォルダーがあります。そのフォルダーを移すか名前を変えてください");
      break;
    case ENAMETOOLONG:
      reason = QStringLiteral("名前が長すぎます。短い名前のフォルダーに置いてください");
      break;
    case EFBIG:
      reason = QStringLiteral("ファイルが大きすぎて、この場所には書き込めません");
      break;
    case EIO:
      reason = QStringLiteral("ディスクの読み書きに失敗しました。ディスクの状態を確かめてください");
      break;
    case EMFILE:
    case ENFILE:
      reason = QStringLiteral(
          "開いているファイルが多すぎます。ほかのプログラムを閉じてから、もう一度試してください");
      break;
    case EBUSY:
    case ETXTBSY:
      reason = QStringLiteral(
          "ほかのプログラムが使っています。そのプログラムを閉じてから、もう一度試してください");
      break;
    case EEXIST:
      reason = QStringLiteral("一時ファイルの名前をすべて使い切りました。フォルダーの中を片付けてください");
      break;
    default:
      reason = QStringLiteral("システムのエラーです");
      break;
  }
  return ReasonWithSystemText(reason, QString::fromLocal8Bit(std::strerror(Error)));
}

QString CannotOpenFileReason(const QString& FileName, const QString& SystemText) {
  const QFileInfo info(FileName);
  QString reason;
  if (!info.exists())
    reason = QStringLiteral("ファイルがありません。移されたか消されていないか確かめてください");
  else if (info.isDir())
    reason = QStringLiteral("ファイルではなくフォルダーです");
  else if (!info.isReadable())
    reason = QStringLiteral("読み取りが許されていません。ファイルの権限を確かめてください");
  else
    reason = QStringLiteral("ファイルを開けませんでした。ほかのプログラムが使っていないか確かめてください");
  return QStringLiteral("「%1」を開けません：%2").arg(FileName, ReasonWithSystemText(reason, SystemText));
}

QString CannotReadFileReason(const QString& FileName, const QString& SystemText) {
  return QStringLiteral("「%1」を読み込めません：%2")
      .arg(FileName,
           ReasonWithSystemText(
               QStringLiteral("ファイルを読み取れませんでした。ディスクやファイルの状態を確かめてください"),
               SystemText));
}
