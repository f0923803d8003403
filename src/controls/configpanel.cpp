/*
 * Wraps a property grid in a margin-free panel, passing its edits on as OnChange with the panel as
 * sender.
 */
#include "controls/configpanel.h"

#include <QVBoxLayout>

#include "controls/listviewrtti.h"
#include "persistence/rttipersistent.h"

TConfigPanel::TConfigPanel(QWidget* AOwner) : QWidget(AOwner), FListView(new TListViewRTTI(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FListView);
  FListView->SetItemHeight(24);
  FListView->OnDataChange = [this](QObject*) {
    if (OnChange) OnChange(this);
  };
}

void TConfigPanel::ShowConfig(TRTTIPersistentIni* Config) {
  FConfig = Config;
  FListView->LoadFromObject(Config);
  // Measured after loading, since the rows decide it. View does not measure again, so a changed
  // set of rows needs another ShowConfig.
  const int height = FListView->GetViewHeight();
  FListView->setFixedHeight(height);
  setFixedHeight(height);
  FListView->SetFixedWidth(100);
}

void TConfigPanel::View() { FListView->Refresh(); }
