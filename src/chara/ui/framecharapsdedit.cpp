/*
 * Switches one costume between four pages and keeps the layer selection that belongs to the
 * costume apart from what the eye/mouth and animation pages merely try on the picture. PageChange
 * records that selection in FLayerStr when page 1 or 2 opens, and UndoLayer writes it back when
 * page 0 or 3 opens and in the destructor. Edits on the pages leave through DoChange, previews
 * through PartPreviewed and DoPreview. ShowPSD has to run before paging works, as it attaches the
 * tool bar and adds the panels to the manager.
 */
#include "chara/ui/framecharapsdedit.h"

#include <QLayout>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "chara/charapsditem.h"
#include "chara/psd/psdimageaviutl2.h"
#include "chara/ui/framecharapsdanime.h"
#include "chara/ui/framecharapsdconfig.h"
#include "chara/ui/framecharapsddress.h"
#include "chara/ui/framecharapsdliptalk.h"
#include "controls/guardedcall.h"
#include "controls/toolbarpanelmanager.h"

namespace {

// A panel filling the editor below its tool bar, holding Page.
QWidget* PagePanel(QWidget* Owner, QVBoxLayout* Layout, QWidget* Page) {
  auto* panel = new QWidget(Owner);
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  // The pages are created without a parent; from here the panel owns its page and deletes it.
  Page->setParent(panel);
  layout->addWidget(Page);
  // Each of the four panels gets the stretch, but a hidden widget takes no room in a layout, so
  // the visible page fills the editor.
  Layout->addWidget(panel, 1);
  return panel;
}

constexpr int kPageButtonWidth = 81;

// The page buttons at their designed width where the bar holds all four so;
// otherwise each as wide as its caption. A button the bar cannot hold goes
// into its overflow menu, where the page it opens never shows as pressed.
void FitPageButtons(QToolBar* Bar, int Width) {
  // The style's margins around the items would push the buttons out of the
  // bar's 23 pixels, cutting away the lower edge of the pressed one.
  Bar->layout()->setContentsMargins(0, 0, 0, 0);
  QList<QWidget*> buttons;
  for (QAction* action : Bar->actions())
    if (QWidget* button = Bar->widgetForAction(action)) buttons << button;
  const QMargins margins = Bar->contentsMargins() + Bar->layout()->contentsMargins();
  // Spacing is counted once per button. With captions narrower than 81 and no margins or spacing,
  // four buttons need 324: a width of 330 gives them the fixed minimum, a width of 300 does not.
  int designed = margins.left() + margins.right() + Bar->layout()->spacing() * int(buttons.size());
  for (QWidget* button : std::as_const(buttons))
    designed += qMax(kPageButtonWidth, button->sizeHint().width());
  // The 0 has to be set too: it lifts the 81 an earlier call left behind when the editor was
  // wider.
  const int least = designed <= Width ? kPageButtonWidth : 0;
  for (QWidget* button : std::as_const(buttons)) button->setMinimumSize(least, 23);
}

}  // namespace

