/*
 * Lists the watchers by name and lets the user edit the selected one in a property grid. ShowList
 * fills the list box and shows the first watcher; a click on a row leads to ShowWatcher, which
 * sets FShown and loads it into the grid. A grid edit comes back through GridChange, which
 * refreshes the row, saves the list and tells the owner. FWatchers and FShown are borrowed
 * pointers, so ShowList has to be called again, with null if need be, before the list goes away.
 */
#include "serif/ui/frameserifwatcherlist.h"

#include <QVBoxLayout>

#include "controls/guardedcall.h"
#include "controls/listboxex.h"
#include "controls/listvieweditplugin.h"
#include "controls/listviewrtti.h"
#include "persistence/colorbgr.h"
#include "serif/serifwatcheritem.h"

TFrameSerifWatcherList::TFrameSerifWatcherList(QWidget* AOwner) : QWidget(AOwner) {
  FPanelList = new QWidget(this);
  FPanelList->setFixedHeight(89);
  FListBox = new TListBoxExColor(FPanelList);
  FListBox->SetEditDisabled(true);
  auto* listLayout = new QVBoxLayout(FPanelList);
  listLayout->setContentsMargins(0, 0, 0, 0);
  listLayout->addWidget(FListBox);
  FPanelInfo = new QWidget(this);
  FGrid = new TListViewRTTI(FPanelInfo);
  FGrid->SetItemHeight(24);
  auto* infoLayout = new QVBoxLayout(FPanelInfo);
  infoLayout->setContentsMargins(0, 0, 0, 0);
  infoLayout->addWidget(FGrid);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(FPanelList);
  layout->addWidget(FPanelInfo, 1);

  FListBox->OnListClick = [this](QObject*) { ShowWatcher(FListBox->currentRow()); };
  FGrid->OnDataChange = [this](QObject*) {
    RunGuarded(QStringLiteral("SerifWatcherList change"), [this] { GridChange(); });
  };
}

// The child widgets are deleted after this body, so their callbacks into the page are dropped
// first.
TFrameSerifWatcherList::~TFrameSerifWatcherList() {
  OnChange = nullptr;
  FListBox->OnListClick = nullptr;
  FGrid->OnDataChange = nullptr;
}

void TFrameSerifWatcherList::ShowList(TSerifWatcherList* Wachers) {
  FWatchers = Wachers;
  // The old watcher is let go before anything else, so a null or empty list leaves an empty page
  // and no pointer into the previous list.
  FShown = nullptr;
  FListBox->clear();
  FGrid->LoadFromObject(nullptr);
  if (!FWatchers) return;
  for (const TSerifWatcherItem* watcher : *FWatchers) FListBox->addItem(watcher->Name());
  if (FWatchers->Count() == 0) return;
  FListBox->setCurrentRow(0);
  ShowWatcher(0);
}

void TFrameSerifWatcherList::ShowWatcher(int Index) {
  // A click with no current row gives -1; the grid then keeps the watcher it shows.
  if (!FWatchers || Index < 0 || Index >= FWatchers->Count()) return;
  FShown = FWatchers->GetWatchers(Index);
  FGrid->Clear();
  FGrid->RTTINames(QStringLiteral("Name"));
  FGrid->AddCaption(QStringLiteral("Folder"), QStringLiteral("監視フォルダ"),
                    QStringLiteral("音声合成ソフトが出力するフォルダ"), ColorFromBGR(0xC0DCC0),
                    EditIdOpenFolderDialog);
  FGrid->AddCaption(QStringLiteral("DelaySec"), QStringLiteral("出力待ち時間(秒)"),
                    QStringLiteral("出力が落ち着くまでの待ち時間(秒)"), ColorFromBGR(0xCBC0FF), 2);
  FGrid->SetFixedWidth(100);
  FGrid->LoadFromObject(FShown);
}

void TFrameSerifWatcherList::GridChange() {
  if (!FWatchers) return;
  if (FShown) {
    // If the shown watcher is not in the list, no row is found and the text update is skipped.
    const int index = FWatchers->IndexOf(FShown);
    if (QListWidgetItem* row = FListBox->item(index)) row->setText(FShown->Name());
  }
  // A list without a file name is not written, but the owner is still told.
  if (!FWatchers->Filename().isEmpty()) FWatchers->SaveToFile();
  if (OnChange) OnChange(this);
}
