#pragma once

#include <QPointer>
#include <functional>

#include "chara/psd/psdelementlist.h"
#include "chara/ui/frametoollistbox.h"
#include "chara/ui/listboxeditpart.h"
#include "controls/imagelist.h"

class QMenu;
class TPSDImageAviUtl2;
class TPSDPreviewLayer;

// The parts of one element with "上へ", "下へ" and "逆順". A click shows the
// part in the picture (a preview); the eye and mouth page assigns the
// selected part to the costume's slots, and the rows show which slots each
// part holds. Costume, parts, picture and preview record are not owned.
class TFramePSDElementPartsList : public TFrameToolListBox {
  Q_OBJECT
 public:
  explicit TFramePSDElementPartsList(QWidget* AOwner = nullptr);
  ~TFramePSDElementPartsList() override;

  // No costume hides the frame. Otherwise shows Parts (null: none) of the
  // element named Element for the costume Config.
  void ShowList(TCharaPSDItem* Config, const QString& Element, TPSDElementParts* Parts);
  void SetPSDImage(TPSDImageAviUtl2* Value) { FPSDImage = Value; }
  // Where a click records the picture's selection before it shows a part.
  void SetPreviewLayer(TPSDPreviewLayer* Value) { FPreviewLayer = Value; }
  void SetPopupMenu(QMenu* Menu);

  // The selected part's caption (empty when none) and element-part index
  // (-1 when none).
  QString GetSelectPartsName() const;
  int GetSelectItemElementPartsIndex() const;
  TPSDElementPart* SelectedPart() const;
  int ItemHeight() const;
  QString Element() const { return FElement; }

  // Assigns the selected part to eye, talk or song state Tag (0 takes it out
  // of every state of that kind) and reports the change. Without a selected
  // part, a costume or with a Tag out of range nothing happens.
  void EyeBlinkChange(int Tag);
  void LipTalkChange(int Tag);
  void LipSongChange(int Tag);
  // Empties every slot of one kind, switches it off and reports the change;
  // nothing without a costume.
  void EyeBlinkReset();
  void LipTalkReset();
  void LipSongReset();
  // Reverses the order of the element's parts and reports it (both events:
  // the element file is written by the owner of OnCaptionChange).
  void Reverse();

  TListBoxEditPart<TPSDElementPart>* ListBox() const { return FListBox; }
  const TImageList& ImageListEye() const { return FImageListEye; }
  const TImageList& ImageListTalk() const { return FImageListTalk; }
  const TImageList& ImageListSong() const { return FImageListSong; }

  // A part was clicked and shown in the picture.
  std::function<void(QObject* Sender)> OnListClick;
  // The costume changed (slots), or a part's caption or the order changed.
  std::function<void(QObject* Sender)> OnChange;
  // The element's parts changed in a way the element file keeps (caption,
  // order).
  std::function<void(QObject* Sender)> OnCaptionChange;

 private:
  void ShowToolBar();
  void ListClick();
  void SlotsChanged();
  void DoChange();
  void DoCaptionChange();

  TListBoxEditPart<TPSDElementPart>* FListBox;
  TImageList FImageListEye, FImageListTalk, FImageListSong;
  TPSDElementParts* FParts = nullptr;
  QPointer<TCharaPSDItem> FConfig;
  QString FElement;
  TPSDImageAviUtl2* FPSDImage = nullptr;
  TPSDPreviewLayer* FPreviewLayer = nullptr;
};
