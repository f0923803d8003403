/*
 * Remembers the latest failed read and makes CheckSave throw when that same file name comes up for
 * saving.
 */
#include "persistence/unreadfile.h"

#include "persistence/exception.h"

TUnreadFile::TUnreadFile() = default;
TUnreadFile::~TUnreadFile() = default;

void TUnreadFile::Failed(const QString& FileName, const QString& Reason) {
  FFailure = std::make_unique<TFailure>(TFailure{FileName, Reason});
}

void TUnreadFile::CheckSave(const QString& FileName) const {
  // Names must match character for character; with no failure kept, every save passes.
  if (!FFailure || FFailure->FileName != FileName) return;
  throw EFileError(
      QStringLiteral("「%1」は読み込めなかったため（%2）、上書きせずにそのままにしました。ファイルを"
                     "直すか移してから、開き直してください")
          .arg(FileName, FFailure->Reason));
}
