#pragma once

#include <QImage>
#include <QString>
#include <memory>
#include <optional>

#include "chara/psd/filestreambuf.h"
#include "chara/psd/psdcompose.h"
#include "chara/psd/psdfilelayer.h"
#include "chara/psd/psdfileresource.h"
#include "chara/psd/psdfiletree.h"
#include "chara/psd/psdfiletreeexs.h"

// A layered PSD image (8-bit RGB, classic layout): header, thumbnail and
// layer records, read by LoadFromFile from the head of the file into memory.
// Pixels are read from the file per layer the first time the layer is drawn;
// a file changed on disk since the load is read only while its layer records
// are still the same (see Render). User-interface thread only.
class TPSDImage {
 public:
  TPSDImage();
  virtual ~TPSDImage();
  TPSDImage(const TPSDImage&) = delete;
  TPSDImage& operator=(const TPSDImage&) = delete;

  // Reads the file's header, thumbnail and layer records. A name without the
  // ".psd" extension (any case) or a file without the "8BPS" signature gives
  // an image without layers and no error. A damaged file raises EReadError
  // or EPsdError; the layers read so far then stay, and the image can be
  // loaded again. A file that is not 8-bit RGB of version 1 raises EPsdError
  // "Unsupported PSD: ...". EFileError when the file cannot be read.
  virtual void LoadFromFile(const QString& FileName);
  // The same over bytes already in memory, whatever their name.
  virtual void LoadFromBytes(std::shared_ptr<const TFileBytes> Bytes);

  TPsdFileLayers& Layers() { return FLayers; }
  const TPsdFileLayers& Layers() const { return FLayers; }
  TPsdFileLayer& LayerRoot() { return FLayerRoot; }
  // The root list: one node, the root ("!v1"), whose children are the
  // image's top-level layers. Empty until a load succeeded.
  TPsdFileTrees& Trees() { return FTrees; }
  const TPsdFileTrees& Trees() const { return FTrees; }
  // Every node in visibility-string order, the root last.
  const TPsdFileTreeExs& TreeLists() const { return FTreeLists; }

  // Every node back to the visibility of the file's flags.
  void VisibleInit();
  // The nodes' visibility as text; the image's FlipMode then becomes the
  // text's mirror mode.
  QString LayerVisibleString();
  // Applies such a text with this image's FlipMode as the mirror mode
  // written; an empty text means VisibleInit.
  void SetLayerVisibleString(const QString& Text);
  const TPsdFileResource& Resource() const { return FResource; }
  const QImage& BitmapThumbnail() const { return FResource.FThumbnail.FBitmap; }
  QString FileName() const { return FFileName; }
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  int Version() const { return FVersion; }
  int Channel() const { return FChannel; }
  int DataBit() const { return FDataBit; }
  int ColorMode() const { return FColorMode; }
  qint64 LayerMaskLength() const { return FLayerMaskLength; }
  qint64 LayerLength() const { return FLayerLength; }
  int LayerCount() const { return FLayerCount; }
  int FlipMode() const { return FFlipMode; }
  void SetFlipMode(int Value) { FFlipMode = Value; }
  // Counts the loads: the layers and nodes of an earlier count are freed.
  int LoadCount() const { return FLoadCount; }

