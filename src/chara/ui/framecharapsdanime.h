#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

#include "chara/ui/framecharapsdanimeparts.h"
#include "chara/ui/framecharapsdanimepattern.h"

class QToolBar;
class TCharaPSDItem;
class TPSDElementList;
class TPSDImageAviUtl2;
class TToolBarPanelManager;

// The animation page of the costume editor: "表情" (pick parts and append
// them to animations) and "パターン" (the animations, their patterns and
// settings). The pattern sub-page is filled each time it opens. Costume,
// elements and picture are not owned.
class TFrameCharaPSDAnime : public QWidget {
  Q_OBJECT
 public:
  explicit TFrameCharaPSDAnime(QWidget* AOwner = nullptr);
  ~TFrameCharaPSDAnime() override;

  // Keeps both and opens "表情".
  void ShowConfig(TCharaPSDItem* Config, TPSDElementList* Elements);
  void SetPSDImage(TPSDImageAviUtl2* Value);

  QToolBar* ToolBar1() const { return FToolBar1; }
  TToolBarPanelManager* TBarManager() const { return FTBarManager; }
  TFrameCharaPSDAnimeParts* FrameParts() const { return FFrameParts; }
  TFrameCharaPSDAnimePattern* FramePattern() const { return FFramePattern; }

  std::function<void(QObject* Sender)> OnChange;
  // Never raised: the page changes no picture file.
  std::function<void(QObject* Sender)> OnPSDChange;
  // A part was shown in the picture: repaint it.
  std::function<void(QObject* Sender)> OnListClick;

 protected:
  virtual void DoChange();
  virtual void DoPSDChange();
  virtual void DoListClick();

 private:
  void PageChange(int Index);

  QToolBar* FToolBar1;
  QWidget* FPanelParts;
  QWidget* FPanelPattern;
  QPointer<TFrameCharaPSDAnimeParts> FFrameParts;
  QPointer<TFrameCharaPSDAnimePattern> FFramePattern;
  TToolBarPanelManager* FTBarManager;
  QPointer<TCharaPSDItem> FConfig;
  TPSDElementList* FElements = nullptr;
  bool FDestroying = false;
};
