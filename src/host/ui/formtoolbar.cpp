/*
 * Shows a strip of buttons that start the registered tools, and remembers where the window stood.
 * The constructor prepares the strip and subscribes to the registry; each show event rebuilds the
 * strip and restores the place. A click saves the place, starts the tool and hides the bar. When
 * that tool's window is destroyed, the registry calls OnToolFinish, whose show() leads through
 * showEvent to FormShow again.
 */
#include "host/ui/formtoolbar.h"

#include <QCloseEvent>
#include <QPointer>

#include "controls/rttiformbounds.h"
#include "controls/toolbarcaptions.h"
#include "host/plenvikdebug.h"
#include "host/ui/bootmanager.h"
#include "host/ui/toolbaricons.h"
#include "host/ui/toolformclass.h"
#include "persistence/appfolder.h"

namespace {

// Icon is an index into the image list, not the tool number: セリフ has icon 4 but is the third
// button after Exit, so its number is 3.
struct TToolButton {
  const char* Caption;
  int Icon;  // -1: a separator
  const char* Hint;
};

// Button numbers are the tool numbers of the registry (0 is Exit); separators
// take no number.
const TToolButton kButtons[] = {
    {"Exit", 0, "Ovelundを終了する"},
    {"", -1, ""},
    {"立ち絵", 1, "立ち絵を登録してAviUtl2で使う"},
    {"表情", 2, "立ち絵の表情を変更する"},
    {"", -1, ""},
    {"セリフ", 4, "セリフの受け取りとAviUtl2への流し込み"},
    {"", -1, ""},
    {"Explorer", 5, "AviUtl2専用エクスプローラーを起動"},
    {"音楽", 7, "音楽ツールを起動"},
};

// Holds only until FormShow fits the window to the strip's required width; the height stays.
constexpr int kClientWidth = 500;
constexpr int kClientHeight = 61;

}  // namespace

TFormToolBar::TFormToolBar(QWidget* Parent)
    : QWidget(Parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
  setAttribute(Qt::WA_DeleteOnClose);
  // The bar floats over other programs and is seldom the active window; Qt
  // shows hints only in the active one unless told otherwise.
  setAttribute(Qt::WA_AlwaysShowToolTips);
  setWindowTitle(QStringLiteral("Ovelund"));
  QFont font(QStringLiteral("Segoe UI"));
  font.setPixelSize(12);
  setFont(font);
  setFixedSize(kClientWidth, kClientHeight);
  LoadToolbarIcons(FImageList1);
  RunLogged(QStringLiteral("FormCreate"), TExceptionLog::ClassAndMessage, [this] { FormCreate(); });
}

TFormToolBar::~TFormToolBar() {
  RunLogged(QStringLiteral("FormDestroy"), TExceptionLog::ClassAndMessage, [this] {
    // The strip was given the address of FImageList1. Left to ~QWidget, which deletes children, it
    // would outlive that member.
    delete FToolCaptions;
    FToolCaptions = nullptr;
    FBound.reset();
  });
}

void TFormToolBar::FormCreate() {
  DebugLog(QStringLiteral("FormCreate start"));
  FBound = std::make_unique<TRTTIFormPosition>();
  FBound->SetFilename(GetAppSubFolder(QStringLiteral("ToolBar")) + QStringLiteral("ToolBarWindow.ini"));
  FToolCaptions = new TToolbarCaptions(this);
  FToolCaptions->setGeometry(0, 0, kClientWidth, kClientHeight);
  FToolCaptions->SetImages(&FImageList1);
  FToolCaptions->OnButtonClick = [this](QObject* Sender, int Tag) { OnToolClick(Sender, Tag); };
  FLaunchShortCut = 0;
  // The only place the bar subscribes, so the registry must exist before the bar is made;
  // otherwise nothing shows the bar again after a tool ends.
  if (GBootManager) GBootManager->SetOnToolFinish(this, [this](QObject* Sender) { OnToolFinish(Sender); });
  DebugLog(QStringLiteral("FormCreate end OK"));
}

void TFormToolBar::showEvent(QShowEvent* Event) {
  QWidget::showEvent(Event);
  RunLogged(QStringLiteral("FormShow"), TExceptionLog::ClassAndMessage, [this] { FormShow(); });
}

void TFormToolBar::FormShow() {
  // The strip decides the width, so it is built before the window is placed:
  // a first start then centres the bar at the size it will have.
  BuildButtons();
  setFixedSize(FToolCaptions->GetRequiredWidth(), kClientHeight);
  // When nothing could be loaded, the bounds are taken from the window itself, so the next step
  // has values to apply either way.
  if (!FBound->LoadFromFile()) FBound->InitializeFromForm(this);
  FBound->SelfToForm(this);
  GFormToolBar.Shown = true;
  setWindowTitle(QStringLiteral("Ovelund"));
}

void TFormToolBar::BuildButtons() {
  // FormShow runs again whenever the bar returns after a tool; without clearing, the buttons would
  // pile up.
  FToolCaptions->Clear();
  FToolCaptions->resize(FToolCaptions->width(), kClientHeight);
  for (const TToolButton& button : kButtons) {
    if (button.Icon < 0)
      FToolCaptions->AddSeparator();
    else
      FToolCaptions->AddCaption(QString::fromUtf8(button.Caption), button.Icon,
                                QString::fromUtf8(button.Hint));
  }
}

void TFormToolBar::closeEvent(QCloseEvent* Event) {
  RunLogged(QStringLiteral("FormClose"), TExceptionLog::ClassAndMessage, [this] { FormClose(); });
  // Outside RunLogged, so the bar closes even when saving its place failed.
  Event->accept();
}

void TFormToolBar::FormClose() {
  GFormToolBar.Shown = false;
  FBound->FormToSelf(this);
  FBound->SaveToFile();
}

void TFormToolBar::OnToolClick(QObject* Sender, int Tag) {
  RunLogged(QStringLiteral("OnToolClick"), TExceptionLog::ClassAndMessage, [this, Tag] {
    DebugLog(QStringLiteral("OnToolClick start"));
    if (Tag == 0) {
      close();
      return;
    }
    // Hiding raises no close event, so the place is saved here, before the tool starts.
    FBound->FormToSelf(this);
    FBound->SaveToFile();
    // A tool that is unknown or has no window returns false, and the bar stays on screen for
    // another choice.
    if (GBootManager && GBootManager->RunByID(Tag)) hide();
  });
}

void TFormToolBar::OnToolFinish(QObject* Sender) {
  DebugLog(QStringLiteral("OnToolFinish"));
  show();
}

void TFormToolBar::tbExitClick() {
  DebugLog(QStringLiteral("tbExitClick"));
  close();
}
