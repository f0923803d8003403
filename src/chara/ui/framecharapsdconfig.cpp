/*
 * Shows one costume's settings in four grids inside a scroll area, with a page manager linking
 * them to the toolbar. ShowItem sets up the pages, gives each grid its rows and then its settings
 * object, and PageChange decides whether the read and write buttons show. Edits in a grid pass
 * through DoChange to OnChange. ItemRead and ItemWrite work on the base settings alone and do
 * nothing once the costume is gone, because FConfig clears itself.
 */
#include "chara/ui/framecharapsdconfig.h"

#include <QScrollArea>
#include <QToolBar>
#include <QVBoxLayout>

#include "chara/charapsditem.h"
#include "controls/configpanel.h"
#include "controls/frametoolbaraction.h"
#include "controls/guardedcall.h"
#include "controls/listviewrtti.h"
#include "controls/toolbarpanelmanager.h"
#include "host/editorlink.h"

TFrameCharaPSDConfig::TFrameCharaPSDConfig(QWidget* AOwner) : QWidget(AOwner) {
  resize(640, 480);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  FToolBar1 = new QToolBar(this);
  FToolBar1->setObjectName(QStringLiteral("ToolBar1"));
  FToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // The buttons stand in the order of Panels(), in which ShowItem adds the pages; PageChange
  // relies on the base page being index 0.
  for (const char16_t* caption : {u"基本", u"目パチ", u"トーク", u"ソング"})
    FToolBar1->addAction(QString::fromUtf16(caption));
  FPanelTool = new QWidget(this);
  FPanelTool->setObjectName(QStringLiteral("PanelTool"));
  FPanelTool->setFixedHeight(TFrameToolBarAction::kButtonHeight);
  FFrameToolBar = new TFrameToolBarAction(FPanelTool);
  // Each grid is as high as its rows, and the base grid has more than the
  // window's designed height holds: the grids scroll, so no row is out of
  // reach below the window's edge.
  auto* scroll = new QScrollArea(this);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The inner widget follows the viewport's size, so the grids take the width of the page; the
  // horizontal scroll bar is off.
  scroll->setWidgetResizable(true);
  auto* grids = new QWidget(scroll);
  auto* gridLayout = new QVBoxLayout(grids);
  gridLayout->setContentsMargins(0, 0, 0, 0);
  gridLayout->setSpacing(0);
  FPanelBase = new TConfigPanel(grids);
  FPanelEyeBlink = new TConfigPanel(grids);
  FPanelLipTalk = new TConfigPanel(grids);
  FPanelLipSong = new TConfigPanel(grids);
  layout->addWidget(FToolBar1);
  layout->addWidget(FPanelTool);
  for (TConfigPanel* panel : Panels()) {
    gridLayout->addWidget(panel);
    panel->hide();
    panel->OnChange = [this](QObject*) { DoChange(); };
  }
  // Takes up the spare height, so a short grid stays at the top instead of being spread over the
  // page.
  gridLayout->addStretch(1);
  scroll->setWidget(grids);
  layout->addWidget(scroll, 1);
  FTBarManager = new TToolBarPanelManager(this);
  FTBarManager->OnChange = [this](QObject*, int Index) { PageChange(Index); };
  // Stays hidden until ShowItem calls PageChange, as the buttons are added there.
  FPanelTool->hide();
}

// The grids and the manager are deleted after this body, so their callbacks into this object are
// cut first. Panels() leaves out grids that are already gone.
TFrameCharaPSDConfig::~TFrameCharaPSDConfig() {
  OnChange = nullptr;
  FTBarManager->OnChange = nullptr;
  for (TConfigPanel* panel : Panels()) panel->OnChange = nullptr;
}

QList<TConfigPanel*> TFrameCharaPSDConfig::Panels() const {
  QList<TConfigPanel*> panels;
  for (TConfigPanel* panel :
       {FPanelBase.data(), FPanelEyeBlink.data(), FPanelLipTalk.data(), FPanelLipSong.data()})
    if (panel) panels << panel;
  return panels;
}

TConfigPanel* TFrameCharaPSDConfig::PanelBase() const { return FPanelBase; }
TConfigPanel* TFrameCharaPSDConfig::PanelEyeBlink() const { return FPanelEyeBlink; }
TConfigPanel* TFrameCharaPSDConfig::PanelLipTalk() const { return FPanelLipTalk; }
TConfigPanel* TFrameCharaPSDConfig::PanelLipSong() const { return FPanelLipSong; }

void TFrameCharaPSDConfig::ShowItem(TCharaPSDItem* Config) {
  FConfig = Config;
  // ShowItem may run many times on the same widgets. Clearing first keeps a second call from
  // adding the four pages again.
  FTBarManager->Clear();
  FTBarManager->Attach(FToolBar1);
  for (TConfigPanel* panel : Panels()) FTBarManager->AddPanel(panel);
  if (FPanelBase) {
    // The rows are laid out before the object is handed over, so ShowConfig finds them in place. A
    // null costume gives each grid a null object, but the rows are still set.
    SetCharaPSDBaseRows(*FPanelBase->ListView());
    FPanelBase->ShowConfig(Config ? &Config->Base() : nullptr);
  }
  if (FPanelEyeBlink) {
    SetCharaPSDEyeBlinkRows(*FPanelEyeBlink->ListView());
    FPanelEyeBlink->ShowConfig(Config ? &Config->EyeSyncBlink() : nullptr);
  }
  if (FPanelLipTalk) {
    SetCharaPSDLipTalkRows(*FPanelLipTalk->ListView());
    FPanelLipTalk->ShowConfig(Config ? &Config->LipSyncTalk() : nullptr);
  }
  if (FPanelLipSong) {
    SetCharaPSDLipSongRows(*FPanelLipSong->ListView());
    FPanelLipSong->ShowConfig(Config ? &Config->LipSyncSong() : nullptr);
  }
  FFrameToolBar->Clear();
  FFrameToolBar->Add(TToolBarActionKind::taRead, [this] { ItemRead(); });
  FFrameToolBar->Add(TToolBarActionKind::taWrite, [this] { ItemWrite(); });
  // No layout is set on FPanelTool here, so the bar is given its size by hand, once its buttons
  // are in.
  FFrameToolBar->resize(FFrameToolBar->minimumWidth(), TFrameToolBarAction::kButtonHeight);
  // Called directly to settle the button row for the current page, whether or not the manager
  // reported a change while the pages were added.
  PageChange(FTBarManager->ActiveIndex());
}

void TFrameCharaPSDConfig::PageChange(int Index) {
  // Reading and writing reach the editor's object: only the placement has
  // counterparts there, and only the plug-in has an editor.
  FPanelTool->setVisible(Index == 0 && GAviUtl2Plugin);
}

void TFrameCharaPSDConfig::ItemRead() {
  // A failed read leaves before View and DoChange, so listeners hear nothing of it.
  if (!FConfig || !FConfig->Base().LoadFromAviUtl2Object()) return;
  // The read changed the settings object, not the grids, so they must load its values again before
  // the change is reported.
  View();
  DoChange();
}

void TFrameCharaPSDConfig::ItemWrite() {
  // The values go out to the editor, so nothing is redrawn or reported.
  if (FConfig) FConfig->Base().SaveToAviUtl2Object();
}

void TFrameCharaPSDConfig::View() {
  for (TConfigPanel* panel : Panels()) panel->View();
}

void TFrameCharaPSDConfig::DoChange() {
  if (OnChange) OnChange(this);
}
