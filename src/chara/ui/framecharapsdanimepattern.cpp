/*
 * Shows a list of animations at the left and the pattern and settings of the selected one at the
 * right. ShowList keeps the two borrowed lists and picks the first row; ApplySelection then
 * compares the list's selection with FAnime and has ShowAnime refill the pattern list and the
 * grid. Clicks and changes in the animation list take the same path. Edits from the list, the
 * pattern and the grid all leave through DoChange to OnChange.
 */
#include "chara/ui/framecharapsdanimepattern.h"

#include <QApplication>
#include <QPalette>
#include <QResizeEvent>
#include <QSplitter>
#include <QVBoxLayout>
#include <algorithm>

#include "chara/charapsdanimeitem.h"
#include "chara/ui/framecharapsdanimelist.h"
#include "chara/ui/framecharapsdanimepatternlist.h"
#include "controls/configpanel.h"
#include "controls/listvieweditplugin.h"
#include "controls/listviewrtti.h"

// Runs again for each animation shown, so the grid is cleared first; otherwise the four rows would
// pile up.
void SetCharaPSDAnimeRows(TListViewRTTI& Grid) {
  const QColor face = QApplication::palette().color(QPalette::Button);
  Grid.Clear();
  TListViewRowItem* style =
      Grid.AddCaption(QStringLiteral("StyleInt"), QStringLiteral("種類"),
                      QStringLiteral("アニメーションの種類を選択"), face, EditIdComboBox);
  style->Strings.clear();
  // All four texts carry the number 0, so it can't tell them apart; their text or position has to.
  for (const char16_t* text : {u"なし", u"ループ", u"ピンポン", u"ランダム"})
    style->Strings.append({QString::fromUtf16(text), 0});
  Grid.AddCaption(QStringLiteral("Interval"), QStringLiteral("間隔"),
                  QStringLiteral("アニメーションの間隔を選択"), face, EditIdText);
  Grid.AddCaption(QStringLiteral("Speed"), QStringLiteral("速度"),
                  QStringLiteral("アニメーションの速度を選択"), face, EditIdText);
  Grid.AddCaption(QStringLiteral("Offset"), QStringLiteral("オフセット"),
                  QStringLiteral("アニメーションの開始位置を選択"), face, EditIdText);
}

namespace {

constexpr int kListWidth = 185;
constexpr int kHandleWidth = 6;

}  // namespace

TFrameCharaPSDAnimePattern::TFrameCharaPSDAnimePattern(QWidget* AOwner) : QWidget(AOwner) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* splitter = FSplitter = new QSplitter(Qt::Horizontal, this);
  splitter->setObjectName(QStringLiteral("Splitter2"));
  splitter->setHandleWidth(kHandleWidth);
  layout->addWidget(splitter);

  FPanelList = new QWidget(splitter);
  FPanelList->setObjectName(QStringLiteral("PanelList"));
  auto* listLayout = new QVBoxLayout(FPanelList);
  listLayout->setContentsMargins(0, 0, 0, 0);
  FFrameList = new TFrameCharaPSDAnimeList(FPanelList);
  listLayout->addWidget(FFrameList);

  FPanelAnime = new QWidget(splitter);
  FPanelAnime->setObjectName(QStringLiteral("PanelAnime"));
  auto* animeLayout = new QVBoxLayout(FPanelAnime);
  animeLayout->setContentsMargins(0, 0, 0, 0);
  animeLayout->setSpacing(0);
  FFramePattern = new TFrameCharaPSDAnimePatternList(FPanelAnime);
  auto* panelConfig = new QWidget(FPanelAnime);
  panelConfig->setObjectName(QStringLiteral("PanelConfig"));
  panelConfig->setFixedHeight(191);
  auto* configLayout = new QVBoxLayout(panelConfig);
  configLayout->setContentsMargins(0, 0, 0, 0);
  FPanelConfig = new TConfigPanel(panelConfig);
  configLayout->addWidget(FPanelConfig);
  configLayout->addStretch(1);
  auto* panelTest = new QWidget(FPanelAnime);
  panelTest->setObjectName(QStringLiteral("PanelTest"));
  panelTest->setFixedHeight(24);
  animeLayout->addWidget(FFramePattern, 1);
  animeLayout->addWidget(panelConfig);
  animeLayout->addWidget(panelTest);
  splitter->addWidget(FPanelList);
  splitter->addWidget(FPanelAnime);
  // Index 1 is the animation half. It takes the width gained when the page grows, which counts
  // once the user has dragged the handle and FitSplitter no longer sets the sizes.
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({kListWidth, 400});
  // Qt sends splitterMoved for a dragged handle, not for setSizes, so FitSplitter does not switch
  // itself off.
  connect(splitter, &QSplitter::splitterMoved, this, [this] { FSplitterMoved = true; });

  FFrameList->OnListClick = [this](QObject*) { ApplySelection(); };
  // The page is brought in line with the list first, so a listener never finds a deleted animation
  // still shown.
  FFrameList->OnChange = [this](QObject*) {
    ApplySelection();
    DoChange();
  };
  FFramePattern->OnChange = [this](QObject*) { DoChange(); };
  FPanelConfig->OnChange = [this](QObject*) { DoChange(); };
}

