/*
 * Builds a page from two stacked panels, the list under its tool bar and the editor under its
 * close bar, and swaps them in ViewChange. A derived page creates the widgets in its constructor
 * and passes them to SetPieces; from then on tool clicks, zoom, selection and resizing are
 * forwarded to that list. Opening an entry runs OpenEditor, then the page's EditSelected, which
 * ends in ViewChange and so brings up the preview window. The list, the bar, the tagged buttons
 * and the preview are held by QPointer and tested before use, because each can be destroyed before
 * the page.
 */
#include "chara/ui/framelistviewentry.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "chara/ui/charaentrylistview.h"
#include "chara/ui/charamessage.h"
#include "chara/ui/formpsdpreview.h"
#include "chara/ui/framepsdpreview.h"
#include "controls/actionicons.h"
#include "controls/guardedcall.h"
#include "controls/keyboardbuttons.h"
#include "controls/rowswatch.h"
#include "controls/wraplayout.h"

namespace {

constexpr int kButtonWidth = 39;
constexpr int kButtonHeight = 54;
constexpr int kSeparatorWidth = 8;

}  // namespace

QImage GlyphIcon(const QString& Glyph) {
  QImage image(kActionIconSize, kActionIconSize, QImage::Format_ARGB32_Premultiplied);
  // A new QImage has uninitialised pixels; without the fill, noise would surround the glyph.
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  QFont font = painter.font();
  // Sized in pixels, not points, so the glyph keeps its proportion to the fixed icon square
  // whatever the screen's resolution.
  font.setPixelSize(20);
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(QColor(0x30, 0x50, 0x90));
  painter.drawText(image.rect(), Qt::AlignCenter, Glyph);
  return image;
}

TFrameListViewEntry::TFrameListViewEntry(QWidget* AOwner) : QWidget(AOwner) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  FPanelView = new QWidget(this);
  auto* viewLayout = new QVBoxLayout(FPanelView);
  viewLayout->setContentsMargins(0, 0, 0, 0);
  viewLayout->setSpacing(0);
  layout->addWidget(FPanelView);

  FPanelEdit = new QWidget(this);
  auto* editLayout = new QVBoxLayout(FPanelEdit);
  editLayout->setContentsMargins(0, 0, 0, 0);
  editLayout->setSpacing(0);
  auto* menu = new QWidget(FPanelEdit);
  menu->setFixedHeight(24);
  auto* menuLayout = new QHBoxLayout(menu);
  menuLayout->setContentsMargins(0, 0, 0, 0);
  FBtnClose = new QPushButton(QStringLiteral("閉じる"), menu);
  FBtnClose->setObjectName(QStringLiteral("btnClose"));
  menuLayout->addWidget(FBtnClose);
  editLayout->addWidget(menu);
  // Hidden from the start, so Editing() is false until ViewChange(true).
  FPanelEdit->hide();
  layout->addWidget(FPanelEdit);
}

TFrameListViewEntry::~TFrameListViewEntry() {
  // The handler captures this page and calls a virtual method. The list can still be alive here as
  // a child widget, which QWidget's destructor deletes only later, so the link is cut first.
  if (FEntryList) FEntryList->OnKeyChoose = nullptr;
  if (FFormPreview) {
    // Cut before the window closes, so that a failed render on the way down cannot call into a
    // page being destroyed.
    FFormPreview->FramePreview()->OnRenderError = nullptr;
    // Closing stores the window's bounds (and frees it); a hidden one is
    // freed without.
    if (FFormPreview->isVisible())
      FFormPreview->close();
    else
      delete FFormPreview.data();
  }
}

// Meant for one call from the derived constructor; all three pointers must be non-null. Until it
// has run, the methods that forward to the list do nothing, and EntryIndex returns -1.
void TFrameListViewEntry::SetPieces(QWidget* ToolBar, TCharaEntryListView* List, QWidget* Editor) {
  ToolBar->setParent(FPanelView);
  FPanelView->layout()->addWidget(ToolBar);
  FPanelView->layout()->addWidget(List);
  // The editor scrolls where the window is smaller than it: the window
  // keeps the size the user gave it when the editor opens or closes.
  auto* scroll = new QScrollArea(FPanelEdit);
  scroll->setObjectName(QStringLiteral("EditScroll"));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setMinimumHeight(0);
  // The scroll area takes ownership of Editor, so the editor goes with it unless the page deletes
  // it earlier.
  scroll->setWidget(Editor);
  // The stretch of 1 gives the editor all the height left under the 24 pixel close bar. The cast
  // is needed because QLayout::addWidget has no stretch argument.
  static_cast<QBoxLayout*>(FPanelEdit->layout())->addWidget(scroll, 1);
  FEntryList = List;
  FToolBar = ToolBar;
  List->OnKeyChoose = [this](QObject*) { EntryChosen(); };
  // The model and its selection are the list's own for its whole life.
  WatchRowsAndSelection(*List, this, [this] { UpdateTagButtons(); });
  // The watch reports later changes only. The buttons were created enabled, so their first state
  // has to be set here.
  UpdateTagButtons();
}

