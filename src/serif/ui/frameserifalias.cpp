/*
 * Offers one list row as a drag that yields a file. The grid is loaded from the settings object
 * the page owns, and the drag handler reads the layer from that same object when a drag asks for
 * its files, so nothing is written before then.
 */
#include "serif/ui/frameserifalias.h"

#include <QLabel>
#include <QVBoxLayout>

#include "controls/dragshellfile.h"
#include "controls/listboxedit.h"
#include "controls/listviewrtti.h"
#include "serif/aviutl2serif.h"
#include "serif/serifconfigitem.h"
#include "serif/ui/serifgridrows.h"

TFrameSerifAlias::TFrameSerifAlias(QWidget* AOwner)
    : QWidget(AOwner), FAlias(std::make_unique<TSerifAliasItem>()) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  FCaption = new QLabel(QStringLiteral("AviUtl2へD&Dでセリフ表示を送る"), this);
  FCaption->setAlignment(Qt::AlignCenter);
  FCaption->setFixedHeight(57);
  layout->addWidget(FCaption);
  FListBox = new TListBoxEdit(this);
  FListBox->SetItemHeight(24);
  FListBox->setFixedHeight(89);
  layout->addWidget(FListBox);
  FGrid = new TListViewRTTI(this);
  FGrid->SetItemHeight(24);
  FGrid->SetFixedWidth(100);
  layout->addWidget(FGrid, 1);
  FDrag = new TDragShellFile(this);
  FDrag->Attach(FListBox);
  FDrag->OnDragRequest = [this](QObject*, QStringList& FileNames) {
    // Without a sender the name list is left as it came, with no file added.
    if (FSerif) FileNames << FSerif->SaveSerifViewAlias(FAlias->LayerSerif());
  };
}

TFrameSerifAlias::~TFrameSerifAlias() {
  if (!FDrag) return;
  // The handler reads FAlias, which is destroyed before the child widgets are, so it is unhooked
  // first.
  FDrag->OnDragRequest = nullptr;
  FDrag->Detach();
}

void TFrameSerifAlias::ShowList() {
  FListBox->clear();
  FListBox->addItem(QStringLiteral("セリフ表示"));
  FGrid->Clear();
  DeclareAliasRows(*FGrid);
  FGrid->LoadFromObject(FAlias.get());
}
