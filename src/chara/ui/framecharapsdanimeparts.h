#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

#include "chara/psdpreviewlayer.h"
#include "chara/ui/framepsdelementlist.h"
#include "chara/ui/framepsdelementpartslist.h"

class TCharaPSDItem;
class TPSDElementItem;
class TPSDElementList;
class TPSDImageAviUtl2;
class TPopupMenuBuilder;

// The "表情" sub-page: the elements and the parts of the selected one; a
// click previews a part, and the popup menu on the parts appends the
// selected part to an animation of the costume (making the element's
// animation when there is none). A previewed picture is put back as the
// lip and eye page does. Costume, elements and picture are not owned.
class TFrameCharaPSDAnimeParts : public QWidget {
  Q_OBJECT
 public:
  explicit TFrameCharaPSDAnimeParts(QWidget* AOwner = nullptr);
  ~TFrameCharaPSDAnimeParts() override;

  void ShowConfig(TCharaPSDItem* Config, TPSDElementList* Elements);
  void SetPSDImage(TPSDImageAviUtl2* Value);
  // Rebuilds the popup menu for the selected element (its opening).
  void PopupMenuPopup();
  // Appends the selected part to the animation at Tag; nothing for a Tag out
  // of range or without a selected part.
  void AddToAnime(int Tag);
  void UndoLayer();

  TFramePSDElementList* FrameElement() const { return FFrameElement; }
  TFramePSDElementPartsList* FrameParts() const { return FFrameParts; }
  TPopupMenuBuilder* PopupMenu() const { return FPopupMenu; }

  std::function<void(QObject* Sender)> OnChange;
  // A part was shown in the picture (or the picture put back): repaint it.
  std::function<void(QObject* Sender)> OnPartsListClick;

 protected:
  virtual void DoChange();
  virtual void DoPartsListClick();
  void hideEvent(QHideEvent* Event) override;

 private:
  void ElementClick(TPSDElementItem* Element);
  void Render();

  QPointer<TCharaPSDItem> FConfig;
  TPSDElementList* FElements = nullptr;
  TPSDImageAviUtl2* FPSDImage = nullptr;
  TPSDPreviewLayer FPreviewLayer;
  QPointer<TFramePSDElementList> FFrameElement;
  QPointer<TFramePSDElementPartsList> FFrameParts;
  TPopupMenuBuilder* FPopupMenu;
  bool FDestroying = false;
};
