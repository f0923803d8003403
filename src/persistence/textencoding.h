#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Strict UTF-8 check (RFC 3629: no overlong forms, no surrogates, nothing
// above U+10FFFF, no cut-off sequence). HasHighByte tells whether a
// multi-byte sequence was met. When ErrorOffset is given and the bytes are
// invalid, it receives the offset of the sequence that failed.
bool IsValidUTF8(QByteArrayView Bytes, bool& HasHighByte, qsizetype* ErrorOffset = nullptr);

// Decodes bytes in the ANSI code page of the systems the tools are made for:
// Windows-31J (code page 932, Shift-JIS with the NEC and IBM extensions,
// 0x5C a backslash). Bytes that do not map become the decoder's substitute.
QString DecodeAnsi(QByteArrayView Bytes);
// The reverse, for writing text another program reads in code page 932.
QByteArray EncodeAnsi(const QString& Text);

// How a stored file of the system reads: by its byte-order mark (UTF-8,
// UTF-16 LE or BE); without one as UTF-8, or in code page 932 for an older
// file that does not read as UTF-8 or whose only multi-byte sequences are
// pairs of half-width katakana bytes ("ﾃｽ" reads as "ý" in UTF-8). Damaged
// is a file that cannot be decoded whole: UTF-16 with a byte left over or a
// lone surrogate, a file with the UTF-8 mark that is not valid, or one
// without a mark whose telling UTF-8 sequences outnumber its bad bytes.
// Decoding any of them otherwise would turn characters into something else,
// and the next save would write that back, so such a file must not be read.
enum class TStoredEncoding { Utf8, Utf16LE, Utf16BE, Ansi, Damaged };

// Chooses how a stored file's bytes read (mark included); for Damaged,
// BadOffset receives the offset of the first bad byte in Bytes, and for Ansi
// that of the first byte that is not UTF-8 when there is one.
TStoredEncoding ClassifyStoredText(QByteArrayView Bytes, qsizetype* BadOffset = nullptr);

// The text of UTF-16 code units in the given byte order, the byte-order
// mark already taken off: what follows is decoded as it stands, a leading
// U+FEFF kept as a character of the text.
QString DecodeUtf16(QByteArrayView Body, bool BigEndian);

// Decodes a foreign text by its byte-order mark (UTF-8, UTF-16 LE or BE),
// else as UTF-8 when it is valid UTF-8 holding a multi-byte sequence or
// mostly UTF-8 with a few bad bytes (each then the replacement character),
// else in code page 932. The mark is never part of the result.
QString DecodeTextDetectEncoding(QByteArrayView Bytes);
