/*
 * A small tool window that stays on top and shows the current PSD picture. The owner hands the
 * picture over with ShowImage and asks for a fresh drawing with View; both go straight to the
 * frame inside. The window's bounds are read from an ini file when it is shown and written back
 * when it is closed.
 */
#include "chara/formpsdpreview.h"

#include <QCloseEvent>
#include <QVBoxLayout>

#include "chara/framepsdpreview.h"
#include "controls/guardedcall.h"
#include "controls/rttiformbounds.h"
#include "persistence/appfolder.h"

TFormPSDPreview::TFormPSDPreview(QWidget* AOwner)
    : QWidget(AOwner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint),
      FBound(std::make_unique<TRTTIFormBounds>()) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("プレビュー"));
  resize(kClientWidth, kClientHeight);
  FBound->SetFilename(GetAppSubFolder(QStringLiteral("Dress")) + QStringLiteral("PreviewWindow.ini"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  FFramePreview = new TFramePSDPreview(this);
  layout->addWidget(FFramePreview);
}

TFormPSDPreview::~TFormPSDPreview() = default;

void TFormPSDPreview::ShowImage(TPSDImageAviUtl2* PsdImage) {
  FPsdImage = PsdImage;
  FFramePreview->SetPsdImage(PsdImage);
}

void TFormPSDPreview::View() { FFramePreview->ViewImage(); }

void TFormPSDPreview::showEvent(QShowEvent* Event) {
  QWidget::showEvent(Event);
  RunGuarded(QStringLiteral("Preview FormShow"), [this] {
    // With nothing stored yet the form's present bounds are taken, so SelfToForm has values to
    // apply.
    if (!FBound->LoadFromFile()) FBound->InitializeFromForm(this);
    FBound->SelfToForm(this);
  });
}

// Hiding does not pass through here: bounds are stored on a close, after which WA_DeleteOnClose
// frees the window.
void TFormPSDPreview::closeEvent(QCloseEvent* Event) {
  RunGuarded(QStringLiteral("Preview FormClose"), [this] {
    FBound->FormToSelf(this);
    FBound->SaveToFile();
  });
  Event->accept();
}
