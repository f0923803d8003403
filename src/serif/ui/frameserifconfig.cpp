/*
 * Shows a settings object in a property grid and passes grid changes on to the page's two
 * callbacks.
 */
#include "serif/ui/frameserifconfig.h"

#include <QVBoxLayout>

#include "controls/listviewrtti.h"
#include "serif/serifconfigitem.h"
#include "serif/ui/serifgridrows.h"

TFrameSerifConfig::TFrameSerifConfig(QWidget* AOwner) : QWidget(AOwner) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  FGrid = new TListViewRTTI(this);
  FGrid->SetItemHeight(24);
  FGrid->SetFixedWidth(100);
  layout->addWidget(FGrid);
  FGrid->OnDataChange = [this](QObject*) {
    // The changed row is told by the grid's current index, counted from 0, so the line-break row
    // must stay third in DeclareConfigRows.
    if (FGrid->ItemIndex() == kEnterPosRow && OnEnterPosChange) OnEnterPosChange(this);
    if (OnChange) OnChange(this);
  };
}

TFrameSerifConfig::~TFrameSerifConfig() {
  OnChange = nullptr;
  OnEnterPosChange = nullptr;
  if (FGrid) FGrid->OnDataChange = nullptr;
}

void TFrameSerifConfig::ShowItem(TSerifConfigItem* Config) {
  FGrid->Clear();
  if (!Config) return;
  DeclareConfigRows(*FGrid);
  // The values need the rows declared just above.
  FGrid->LoadFromObject(Config);
}
