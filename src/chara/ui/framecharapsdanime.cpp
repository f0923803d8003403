/*
 * Joins two sub-pages, parts and patterns, under one tool bar and passes their events on to the
 * owner. ShowConfig stores the costume and elements and hands the panels to the tool bar manager,
 * whose page changes arrive in PageChange, where the opened sub-page gets its data. Changes from
 * both sub-pages leave through OnChange, while part clicks leave through OnListClick.
 */
#include "chara/ui/framecharapsdanime.h"

#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "chara/charapsditem.h"
#include "chara/ui/framecharapsdanimeparts.h"
#include "chara/ui/framecharapsdanimepattern.h"
#include "controls/guardedcall.h"
#include "controls/toolbarpanelmanager.h"

TFrameCharaPSDAnime::TFrameCharaPSDAnime(QWidget* AOwner) : QWidget(AOwner) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  FToolBar1 = new QToolBar(this);
  FToolBar1->setObjectName(QStringLiteral("ToolBar1"));
  FToolBar1->addAction(QStringLiteral("表情"))->setObjectName(QStringLiteral("tbParts"));
  FToolBar1->addAction(QStringLiteral("パターン"))->setObjectName(QStringLiteral("tbPattern"));
  for (QAction* action : FToolBar1->actions())
    if (QWidget* button = FToolBar1->widgetForAction(action)) button->setMinimumSize(48, 23);
  FPanelParts = new QWidget(this);
  FPanelParts->setObjectName(QStringLiteral("PanelParts"));
  FPanelPattern = new QWidget(this);
  FPanelPattern->setObjectName(QStringLiteral("PanelPattern"));
  layout->addWidget(FToolBar1);
  layout->addWidget(FPanelParts, 1);
  layout->addWidget(FPanelPattern, 1);
  auto* partsLayout = new QVBoxLayout(FPanelParts);
  partsLayout->setContentsMargins(0, 0, 0, 0);
  FFrameParts = new TFrameCharaPSDAnimeParts(FPanelParts);
  partsLayout->addWidget(FFrameParts);
  auto* patternLayout = new QVBoxLayout(FPanelPattern);
  patternLayout->setContentsMargins(0, 0, 0, 0);
  FFramePattern = new TFrameCharaPSDAnimePattern(FPanelPattern);
  patternLayout->addWidget(FFramePattern);
  // The parts panel is the one open at the start; both share the layout, so without this they
  // would show together.
  FPanelPattern->hide();

  FTBarManager = new TToolBarPanelManager(this);
  FTBarManager->OnChange = [this](QObject*, int Index) { PageChange(Index); };
  FFrameParts->OnPartsListClick = [this](QObject*) { DoListClick(); };
  FFrameParts->OnChange = [this](QObject*) { DoChange(); };
  FFramePattern->OnChange = [this](QObject*) { DoChange(); };
}

// The child widgets are destroyed after this body, by the QWidget destructor, when the members
// here are already gone. Their callbacks capture this object, so they are cut first; the null
// checks cover a child that was deleted earlier.
TFrameCharaPSDAnime::~TFrameCharaPSDAnime() {
  FDestroying = true;
  FTBarManager->OnChange = nullptr;
  if (FFrameParts) {
    FFrameParts->OnPartsListClick = nullptr;
    FFrameParts->OnChange = nullptr;
  }
  if (FFramePattern) FFramePattern->OnChange = nullptr;
}

void TFrameCharaPSDAnime::SetPSDImage(TPSDImageAviUtl2* Value) {
  if (FFrameParts) FFrameParts->SetPSDImage(Value);
}

// Both pointers are set before the manager is touched, because its OnChange leads to PageChange,
// which reads them. The panels are added in the order of the buttons: index 0 is the parts page
// and 1 the pattern page.
void TFrameCharaPSDAnime::ShowConfig(TCharaPSDItem* Config, TPSDElementList* Elements) {
  FConfig = Config;
  FElements = Elements;
  FTBarManager->Clear();
  FTBarManager->Attach(FToolBar1);
  FTBarManager->AddPanel(FPanelParts);
  FTBarManager->AddPanel(FPanelPattern);
}

// Filling on opening lets an animation just added on the parts page appear among the patterns. A
// costume that was destroyed reads as null and gives a null list; FElements is a plain pointer
// without that protection.
void TFrameCharaPSDAnime::PageChange(int Index) {
  if (Index == 0 && FFrameParts)
    FFrameParts->ShowConfig(FConfig.data(), FElements);
  else if (Index == 1 && FFramePattern)
    FFramePattern->ShowList(FConfig ? &FConfig->Animes() : nullptr, FElements);
}

void TFrameCharaPSDAnime::DoChange() {
  if (OnChange && !FDestroying) OnChange(this);
}

void TFrameCharaPSDAnime::DoPSDChange() {
  if (OnPSDChange && !FDestroying) OnPSDChange(this);
}

void TFrameCharaPSDAnime::DoListClick() {
  if (OnListClick && !FDestroying) OnListClick(this);
}
