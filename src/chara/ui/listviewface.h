#pragma once

#include <QString>
#include <functional>

#include "chara/charafaceitem.h"
#include "chara/ui/charaentrylistof.h"

class TListViewFaceParts;

// The cache key part of an expression's choices: every entry's element and
// part, length-prefixed so that no two different lists give the same text.
QString FaceKeyText(const TListViewFaceParts& Faces);

// The expression list of a character: one thumbnail per expression (the
// character's PSD in its own visibility with the expression's parts shown,
// cut out as the expression says) with its name, at four zoom steps. Every
// change it makes is saved to the expression file at once; its shortcuts
// always work. The list is not owned. User-interface thread only.
class TListViewFace : public TCharaEntryListOf<TCharaFaceList, TCharaFaceItem> {
  Q_OBJECT
 public:
  explicit TListViewFace(QWidget* AOwner = nullptr);
  ~TListViewFace() override;

  // Shows Faces (not owned; may be null), the expressions of the character
  // whose PSD is PSDFileName; an open cut-out edit ends.
  void ShowList(const QString& PSDFileName, TCharaFaceList* Faces);
  TCharaFaceList* Faces() const { return List(); }
  TCharaFaceItem* Face(int Index) const { return Entry(Index); }
  TCharaFaceItem* SelectedFace() const { return Face(ItemIndex()); }

 protected:
  QString ThumbnailKey(int Index) const override;
  std::function<void(TPSDImageAviUtl2&)> PictureState(int Index) const override;

 private:
  void MoveItem(int From, int To) override;
};
