#pragma once

#include <QString>

// Texts a user reads when a file cannot be used. Every tool says the same
// thing the same way: a Japanese sentence that names the file, then the
// reader's own technical detail (often English, as the readers raise it), so
// the user knows which file and a developer still has the exact cause.

// "「name」を読み込めませんでした：detail". FileName may be a whole path; only
// its file name is shown. An empty Detail leaves the sentence alone.
QString CannotReadFileMessage(const QString& FileName, const QString& Detail);

// "「name」を保存できませんでした：detail", as above for a file that could not
// be written.
QString CannotSaveFileMessage(const QString& FileName, const QString& Detail);
