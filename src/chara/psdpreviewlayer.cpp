/*
 * Holds one layer visibility string between Record and Undo; Undo also invalidates the picture and
 * empties the record, so a later Record starts afresh.
 */
#include "chara/psdpreviewlayer.h"

#include "chara/psd/psdimageaviutl2.h"

void TPSDPreviewLayer::Record(TPSDImageAviUtl2* Image) {
  if (FRecorded || !Image) return;
  FLayerStr = Image->LayerVisibleString();
  FRecorded = true;
}

bool TPSDPreviewLayer::Undo(TPSDImageAviUtl2* Image) {
  if (!FRecorded || !Image) return false;
  Image->SetLayerVisibleString(FLayerStr);
  Image->Invalidate();
  Clear();
  return true;
}

void TPSDPreviewLayer::Clear() {
  FLayerStr.clear();
  FRecorded = false;
}
