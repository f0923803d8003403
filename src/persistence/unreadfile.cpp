#include "persistence/unreadfile.h"

#include "persistence/exception.h"

TUnreadFile::TUnreadFile() = default;
TUnreadFile::~TUnreadFile() = default;

void TUnreadFile::Failed(const QString& FileName, const QString& Reason) {
  FFailure = std::make_unique<TFailure>(TFailure{FileName, Reason});
}

void TUnreadFile::CheckSave(const QString& FileName) const {
  if (!FFailure || FFailure->FileName != FileName) return;
  throw EFileError(QStringLiteral("The file \"%1\" was not saved: it could not be read (%2), and saving "
                                  "would replace what it holds. Mend or move the file, then open it again.")
                       .arg(FileName, FFailure->Reason));
}
