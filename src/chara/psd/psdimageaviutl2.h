#pragma once

#include "chara/psd/psdelementlist.h"
#include "chara/psd/psdimagebitmap.h"
#include "chara/psd/psdimageflip.h"

// The image every window of the character tool holds: a PSD with the
// layer-name rules applied, its elements and parts, and its mirror variants.
class TPSDImageAviUtl2 : public TPSDImageAviUtl2Filter {
 public:
  TPSDImageAviUtl2();
  ~TPSDImageAviUtl2() override;

  // Loads the file, then invents "*" marks when the image has none, and
  // derives the elements and the mirror items.
  void LoadFromFile(const QString& FileName) override;
  void LoadFromBytes(std::shared_ptr<const TFileBytes> Bytes) override;

  // Some layer name, anywhere in the tree, begins with "*".
  bool HasStarLayer() const;
  // In every list of siblings that holds more than one leaf, marks each leaf
  // with "*" (its name and path text change): every folder with two or more
  // leaf layers becomes an exclusive group.
  void ApplyVirtualStar();
  // The next Bitmap read renders again.
  void Invalidate() { FRendered = false; }
  // Sets FlipMode and shows the mirror variant Flip of every shown item.
  void ApplyFlip(int Flip);

  // Shows the part named Part below the element named Element (see the
  // search modes in the source); true when found.
  bool SetElementPart(const QString& Element, const QString& Part);
  // The part with that ElementPartIndex; empty names change nothing.
  bool SetElementPartIndex(int Index);
  // Part number Part (from 1) of the element at ElementIndex of Elements.
  bool SetElementIndexPartIndex(int ElementIndex, int Part);

  TPSDElementList& Elements() { return FElements; }
  TPSDImageFlipLayer& Flip() { return FFlip; }

 private:
  void ClearDerived();
  void DeriveFromTree();

  TPSDElementList FElements;
  TPSDImageFlipLayer FFlip;
};