// The tag is used twice: the click handler passes it to ToolClick, and FTagButtons keeps it with
// the button so that UpdateTagButtons can decide when it is enabled.
QToolButton* TFrameListViewEntry::AddTagButton(QWidget* Bar, const QString& Name, const QString& Caption,
                                               const QString& Hint, int Image, int Tag) {
  QToolButton* button =
      AddButton(Bar, Name, Caption, Hint, DrawActionIcon(Image), [this, Tag] { ToolClick(Tag); });
  FTagButtons.append({button, Tag});
  return button;
}

// Works out every tagged button's state afresh from the list's count and current row. With three
// rows and row 0 current, up is disabled and down enabled (0 + 1 < 3); on row 2 down is disabled,
// as 2 + 1 < 3 fails. A row outside the count is treated as no selection, and a missing list
// disables every tagged button.
void TFrameListViewEntry::UpdateTagButtons() {
  const int count = FEntryList ? FEntryList->Items()->Count() : 0;
  const int index = FEntryList ? FEntryList->ItemIndex() : -1;
  const bool selected = index >= 0 && index < count;
  const bool listed = FEntryList && FEntryList->HasList();
  for (const auto& [button, tag] : FTagButtons) {
    if (!button) continue;
    switch (tag) {
      case ttAdd:
      case ttRefresh:
        button->setEnabled(listed);
        break;
      case ttCopy:
      case ttDelete:
        button->setEnabled(selected);
        break;
      case ttUp:
        button->setEnabled(selected && index > 0);
        break;
      case ttDown:
        button->setEnabled(selected && index + 1 < count);
        break;
      default:
        break;
    }
  }
}

QWidget* TFrameListViewEntry::NewToolBar() {
  auto* bar = new QWidget(this);
  bar->setObjectName(QStringLiteral("ToolBar1"));
  // The costume page's bar is far wider than the character window leaves
  // the page: its buttons go on in further rows rather than past the edge.
  new TWrapLayout(kButtonHeight, bar);
  return bar;
}

QToolButton* TFrameListViewEntry::AddButton(QWidget* Bar, const QString& Name, const QString& Caption,
                                            const QString& Hint, const QImage& Icon,
                                            std::function<void()> Proc) {
  auto* button = new QToolButton(Bar);
  button->setObjectName(Name);
  button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  button->setAutoRaise(true);
  MakeKeyboardButton(button);
  button->setIconSize(QSize(kActionIconSize, kActionIconSize));
  button->setIcon(QIcon(QPixmap::fromImage(Icon)));
  button->setText(Caption);
  if (!Hint.isEmpty()) button->setToolTip(Hint);
  // Must follow the text, icon and style, since sizeHint depends on them. A caption needing 52
  // pixels gives max(39, 52) = 52, while a short one keeps 39. The height is the row height the
  // bar's layout was given.
  button->setFixedSize(std::max(kButtonWidth, button->sizeHint().width()), kButtonHeight);
  Bar->layout()->addWidget(button);
  // Passing this page as the context ends the connection when the page is destroyed. Name is
  // copied into the handler because the caller's string may be gone by the time of a click.
  if (Proc)
    connect(button, &QToolButton::clicked, this, [Name, Proc = std::move(Proc)] { RunGuarded(Name, Proc); });
  return button;
}

void TFrameListViewEntry::AddSeparator(QWidget* Bar) {
  // The cast is unchecked, so Bar has to come from NewToolBar.
  static_cast<TWrapLayout*>(Bar->layout())->AddGap(kSeparatorWidth);
}

// Searches the page's whole widget tree, not just the bar; null when no tool button has that name.
QToolButton* TFrameListViewEntry::Button(const QString& Name) const { return findChild<QToolButton*>(Name); }

void TFrameListViewEntry::ToolClick(int Tag) {
  if (!FEntryList) return;
  switch (Tag) {
    case ttAdd:
      FEntryList->ItemAdd();
      break;
    case ttCopy:
      FEntryList->ItemCopy();
      break;
    case ttDelete:
      FEntryList->ItemDelete();
      break;
    case ttUp:
      FEntryList->ItemUp();
      break;
    case ttDown:
      FEntryList->ItemDown();
      break;
    case ttRefresh:
      FEntryList->Refresh();
      break;
    default:
      break;
  }
}

