/*
 * Shows a picture in a small tool window that reopens where it was last left. Each showing reads
 * the bounds file afresh, so a place stored by another preview using the same file is picked up;
 * without one the window goes beside its visible owner. Hiding writes the place back. The picture
 * itself is left to the frame, and the folder has to be set before a showing to count for it.
 */
#include "chara/ui/formpsdpreview.h"

#include <QHideEvent>
#include <QScreen>
#include <QVBoxLayout>

#include "chara/ui/framepsdpreview.h"
#include "controls/guardedcall.h"
#include "controls/placebeside.h"
#include "controls/rttiformbounds.h"
#include "controls/windowframe.h"
#include "persistence/appfolder.h"

TFormPSDPreview::TFormPSDPreview(QWidget* AOwner)
    : QWidget(AOwner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint),
      FBound(std::make_unique<TRTTIFormBounds>()) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("プレビュー"));
  resize(kClientWidth, kClientHeight);
  SetBoundsFolder(QStringLiteral("Dress"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  FFramePreview = new TFramePSDPreview(this);
  layout->addWidget(FFramePreview);
}

TFormPSDPreview::~TFormPSDPreview() = default;

// The pointer is kept plain and does not turn null by itself, so whoever frees the picture must
// replace it here first.
void TFormPSDPreview::ShowImage(TPSDImageAviUtl2* PsdImage) {
  FPsdImage = PsdImage;
  FFramePreview->SetPsdImage(PsdImage);
}

void TFormPSDPreview::View() { FFramePreview->ViewImage(); }

// Only names the file; nothing is read or moved until the next showing. The name is appended
// directly, so the folder text has to end in a separator.
void TFormPSDPreview::SetBoundsFolder(const QString& Sub) {
  FBound->SetFilename(GetAppSubFolder(Sub) + QStringLiteral("PreviewWindow.ini"));
}

void TFormPSDPreview::showEvent(QShowEvent* Event) {
  QWidget::showEvent(Event);
  RunGuarded(QStringLiteral("Preview FormShow"), [this] {
    if (FBound->LoadFromFile()) {
      FBound->SelfToForm(this);
      return;
    }
    FBound->InitializeFromForm(this);
    FBound->SelfToForm(this);
    // Comes last, so that the place beside the owner wins over the bounds just applied.
    PlaceBesideOwner();
  });
}

void TFormPSDPreview::PlaceBesideOwner() {
  const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
  if (!owner || !owner->isVisible() || !owner->screen()) return;
  PlaceNowAndOnceFramed(*this, *owner, [this, owner] {
    if (!owner->screen()) return;
    // This window is not framed yet; its decorations will be the owner's.
    const QMargins decorations = CurrentFrameMargins(*owner);
    // geometry() leaves out the frame, so it is added: a client area from x 100 to 548 with
    // 8-pixel side frames counts as 92 to 556.
    setGeometry(PlaceBeside(owner->geometry().marginsAdded(decorations), size(), decorations,
                            owner->screen()->availableGeometry()));
  });
}

void TFormPSDPreview::hideEvent(QHideEvent* Event) {
  QWidget::hideEvent(Event);
  // Every showing opens where the last one was left, whichever page's
  // preview that was; a window manager's own hiding (minimising) is no
  // place to keep.
  if (Event->spontaneous()) return;
  RunGuarded(QStringLiteral("Preview FormHide"), [this] {
    // Copies the current place into the bounds before they are written; the other way round the
    // file would keep the previous place.
    FBound->FormToSelf(this);
    FBound->SaveToFile();
  });
}
