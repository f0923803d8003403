#pragma once

#include <QString>

#include "persistence/rttipersistentinilist.h"

// One choice of an expression: the part Part shown for the element Element.
class TListViewFacePart : public TRTTIPersistentIni {
  Q_OBJECT
  Q_PROPERTY(QString Element READ Element WRITE SetElement)
  Q_PROPERTY(QString Part READ Part WRITE SetPart)
  RTTI_FIELD(QString, Element, QString())
  RTTI_FIELD(QString, Part, QString())
 public:
  using TRTTIPersistentIni::TRTTIPersistentIni;
};

// The parts of one expression. The alias writer's expression object carries
// it as "[n]" list text; the character tool stores it with each expression.
// It lives beside the alias writer so that the writer needs nothing of the
// PSD library: ElementToPSD takes any image that can show a part by names.
class TListViewFaceParts : public TRTTIPersistentIniList<TListViewFacePart> {
 public:
  // First part whose Element equals AElement without regard to case, -1 when none.
  int IndexOfElement(const QString& AElement) const;

  // Shows every entry's part in the image, in list order (SetElementPart of
  // the character tool's image, or anything with the same call).
  template <class TImage>
  void ElementToPSD(TImage& Image) const {
    for (const TListViewFacePart* part : *this) Image.SetElementPart(part->Element(), part->Part());
  }
};
