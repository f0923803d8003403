#pragma once

#include <QString>

// Texts a user reads when a file cannot be used. Every tool says the same
// thing the same way: a Japanese sentence that names the file, then the
// reason in Japanese (what happened and what to do), where the system's own
// error text may follow in parentheses for whoever looks deeper.

// "「name」を読み込めませんでした：detail". FileName may be a whole path; only
// its file name is shown. An empty Detail leaves the sentence alone.
QString CannotReadFileMessage(const QString& FileName, const QString& Detail);

// "「name」を保存できませんでした：detail", as above for a file that could not
// be written.
QString CannotSaveFileMessage(const QString& FileName, const QString& Detail);

// Reason + "（" + SystemText + "）", or Reason alone when SystemText is empty.
QString ReasonWithSystemText(const QString& Reason, const QString& SystemText);

// The reason for the system's error number Error (errno), in Japanese with
// what the user can do, the system's own text in parentheses.
QString SystemErrorReason(int Error);

// "「path」を読み込めません：reason" for a file that was opened but could not
// be read.
QString CannotReadFileReason(const QString& FileName, const QString& SystemText);

// "「path」を開けません：reason" for a file that could not be opened for
// reading; the reason follows from what stands at FileName now.
QString CannotOpenFileReason(const QString& FileName, const QString& SystemText);
