/*
 * Shows the layer tree of a PSD and keeps the costume's layer string in step with it. SetPsdImage
 * supplies the picture and ShowDress the costume; TreeClick needs both, and stores the picture's
 * visible layers in the costume before calling OnChange. A right click calls OnEditCancel.
 */
#include "chara/framecharapsddress.h"

#include <QMouseEvent>
#include <QVBoxLayout>

#include "chara/charapsditem.h"
#include "chara/psd/psdimageaviutl2.h"
#include "chara/psdfiletreeview.h"
#include "controls/guardedcall.h"

TFrameCharaPSDDress::TFrameCharaPSDDress(QWidget* AOwner) : QWidget(AOwner) {
  resize(640, 480);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  FTreeView = new TPsdFileTreeView(this);
  layout->addWidget(FTreeView);
  FTreeView->OnTreeClick = [this](QObject*) { TreeClick(); };
  // In a Qt scroll area mouse events arrive at the viewport, not at the view itself.
  FTreeView->viewport()->installEventFilter(this);
}

TFrameCharaPSDDress::~TFrameCharaPSDDress() {
  OnChange = nullptr;
  OnEditCancel = nullptr;
  FTreeView->OnTreeClick = nullptr;
  FTreeView->viewport()->removeEventFilter(this);
}

void TFrameCharaPSDDress::SetPsdImage(TPSDImageAviUtl2* Value) {
  FPsdImage = Value;
  FTreeView->SetPsdImage(Value);
}

void TFrameCharaPSDDress::ShowDress(TCharaPSDItem* Psd) {
  FConfig = Psd;
  FTreeView->ShowTree();
  FTreeView->ShowTreeCheck();
}

void TFrameCharaPSDDress::View() { FTreeView->ShowTreeCheck(); }

void TFrameCharaPSDDress::TreeClick() {
  if (!FConfig || !FPsdImage) return;
  FConfig->Dress().SetLayerStr(FPsdImage->LayerVisibleString());
  if (OnChange) OnChange(this);
}

bool TFrameCharaPSDDress::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == FTreeView->viewport() && Event->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(Event)->button() == Qt::RightButton && OnEditCancel)
    RunGuarded(QStringLiteral("Layer page right click"), [this] { OnEditCancel(this); });
  // The right click is still passed on after OnEditCancel has run.
  return QWidget::eventFilter(Watched, Event);
}
