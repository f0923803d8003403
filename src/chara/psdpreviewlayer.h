#pragma once

#include <QString>

class TPSDImageAviUtl2;

// The picture's layer selection from before a page showed parts for preview
// only, so the page can put it back: a previewed part must never become part
// of a costume. Not owning; user-interface thread only.
class TPSDPreviewLayer {
 public:
  // Remembers Image's selection, unless one is remembered already (the first
  // preview counts, not the ones after it). Nothing for no image.
  void Record(TPSDImageAviUtl2* Image);
  // Gives Image the remembered selection back and forgets it; false, with
  // nothing done, when none is remembered or there is no image. The picture
  // is not rendered here.
  bool Undo(TPSDImageAviUtl2* Image);
  void Clear();
  bool IsRecorded() const { return FRecorded; }

 private:
  QString FLayerStr;
  bool FRecorded = false;
};