TFrameCharaPSDEdit::TFrameCharaPSDEdit(QWidget* AOwner) : QWidget(AOwner) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  FPanelToolBar = new QWidget(this);
  FPanelToolBar->setFixedHeight(23);
  auto* barLayout = new QVBoxLayout(FPanelToolBar);
  barLayout->setContentsMargins(0, 0, 0, 0);
  FToolBar1 = new QToolBar(FPanelToolBar);
  FToolBar1->setObjectName(QStringLiteral("ToolBar1"));
  // The order is that of the panels added in ShowPSD and of the indexes PageChange tests: 1 is
  // eyes and mouths, 2 the animations.
  for (const char16_t* caption : {u"服装", u"目パチ・口パク", u"アニメーション", u"設定"})
    FToolBar1->addAction(QString::fromUtf16(caption));
  barLayout->addWidget(FToolBar1);
  layout->addWidget(FPanelToolBar);

  FFrameDress = new TFrameCharaPSDDress;
  FFrameLipTalk = new TFrameCharaPSDLipTalk;
  FFrameAnime = new TFrameCharaPSDAnime;
  FFrameConfig = new TFrameCharaPSDConfig;
  FPanelDress = PagePanel(this, layout, FFrameDress);
  FPanelLipTalk = PagePanel(this, layout, FFrameLipTalk);
  FPanelAnime = PagePanel(this, layout, FFrameAnime);
  FPanelConfig = PagePanel(this, layout, FFrameConfig);
  for (QWidget* panel : {FPanelDress, FPanelLipTalk, FPanelAnime, FPanelConfig}) panel->hide();

  FTBarManager = new TToolBarPanelManager(this);
  FTBarManager->OnChange = [this](QObject*, int Index) {
    RunGuarded(QStringLiteral("Costume editor page change"), [&] { PageChange(Index); });
  };
  auto edited = [this](QObject*) { PageEdited(); };
  FFrameDress->OnChange = edited;
  FFrameLipTalk->OnChange = edited;
  FFrameConfig->OnChange = edited;
  // A change of the animations is reported without applying the costume's flip again, unlike the
  // three pages sharing the handler above.
  FFrameAnime->OnChange = [this](QObject*) {
    RunGuarded(QStringLiteral("Costume editor change"), [this] { DoChange(); });
  };
  auto previewed = [this](QObject*) { PartPreviewed(); };
  FFrameLipTalk->OnListClick = previewed;
  FFrameAnime->OnListClick = previewed;
}

TFrameCharaPSDEdit::~TFrameCharaPSDEdit() {
  // Runs while OnChange is still set, so the owner can hear of it. DoChange is virtual, but inside
  // a destructor the call ends in this class, not in an override.
  RunGuarded(QStringLiteral("Costume editor UndoLayer"), [this] { UndoLayer(); });
  // The pages go with their panels after this; nothing they report while
  // going reaches this frame or its owner.
  FTBarManager->OnChange = nullptr;
  OnChange = nullptr;
  OnPreview = nullptr;
  OnEditCancel = nullptr;
  if (FFrameDress) FFrameDress->OnChange = nullptr;
  if (FFrameLipTalk) {
    FFrameLipTalk->OnChange = nullptr;
    FFrameLipTalk->OnListClick = nullptr;
  }
  if (FFrameAnime) {
    FFrameAnime->OnChange = nullptr;
    FFrameAnime->OnListClick = nullptr;
  }
  if (FFrameConfig) FFrameConfig->OnChange = nullptr;
}

TCharaPSDItem* TFrameCharaPSDEdit::Config() const { return FConfig; }
TFrameCharaPSDDress* TFrameCharaPSDEdit::FrameDress() const { return FFrameDress; }
TFrameCharaPSDLipTalk* TFrameCharaPSDEdit::FrameLipTalk() const { return FFrameLipTalk; }
TFrameCharaPSDAnime* TFrameCharaPSDEdit::FrameAnime() const { return FFrameAnime; }
TFrameCharaPSDConfig* TFrameCharaPSDEdit::FrameConfig() const { return FFrameConfig; }

// The settings page gets no picture. The pointer is kept as it is and used again by the
// destructor's UndoLayer, so the picture must live until then or be replaced by null here.
void TFrameCharaPSDEdit::SetPsdImage(TPSDImageAviUtl2* Value) {
  FPsdImage = Value;
  if (FFrameDress) FFrameDress->SetPsdImage(Value);
  if (FFrameLipTalk) FFrameLipTalk->SetPSDImage(Value);
  if (FFrameAnime) FFrameAnime->SetPSDImage(Value);
}