void TFrameListViewEntry::ShowError(const QString& Message) {
  if (OnError)
    OnError(Message);
  else
    ShowCharaMessage(this, Message);
}

// A preview window that does not exist yet is not made for this; Preview() hands it FPsdImage on
// creation.
void TFrameListViewEntry::SetPsdImage(TPSDImageAviUtl2* Value) {
  FPsdImage = Value;
  EditorShowImage(Value);
  if (FFormPreview) FFormPreview->ShowImage(Value);
}

TFormPSDPreview* TFrameListViewEntry::FormPreview() const { return FFormPreview.data(); }

void TFrameListViewEntry::SetPreviewFolder(const QString& Sub) {
  FPreviewFolder = Sub;
  if (FFormPreview) FFormPreview->SetBoundsFolder(Sub);
}

TFormPSDPreview* TFrameListViewEntry::Preview() {
  if (!FFormPreview) {
    FFormPreview = new TFormPSDPreview(this);
    FFormPreview->SetBoundsFolder(FPreviewFolder);
    FFormPreview->ShowImage(FPsdImage);
    // OnPictureError is looked up when the error occurs, so it may be set or replaced after the
    // window was made.
    FFormPreview->FramePreview()->OnRenderError = [this](const QString& Message) {
      if (OnPictureError) OnPictureError(Message);
    };
  }
  return FFormPreview;
}

void TFrameListViewEntry::PreviewView() {
  if (FFormPreview && FFormPreview->isVisible()) FFormPreview->View();
}

void TFrameListViewEntry::OpenEditor() {
  // Has to come before EditSelected: the handler may show the character again, and the entry to
  // edit is read from the list only after that.
  if (OnEditOpening) OnEditOpening(this);
  EditSelected();
}

void TFrameListViewEntry::SelectEntry(int Row) {
  if (!FEntryList) return;
  FEntryList->SelectRow(Row);
  // Called for Row -1 too, so an override has to cope with no selected entry.
  EntryChosen();
}

int TFrameListViewEntry::EntryIndex() const { return FEntryList ? FEntryList->ItemIndex() : -1; }

void TFrameListViewEntry::RefreshThumbnails() {
  if (FEntryList) FEntryList->Refresh();
}

// Asks for the panel's own hidden flag. isVisible would also be false whenever the page itself is
// not on screen, for example behind another tab.
bool TFrameListViewEntry::Editing() const { return !FPanelEdit->isHidden(); }

void TFrameListViewEntry::ViewChange(bool Edited) {
  // The view that goes is hidden first: for a moment both shown, the window
  // would grow to hold both, and keep that size.
  if (Edited) {
    FPanelView->hide();
    FPanelEdit->show();
    Preview()->show();
    Preview()->View();
  } else {
    // Tests the pointer instead of calling Preview(), so going back to the list never creates the
    // window.
    if (FFormPreview) FFormPreview->hide();
    FPanelEdit->hide();
    FPanelView->show();
  }
}

void TFrameListViewEntry::SetZoomIndex(int Value) {
  if (FEntryList) FEntryList->SetZoomIndex(Value);
}

void TFrameListViewEntry::SetOnZoomChange(std::function<void(QObject* Sender, int ZoomIndex)> Value) {
  // The handler is stored in the list alone; set before SetPieces, it would be lost.
  if (FEntryList) FEntryList->OnZoomChange = std::move(Value);
}

void TFrameListViewEntry::FrameResize() {
  // However narrow the page, every row of its bar stays on it above the
  // list: the window cannot be made lower than that.
  if (FToolBar) FToolBar->setMinimumHeight(FToolBar->heightForWidth(width()));
  // Either view asks the window for the same height, that of the list's
  // wrapped bar, so that switching views never resizes the window.
  FPanelEdit->setMinimumHeight(FPanelView->minimumSizeHint().height());
  if (!FEntryList) return;
  if (FEntryList->ColumnCount() > 1) FEntryList->ColumnAlign(1);
  FEntryList->SetHorzScrollBarVisible(false);
}

void TFrameListViewEntry::resizeEvent(QResizeEvent* Event) {
  QWidget::resizeEvent(Event);
  // An exception must not travel through Qt's event delivery, hence the guarded call.
  RunGuarded(QStringLiteral("FrameResize"), [this] { FrameResize(); });
}
