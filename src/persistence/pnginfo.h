#pragma once

#include <QByteArrayView>

// How a PNG file marks transparency, read from its chunks rather than its
// pixels: an alpha channel, or a tRNS chunk naming one transparent colour
// (true colour and grey) or alpha values for palette entries.
enum class TPngTransparencyKind { None, Bit, Partial };

struct TPngTransparency {
  TPngTransparencyKind Kind = TPngTransparencyKind::None;
  // The transparent colour as 0x00BBGGRR when Kind is Bit (the tRNS colour,
  // or the palette colour of the first fully transparent entry); else 0.
  int Color = 0;
};

// Reads the signature, the header and the chunks up to the image data.
// Anything that is not a well-formed PNG start gives None; every length is
// checked against the bytes that remain.
TPngTransparency ReadPngTransparency(QByteArrayView Png);
