/*
 * Ties a layer tree, a picture and a costume together. After a click in the tree, TreeClick copies
 * the picture's layer visibility string into the costume and reports through OnChange; without a
 * costume or a picture the click is not stored.
 */
#include "chara/ui/framecharapsddress.h"

#include <QMouseEvent>
#include <QVBoxLayout>

#include "chara/charapsditem.h"
#include "chara/psd/psdimageaviutl2.h"
#include "chara/ui/psdfiletreeview.h"
#include "controls/guardedcall.h"

TFrameCharaPSDDress::TFrameCharaPSDDress(QWidget* AOwner) : QWidget(AOwner) {
  resize(640, 480);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  FTreeView = new TPsdFileTreeView(this);
  layout->addWidget(FTreeView);
  FTreeView->OnTreeClick = [this](QObject*) { TreeClick(); };
  FTreeViewport = FTreeView->viewport();
  // Mouse events of a scrolling view arrive at its viewport, so a filter on the view itself would
  // miss the right button.
  FTreeViewport->installEventFilter(this);
}

TPsdFileTreeView* TFrameCharaPSDDress::TreeView() const { return FTreeView; }

TFrameCharaPSDDress::~TFrameCharaPSDDress() {
  OnChange = nullptr;
  OnEditCancel = nullptr;
  if (FTreeView) FTreeView->OnTreeClick = nullptr;
  if (FTreeViewport) FTreeViewport->removeEventFilter(this);
}

void TFrameCharaPSDDress::SetPsdImage(TPSDImageAviUtl2* Value) {
  FPsdImage = Value;
  if (FTreeView) FTreeView->SetPsdImage(Value);
}

void TFrameCharaPSDDress::ShowDress(TCharaPSDItem* Psd) {
  FConfig = Psd;
  if (!FTreeView) return;
  // The tree is built before its marks are set; View repeats just the second step.
  FTreeView->ShowTree();
  FTreeView->ShowTreeCheck();
}

void TFrameCharaPSDDress::View() {
  if (FTreeView) FTreeView->ShowTreeCheck();
}

void TFrameCharaPSDDress::TreeClick() {
  if (!FConfig || !FPsdImage) return;
  FConfig->Dress().SetLayerStr(FPsdImage->LayerVisibleString());
  if (OnChange) OnChange(this);
}

bool TFrameCharaPSDDress::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == FTreeViewport && Event->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(Event)->button() == Qt::RightButton && OnEditCancel)
    RunGuarded(QStringLiteral("Layer page right click"), [this] { OnEditCancel(this); });
  // A right click is not swallowed: after OnEditCancel it goes on to the tree.
  return QWidget::eventFilter(Watched, Event);
}
