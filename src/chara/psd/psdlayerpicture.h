#pragma once

#include <QImage>
#include <QRect>

class TPsdFileLayer;

// Where a picture of Width x Height goes inside Target: scaled by
// min(Target width / Width, Target height / Height), keeping its aspect, and
// centred. Target itself when either side is 0 or less. Products are 64-bit,
// so any side a file can give is safe.
QRect FitRect(qint64 Width, qint64 Height, const QRect& Target);

// The layer alone in a Side x Side square on white: its pixels with their
// opacity, fitted by FitRect and sampled (nearest pixel); of a layer not read
// yet only the sampled rows are read where its channels allow (see
// SampleLayer). Plain white for a layer without channels, one of exactly
// five (a user mask), an empty one, or one whose file is gone. Raises what
// reading the layer raises. User-interface thread (it reads the image's file).
QImage LayerPicture(TPsdFileLayer& Layer, int Side);