void TFrameCharaPSDEdit::ShowPSD(TCharaPSDItem* Psd, TPSDElementList* Elements) {
  FConfig = Psd;
  FElements = Elements;
  // Emptied before the manager is touched: should a page change come from there, UndoLayer finds
  // nothing to write into the picture of the new costume.
  FLayerStr.clear();
  FTBarManager->Clear();
  // The bar is attached once, while the panels are added anew for each costume after the Clear
  // above.
  if (!FAttached) {
    FTBarManager->Attach(FToolBar1);
    FToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    FitPageButtons(FToolBar1, width());
    FAttached = true;
  }
  for (QWidget* panel : {FPanelDress, FPanelLipTalk, FPanelAnime, FPanelConfig})
    FTBarManager->AddPanel(panel);
  if (FFrameDress) FFrameDress->ShowDress(Psd);
  // This page takes back its own preview first, which can raise PartPreviewed in the middle of
  // this method. The animation page is left out here and filled by PageChange when it opens.
  if (FFrameLipTalk) FFrameLipTalk->ShowConfig(Psd, Elements);
  if (FFrameConfig) FFrameConfig->ShowItem(Psd);
}

void TFrameCharaPSDEdit::View() {
  if (FFrameDress) FFrameDress->View();
  if (FFrameLipTalk) FFrameLipTalk->ShowConfig(FConfig, FElements);
  if (FFrameConfig) FFrameConfig->View();
}

void TFrameCharaPSDEdit::Render() {
  if (FPsdImage) FPsdImage->Render();
}

void TFrameCharaPSDEdit::UndoLayer() {
  if (FLayerStr.isEmpty() || !FPsdImage) return;
  // Forgotten first: what the change reports is the picture's selection,
  // which is now the costume's own.
  const QString layers = FLayerStr;
  FLayerStr.clear();
  FPsdImage->SetLayerVisibleString(layers);
  Render();
  DoChange();
  if (FFrameDress) FFrameDress->View();
}

QString TFrameCharaPSDEdit::CostumeLayerStr() const {
  if (!FLayerStr.isEmpty()) return FLayerStr;
  return FPsdImage ? FPsdImage->LayerVisibleString() : QString();
}

// Going from page 0 to 1 records the selection and going on to 3 restores it. Moving between 1 and
// 2 records again, so the page being left must have taken back its preview by then.
void TFrameCharaPSDEdit::PageChange(int Index) {
  if (Index == 1 || Index == 2) {
    if (FPsdImage) FLayerStr = FPsdImage->LayerVisibleString();
  } else {
    UndoLayer();
  }
  // Comes after the recording, so nothing the page does to the picture while filling gets into
  // FLayerStr.
  if (Index == 2 && FFrameAnime) FFrameAnime->ShowConfig(FConfig, FElements);
}

void TFrameCharaPSDEdit::PageEdited() {
  RunGuarded(QStringLiteral("Costume editor change"), [this] {
    // The flip goes to the picture before the report, so the owner's handler already finds it
    // applied.
    if (FPsdImage && FConfig) FPsdImage->ApplyFlip(FConfig->Base().Inversion());
    DoChange();
  });
}

// The picture is rendered before the layer page reads it and the owner repaints. OnChange stays
// silent, so a tried part is not taken for an edit.
void TFrameCharaPSDEdit::PartPreviewed() {
  RunGuarded(QStringLiteral("Costume editor preview"), [this] {
    Render();
    if (FFrameDress) FFrameDress->View();
    DoPreview();
  });
}

void TFrameCharaPSDEdit::DoChange() {
  if (OnChange) OnChange(this);
}

void TFrameCharaPSDEdit::DoPreview() {
  if (OnPreview) OnPreview(this);
}

void TFrameCharaPSDEdit::DoEditCancel() {
  if (OnEditCancel) OnEditCancel(this);
}

void TFrameCharaPSDEdit::resizeEvent(QResizeEvent* Event) {
  QWidget::resizeEvent(Event);
  // Whether the fixed button width fits depends on the editor's width, so the choice is made again
  // at each resize.
  RunGuarded(QStringLiteral("Costume editor resize"), [this] { FitPageButtons(FToolBar1, width()); });
}
