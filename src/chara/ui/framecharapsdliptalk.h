#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

#include "chara/psdpreviewlayer.h"
#include "chara/ui/framecharapsdtest.h"
#include "chara/ui/framepsdelementlist.h"
#include "chara/ui/framepsdelementpartslist.h"

class QAction;
class QMenu;
class TCharaPSDItem;
class TPSDElementItem;
class TPSDElementList;
class TPSDImageAviUtl2;

// The eye and mouth page of the costume editor: the character's elements,
// the parts of the selected one, and a popup menu on the parts that makes
// the selected part an eye, talk or song state of the costume. Three strips
// step through the states on the picture. Clicks on parts and strips only
// preview: the picture's selection from before is put back before a change
// is reported, when the page is left, when another costume is shown and when
// the page is destroyed (then without any event). Costume, elements and
// picture are not owned; the picture must outlive the page.
class TFrameCharaPSDLipTalk : public QWidget {
  Q_OBJECT
 public:
  explicit TFrameCharaPSDLipTalk(QWidget* AOwner = nullptr);
  ~TFrameCharaPSDLipTalk() override;

  void ShowConfig(TCharaPSDItem* Config, TPSDElementList* Elements);
  TPSDImageAviUtl2* PSDImage() const { return FPSDImage; }
  void SetPSDImage(TPSDImageAviUtl2* Value);
  // Puts a previewed picture back to the selection from before; reports it
  // through OnListClick when it did.
  void UndoLayer();

  // Sets the check marks of the menu's states from the costume.
  void MenuPopPopup();
  // Menu handlers: the clicked item's tag is the state.
  void MenuEyeClick(QAction* Sender);
  void MenuTalk1Click(QAction* Sender);
  void MenuSongClick(QAction* Sender);
  void MenuEyeResetClick();
  void MenuTalkResetClick();
  void MenuSongResetClick();
  // Every eye, talk and song slot emptied, the three switches off, reported
  // once; the expression switch keeps its value.
  void MenuAllResetClick();

  QMenu* MenuPop() const { return FMenuPop; }
  // A menu item by its name ("MenuEye3", "MenuSongA", "N17", …).
  QAction* MenuItem(const QString& Name) const;
  TFramePSDElementList* FrameElement() const { return FFrameElement; }
  TFramePSDElementPartsList* FrameParts() const { return FFrameParts; }
  TFrameCharaPSDTest* FrameTestEye() const { return FFrameTestEye; }
  TFrameCharaPSDTest* FrameTestTalk() const { return FFrameTestTalk; }
  TFrameCharaPSDTest* FrameTestSong() const { return FFrameTestSong; }
  const TPSDPreviewLayer& PreviewLayer() const { return FPreviewLayer; }

  // The costume changed.
  std::function<void(QObject* Sender)> OnChange;
  // The picture changed for a preview (or was put back): repaint it.
  std::function<void(QObject* Sender)> OnListClick;

 protected:
  void hideEvent(QHideEvent* Event) override;

 private:
  void BuildMenu();
  void ElementClick(TPSDElementItem* Element);
  void TestIndexChanged(QObject* Sender, int Index);
  void PartsChanged();
  void DoChange();
  void DoListClick();
  void Render();

  QPointer<TCharaPSDItem> FConfig;
  TPSDElementList* FElements = nullptr;
  TPSDImageAviUtl2* FPSDImage = nullptr;
  TPSDPreviewLayer FPreviewLayer;
  QPointer<TFramePSDElementList> FFrameElement;
  QPointer<TFramePSDElementPartsList> FFrameParts;
  QPointer<TFrameCharaPSDTest> FFrameTestEye, FFrameTestTalk, FFrameTestSong;
  QMenu* FMenuPop;
  // Set while the strips are refilled: filling them is no preview.
  bool FFilling = false;
  bool FDestroying = false;
};