// The child widgets are deleted later, by the QWidget destructor, when this class's members are
// gone. The callbacks are cut here so that none of them runs into the half-destroyed page.
TFrameCharaPSDAnimePattern::~TFrameCharaPSDAnimePattern() {
  FDestroying = true;
  FFrameList->OnListClick = nullptr;
  FFrameList->OnChange = nullptr;
  FFramePattern->OnChange = nullptr;
  FPanelConfig->OnChange = nullptr;
}

void TFrameCharaPSDAnimePattern::ShowList(TCharaPSDAnimeList* Animes, TPSDElementList* Elements) {
  FAnimes = Animes;
  FElements = Elements;
  FFrameList->ShowList(Animes);
  if (!Animes || Animes->Count() == 0) {
    // Makes the pattern list and the grid let go of the previous animation before their half is
    // hidden.
    ShowAnime(nullptr);
    FPanelAnime->hide();
    return;
  }
  FPanelAnime->show();
  FFrameList->SetItemIndex(0);
  // Called directly, so the page does not depend on SetItemIndex reporting the new selection; a
  // second run for the same animation refills nothing.
  ApplySelection();
}

TCharaPSDAnimeItem* TFrameCharaPSDAnimePattern::Anime() const { return FAnime; }

void TFrameCharaPSDAnimePattern::ApplySelection() {
  TCharaPSDAnimeItem* selected = FAnimes && FAnimes->Count() > 0 ? FFrameList->SelectedAnime() : nullptr;
  FPanelAnime->setVisible(selected != nullptr);
  // FAnime turns null by itself when its animation is deleted, so a null selection then looks
  // unchanged. The second test still forces a refill, without which the pattern list would keep a
  // pointer into the deleted animation.
  if (selected != FAnime || !selected) ShowAnime(selected);
}

void TFrameCharaPSDAnimePattern::ShowAnime(TCharaPSDAnimeItem* Anime) {
  FAnime = Anime;
  // The pattern list gets the address of the animation's own list, so its edits change the
  // animation directly.
  FFramePattern->ShowList(Anime ? &Anime->Patterns() : nullptr, FElements);
  SetCharaPSDAnimeRows(*FPanelConfig->ListView());
  FPanelConfig->ShowConfig(Anime);
  FitCaptions();
}

void TFrameCharaPSDAnimePattern::FitCaptions() {
  TListViewRTTI& grid = *FPanelConfig->ListView();
  int width = 0;
  for (int i = 0; i < grid.RowSettings().Count(); ++i)
    width = std::max(width, grid.CaptionFitWidth(grid.RowSettings().Rows(i)->Caption));
  // With no rows, or only captions of no width, the column keeps its width.
  if (width > 0) grid.SetFixedWidth(width);
}

void TFrameCharaPSDAnimePattern::FitSplitter() {
  if (FSplitterMoved) return;
  const int free = FSplitter->width() - kHandleWidth;
  // The list gets two fifths of the room, but at most kListWidth. A splitter 406 wide leaves 400:
  // 160 for the list and 240 for the animation. At 606 it leaves 600, where two fifths would be
  // 240, so the list stops at 185 and the animation gets 415.
  const int list = std::min(kListWidth, free * 2 / 5);
  FSplitter->setSizes({list, free - list});
}

void TFrameCharaPSDAnimePattern::resizeEvent(QResizeEvent* Event) {
  QWidget::resizeEvent(Event);
  FitSplitter();
}

void TFrameCharaPSDAnimePattern::DoChange() {
  if (OnChange && !FDestroying) OnChange(this);
}