  // Composes the visible layers into the bitmap (canvas size, straight
  // colour, cleared to transparent black); hidden folders hide everything in
  // them. A layer's file data is read the first time it is drawn and kept
  // as stored (see TLayerRows): its rows are decoded as they are composed,
  // only the pixels that show, straight into the canvas. When the file no
  // longer exists the bitmap stays cleared and the image counts as not
  // rendered. A channel that is drawn and does not decode raises EPsdError
  // naming the layer and the channel; so does a file that was cut meanwhile.
  // A file changed on disk since the load raises EPsdError unless its layer
  // records are still the same (then the new bytes are drawn, and nothing
  // read before is used again): the owner has to load it again. After an
  // error the bitmap is cleared. Never faults,
  // whatever another program does to the file meanwhile: nothing is mapped.
  //
  // Only what changed is composed again: the canvas keeps the last render,
  // and the rectangle that the layers drawn now but not then (or then but
  // not now, or in another order) cover is cleared and composed again (a
  // layer never drawn before with its whole rectangle). The layers read for
  // the first time are read at the same time on several threads, and the
  // composing is spread over them (see PsdThreadCount).
  // The picture is the same, byte for byte, as a full render's.
  void Render();
  // The picture the visible layers make, Width x Height, each pixel the
  // canvas pixel nearest to its centre: exactly the full render sampled so,
  // without making it. Reads only the sampled rows of layers not read yet
  // (of raw and PackBits channels, by their row counts; a layer with other
  // channels is decoded whole and kept) and leaves the canvas as it was.
  // Empty when the file is gone or nothing is loaded. Raises as Render does.
  QImage RenderThumbnail(int Width, int Height);
  // The pixel layers a render draws now, bottom-most first; for a file
  // without layer records (a flattened one), a layer of its merged picture.
  std::vector<TPsdFileLayer*> DrawnLayers() const;
  // The rendered picture (QImage::Format_ARGB32), rendering first when the
  // visibility changed since (see Invalidate).
  const QImage& Bitmap();
  bool Rendered() const { return FRendered; }
  // The blend functions by mode that Render and ImageToBitmap draw with.
  const TBlendSpanTable& BlendTable() const { return FBlendModeBMPFuncs; }

  // A reader of the bytes the layers' pixels are read from: the file of the
  // last load (or the bytes it was loaded from), nothing when the file no
  // longer exists or nothing was loaded. EPsdError as told under Render when
  // the file changed since the load.
  std::optional<TFileRangeReader> OpenPixelSource();

 protected:
  void ClearLayers();

  TPsdFileLayer FLayerRoot;
  TPsdFileLayers FLayers;
  TPsdFileTrees FTrees;
  TPsdFileTreeExs FTreeLists;
  QImage FBitmap;
  TPsdFileResource FResource;
  int FVersion = 0;
  int FChannel = 0;
  int FHeight = 0;
  int FWidth = 0;
  int FDataBit = 0;
  int FColorMode = 0;
  qint64 FLayerMaskLength = 0;
  qint64 FLayerLength = 0;
  int FLayerCount = 0;
  QString FFileName;
  int FFlipMode = 0;
  bool FRendered = false;
  int FLoadCount = 0;
  // What the canvas holds: the layers drawn by the last render of load
  // FDrawnLoad (-1: nothing to build on).
  std::vector<TPsdFileLayer*> FDrawnLayers;
  int FDrawnLoad = -1;
  TBlendSpanTable FBlendModeBMPFuncs;
  std::shared_ptr<const TFileBytes> FSource;
  // A file without layer records is drawn as its merged picture: this layer
  // stands for it (not in FLayers, no tree node). nullptr otherwise.
  std::unique_ptr<TPsdFileLayer> FMergedLayer;

 private:
  void ReadFile(const QString& FileName);
  void PrepareLayers(const std::vector<TPsdFileLayer*>& Drawn);
  void DropPixels();
  QRect ChangedArea(const std::vector<TPsdFileLayer*>& Drawn, std::vector<TRowSpan>& Rows) const;
  void ReadBytes(std::shared_ptr<const TFileBytes> Bytes);
  std::shared_ptr<const TFileBytes> ReadChangedFile() const;
  void ReadHeader(TFileStreamBuf& Stream);
  void ReadResources(TFileStreamBuf& Stream);
  void ReadThumbnail(TFileStreamBuf& Stream);
  void ReadLayers(TFileStreamBuf& Stream);
  void ReadLayerRecord(TFileStreamBuf& Stream, TPsdFileLayer& Layer);
  void ReadLayerExtraData(TFileStreamBuf& Extra, TPsdFileLayer& Layer);
  void AddMergedLayer(qint64 Address);
  void BuildTrees();
};
