#pragma once

#include <QPointer>

#include "chara/charapsditem.h"
#include "chara/psd/psdelementlist.h"
#include "controls/imagelist.h"
#include "controls/listboxrttiedit.h"

// Draws one row of the part list: the striped row, then in a square as high
// as the row at its left the icon of the part's first eye slot, over it the
// icon of its first talk slot, in the next square the icon of its first song
// slot, and the caption after the two squares. No costume, or a part in no
// slot, shows no icon; a slot beyond an image list's pictures shows none.
void DrawPartRow(QPainter& Painter, int Index, const QRect& Rect, bool Active, const QString& Caption,
                 const TCharaPSDItem* Config, int PartIndex, const TImageList& Eye, const TImageList& Talk,
                 const TImageList& Song);

// The part list box: a striped stored-list editor whose rows show which eye,
// talk and song state of a costume each part is. T has an ElementPartIndex.
// The costume and the three image lists are not owned.
template <typename T>
class TListBoxEditPart : public TListBoxRTTIEditColor<T> {
 public:
  using TListBoxRTTIEditColor<T>::TListBoxRTTIEditColor;

  TCharaPSDItem* Config() const { return FConfig; }
  void SetConfig(TCharaPSDItem* Value) {
    FConfig = Value;
    this->viewport()->update();
  }
  void SetImageLists(const TImageList* Eye, const TImageList* Talk, const TImageList* Song) {
    FImageListEye = Eye;
    FImageListTalk = Talk;
    FImageListSong = Song;
  }
  // What row Index shows: parts that share a caption are told apart by
  // their layers (PartRowCaption).
  QString RowText(int Index) const {
    if (this->List() && Index >= 0 && Index < this->List()->Count())
      return PartRowCaption(*this->List(), Index);
    return this->item(Index) ? this->item(Index)->text() : QString();
  }

 protected:
  void DrawItem(QPainter& Painter, int Index, const QRect& Rect, TOwnerDrawState State) override {
    static const TImageList kNone;
    const auto* part = static_cast<const T*>(this->RowItem(Index));
    DrawPartRow(Painter, Index, Rect, State.Selected || State.Focused, RowText(Index),
                part ? FConfig.data() : nullptr, part ? part->ElementPartIndex() : 0,
                FImageListEye ? *FImageListEye : kNone, FImageListTalk ? *FImageListTalk : kNone,
                FImageListSong ? *FImageListSong : kNone);
  }

 private:
  // A costume may be freed while the list still shows its parts.
  QPointer<TCharaPSDItem> FConfig;
  const TImageList* FImageListEye = nullptr;
  const TImageList* FImageListTalk = nullptr;
  const TImageList* FImageListSong = nullptr;
};
