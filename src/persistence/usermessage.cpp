#include "persistence/usermessage.h"

#include <QFileInfo>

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
