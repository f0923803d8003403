#pragma once

#include <QByteArray>
#include <QStringList>

class TFileStreamBuf;
class TPSDImage;

// What a painting program can put into a PSD that composing here leaves out
// (blend modes without a formula of their own are drawn as normal; clipping,
// masks, folder modes, adjustments, styles and fill settings not at all).
// Shape and fill layers are not among them: the program stores the pixels
// they show, and those are drawn.
// Bits, so that one layer can use several.
enum TPsdFeature : quint32 {
  pfClipping = 1u << 0,
  pfLayerMask = 1u << 1,
  pfVectorMask = 1u << 2,
  pfAdjustment = 1u << 3,
  pfFolderBlend = 1u << 4,
  pfBlendMode = 1u << 5,
  pfLayerStyle = 1u << 6,
  pfAdvancedBlend = 1u << 7,
};

// The features an additional layer block uses: Key is its key, Block the
// block from its length field on; a vector mask or a fill counts only
// together (see PsdUnusedFeatures), as bits of its own that PsdUnusedFeatures
// takes out. 0 for blocks that change nothing drawn or are drawn. Reads
// Block; never raises on a short block (reads nothing).
quint32 PsdBlockFeature(const QByteArray& Key, TFileStreamBuf& Block);

// The features any layer record of Image uses (TPsdFeature bits).
quint32 PsdUnusedFeatures(const TPSDImage& Image);

// One Japanese name per feature bit in Features, in a fixed order.
QStringList PsdFeatureNames(quint32 Features);

// The sentence a user reads when FileName (shown without its folder) uses
// Features; empty for none.
QString PsdFeatureNotice(const QString& FileName, quint32 Features);
