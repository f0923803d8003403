#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include "chara/charafaceitem.h"
#include "chara/charaitem.h"
#include "chara/charapsditem.h"
#include "chara/psd/psdelementlist.h"
#include "chara/psd/psdimageaviutl2.h"

// What a character window owns of the selected character: the character
// list, the selected one's costumes, expressions and elements, and the one
// picture every page of the window draws and edits. User-interface thread.
class TCharaWindowModels {
 public:
  // Points the character list at its file and reads it.
  TCharaWindowModels();

  TCharaList Charas;
  TCharaPSDList CharaPSDs;
  TCharaFaceList Faces;
  TPSDElementList Elements;
  TPSDImageAviUtl2 PsdImage;

  // Loads Chara's PSD into the picture and its lists. A PSD that is missing
  // or cannot be read leaves the picture empty and the elements empty and
  // unwritable: an element file is never filled from another character's
  // picture (PictureError says why). A list file that cannot be read leaves
  // its list empty. Returns the lists' error texts, none when they loaded.
  QStringList Load(const TCharaItem& Chara);
  // True after Load when the picture holds the character's PSD.
  bool PictureLoaded() const { return FPictureLoaded; }
  // Why the PSD did not load (PsdErrorText); empty when it did.
  QString PictureError() const { return FPictureError; }
  // True when the PSD of the last Load is no longer the file that was read
  // (saved over, removed or made since): the picture and the element
  // lists may describe layers the file no longer has.
  bool PictureChanged() const;
  // What the loaded PSD uses that the picture leaves out (TPsdFeature
  // bits); 0 when it did not load.
  quint32 PictureFeatures() const { return FPictureFeatures; }

 private:
  bool FPictureLoaded = false;
  QString FPictureError;
  QString FLoadedFile;
  // What the file looked like when it was read; invalid when it was missing.
  QDateTime FLoadedStamp;
  qint64 FLoadedSize = -1;
  quint32 FPictureFeatures = 0;
};
