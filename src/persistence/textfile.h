#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class TSaveTicket;

// Line and file helpers with the string-list rules every stored file relies
// on: an empty text has no lines; CR LF, LF and CR each end a line; a final
// line break adds no empty line.
QStringList SplitTextLines(QStringView Text);

// Every line followed by CR LF, the last one included.
QString JoinTextLines(const QStringList& Lines);

// Removes characters up to U+0020 (blanks and control characters) at both ends.
QString TrimControl(QStringView Text);
QString TrimControlLeft(QStringView Text);
// The same without copying: a view into Text.
QStringView TrimControlView(QStringView Text);
// Text itself (shared, no copy) when it has nothing to trim at its start.
QString TrimControlLeft(const QString& Text);

// Folds A-Z to a-z and leaves every other character as it is: names of
// sections and tools match without case in these letters only.
QString LowerAsciiLetters(const QString& Text);

// The whole file's bytes; EFileError when it cannot be opened or read.
QByteArray ReadWholeFile(const QString& FileName);

// The text of a stored file that must be strict UTF-8 (a leading byte-order
// mark skipped); EEncodingError names the file and the offset of the first
// bad byte, EFileError a file that cannot be read.
QString LoadTextStrictUtf8(const QString& FileName);
// The same for a file's bytes already read.
QString DecodeStrictUtf8(QByteArrayView Bytes, const QString& FileName);
// The same, split into lines.
QStringList LoadTextFileStrictUtf8(const QString& FileName);

enum class TByteOrderMark { Without, With };

// Writes the lines as UTF-8 with CR LF after every line, through an atomic
// replace: on failure EFileError names the file and the old file stays as it was.
void SaveTextFileUtf8(const QString& FileName, const QStringList& Lines, TByteOrderMark Mark);

// The one writer of whole files: every byte is written and flushed before
// an atomic replace, so a failure (a full disk included) raises EFileError
// and leaves the old file whole. A link at FileName is replaced by the new
// file, never written through; a file it replaces keeps its permissions.
// Removes stale temporaries an earlier, killed save of the same file left
// beside it (RemoveSaveLeftovers).
// Takes its place among the file's saves at the call (saveorder.h): it is
// never overtaken by a save asked before it.
void SaveWholeFile(const QString& FileName, const QByteArray& Bytes);
// The same for values taken when Ticket was: false, with nothing written,
// when a save asked later has written the file already.
bool SaveWholeFileInOrder(const TSaveTicket& Ticket, const QByteArray& Bytes);

// The text of a stored file of the system from its bytes, decoded as
// ClassifyStoredText chooses (a byte-order mark never part of the text).
// A file that cannot be decoded whole (Damaged) raises EEncodingError naming
// the file and the offset of the first bad byte.
QString DecodeStoredText(QByteArrayView Bytes, const QString& FileName);

// Reads a stored file of the system into Lines through DecodeStoredText.
// False when the file is missing or cannot be read or decoded; Failure (when
// given) then says why, "" for a missing file. Decoding failures and the
// fallback to code page 932 go to the debug output. Lines is replaced only
// on success.
bool LoadTextUtf8OrAnsi(QStringList& Lines, const QString& FileName, QString* Failure = nullptr);

// Reads a whole foreign text file (song projects, alias files, voice texts)
// with DecodeTextDetectEncoding. Callers test that the file exists first; a
// file that cannot be opened or read raises EFileError.
QString LoadTextFileDetectEncoding(const QString& FileName);
