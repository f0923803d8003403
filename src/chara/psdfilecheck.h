#pragma once

#include <QString>
#include <exception>

class TPSDImageAviUtl2;

// Why a character's PSD cannot be shown, in one form for every place that
// tells the user: the sentence of CannotReadFileMessage naming the file (no
// folder, so the text stays readable in a message box), then the reason
// ("「girl.psd」を読み込めませんでした：Unsupported PSD: 16 bits per channel;
// only 8 bits are read").
QString PsdErrorText(const QString& FileName, const QString& Reason);
QString PsdErrorText(const QString& FileName, const std::exception& E);

// Loads FileName into Image (header and layer records; pixels are read
// when drawn). Returns the error text, empty when the file loaded with a
// canvas; on an error Image holds no canvas and no layers. Never raises.
// Any thread, for an image only that thread uses.
QString LoadPsdFile(TPSDImageAviUtl2& Image, const QString& FileName);

// LoadPsdFile into a picture of its own: whether FileName can become a
// character at all. Any thread.
QString CheckPsdFile(const QString& FileName);

// Leaves Image without canvas and layers. Never raises.
void ClearPsdImage(TPSDImageAviUtl2& Image);
