/*
 * Builds a toolbar out of plain widgets: a bar of items, each with an icon, a caption and a menu
 * window that opens on hover if it has rows. Clicks climb through callbacks: a menu row reports to
 * its TToolbarCaptionSubs, an item to the bar, which passes the item's tag to OnButtonClick. Hover
 * drives both the colours and the menus: RunSubMenuRule opens a menu, and a timer closes it once
 * the pointer is over neither item nor menu. Items are sized when they are added, so the bar needs
 * its height first.
 */
#include "controls/toolbarcaptions.h"

#include <QEnterEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "controls/guardedcall.h"
#include "controls/imagelist.h"
#include "persistence/colorbgr.h"

namespace {

constexpr int kHoverColorBGR = 0xFFC0C0;
// Pixels beside a caption that is wider than its icon, so that neighbouring
// captions do not touch.
constexpr int kCaptionAir = 4;

// Only the Window role changes. ToolbarFaceColor reads the Button role, so it still gives the
// unlit colour after a widget has been lit.
void FillBackground(QWidget* Widget, const QColor& Color) {
  QPalette palette = Widget->palette();
  palette.setColor(QPalette::Window, Color);
  Widget->setPalette(palette);
  Widget->setAutoFillBackground(true);
}

// Captions act when the left button is released, whereas the icons beside them act on the press,
// through OnClickEx.
bool IsClick(QEvent* Event) {
  if (Event->type() != QEvent::MouseButtonRelease) return false;
  return static_cast<QMouseEvent*>(Event)->button() == Qt::LeftButton;
}

}  // namespace

QColor ToolbarHoverColor() { return ColorFromBGR(kHoverColorBGR); }

QColor ToolbarFaceColor(const QWidget* Widget) { return Widget->palette().color(QPalette::Button); }

// --- TToolbarIconItem ---------------------------------------------------

TToolbarIconItem::TToolbarIconItem(QWidget* Parent)
    : QWidget(Parent), FNormalColor(ToolbarFaceColor(this)), FHoverColor(ToolbarHoverColor()) {}

void TToolbarIconItem::SetImages(TImageList* Value) {
  if (FImages == Value) return;
  FImages = Value;
  RebuildPictures();
  update();
}

void TToolbarIconItem::SetNormalColor(const QColor& Value) {
  if (FNormalColor == Value) return;
  FNormalColor = Value;
  RebuildPictures();
  update();
}

void TToolbarIconItem::SetHoverColor(const QColor& Value) {
  if (FHoverColor == Value) return;
  FHoverColor = Value;
  RebuildPictures();
  update();
}

void TToolbarIconItem::SetIsHover(bool Value) {
  FIsHover = Value;
  update();
}

void TToolbarIconItem::SetShowsFocus(bool Value) {
  if (FShowsFocus == Value) return;
  FShowsFocus = Value;
  update();
}

void TToolbarIconItem::AssignIcon(int AImageIndex) {
  FImageIndex = AImageIndex;
  RebuildPictures();
  update();
}

void TToolbarIconItem::SetIcon(int AImageIndex, int AWidthPPX, int AHeightPPX) {
  FWidthPPX = AWidthPPX;
  FHeightPPX = AHeightPPX;
  // The size is set before the icon because RebuildPictures draws for the current size. Qt holds
  // back the resize event of a hidden widget, so AssignIcon has to rebuild the pictures itself.
  resize(AWidthPPX, AHeightPPX);
  AssignIcon(AImageIndex);
}

// Draws both looks in advance, so a change of hover only makes paintEvent pick the other picture.
// Anything that alters the size, a colour, the image list or the index has to end up here. An
// index past the end of the list gives a plain coloured picture.
void TToolbarIconItem::RebuildPictures() {
  if (width() < 1 || height() < 1) return;
  const bool drawIcon = HasIcon() && FImages && FImageIndex < FImages->Count();
  auto look = [&](const QColor& Color) {
    if (!drawIcon) {
      QImage picture(size(), QImage::Format_ARGB32_Premultiplied);
      picture.fill(Color);
      return picture;
    }
    // The icon is drawn over the look's colour at its own size, then
    // stretched smoothly to the control.
    QImage scratch(FImages->Size(), QImage::Format_ARGB32_Premultiplied);
    scratch.fill(Color);
    QPainter painter(&scratch);
    painter.drawPixmap(0, 0, FImages->Image(FImageIndex));
    painter.end();
    return scratch.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  };
  FBmpNormal = look(FNormalColor);
  FBmpHover = look(FHoverColor);
}

void TToolbarIconItem::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (!HasIcon()) {
    painter.fillRect(rect(), FNormalColor);
    return;
  }
  const QPoint at = FIsPressed ? QPoint(1, 1) : QPoint(0, 0);
  painter.drawImage(at, FIsHover ? FBmpHover : FBmpNormal);
  if (FShowsFocus) {
    painter.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
    // The outline of drawRect reaches one pixel past the rectangle's size, hence the 2: on a
    // 40-pixel icon the lines run at 1 and 38, one pixel inside each edge.
    painter.drawRect(rect().adjusted(1, 1, -2, -2));
  }
}

void TToolbarIconItem::resizeEvent(QResizeEvent*) { RebuildPictures(); }

void TToolbarIconItem::enterEvent(QEnterEvent*) {
  // The flag may already be set by SetIsHover from the surrounding item or row; then that widget
  // has handled the hover and the icon does not report it again.
  if (!FIsHoverEnabled || FIsHover) return;
  SetIsHover(true);
  RunGuarded(QStringLiteral("ToolbarIconItem HoverChanged"), [this] { DoHoverChanged(true); });
  if (FHoverPopup) FHoverPopup->popup(mapToGlobal(QPoint(0, height())));
}

void TToolbarIconItem::leaveEvent(QEvent*) {
  if (!FIsHoverEnabled || !FIsHover) return;
  RunGuarded(QStringLiteral("ToolbarIconItem HoverChanged"), [this] { DoHoverChanged(false); });
  SetIsHover(false);
}

void TToolbarIconItem::mousePressEvent(QMouseEvent* Event) {
  if (!HasIcon() || Event->button() != Qt::LeftButton) return;
  FIsPressed = true;
  update();
  // The press reports OnClickEx with the tag, the release reports OnClick. Rows and items listen
  // to the first, so their icons act as soon as the button goes down.
  RunGuarded(QStringLiteral("ToolbarIconItem Click"), [this] { DoClickEx(FTag); });
}

void TToolbarIconItem::mouseReleaseEvent(QMouseEvent* Event) {
  if (!HasIcon() || Event->button() != Qt::LeftButton) return;
  FIsPressed = false;
  update();
  if (OnClick) RunGuarded(QStringLiteral("ToolbarIconItem Click"), [this] { OnClick(this); });
}

void TToolbarIconItem::DoClickEx(int ATag) {
  if (OnClickEx) OnClickEx(this, ATag);
}

void TToolbarIconItem::DoHoverChanged(bool AIsHover) {
  if (OnHoverChanged) OnHoverChanged(this, AIsHover);
}

// --- TToolbarCaptionSubItem -----------------------------------------------

TToolbarCaptionSubItem::TToolbarCaptionSubItem(QWidget* Parent)
    : QWidget(Parent), FIcon(new TToolbarIconItem(this)), FCaptionPanel(new QLabel(this)) {
  FCaptionPanel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  FCaptionPanel->installEventFilter(this);
  // The icon's own tag is ignored. FTagValue is read at the click, so a tag given later by Setup
  // counts.
  FIcon->OnClickEx = [this](QObject*, int) {
    if (OnItemClick) OnItemClick(this, FTagValue);
  };
  resize(width(), 24);
  Refresh();
}

void TToolbarCaptionSubItem::Setup(TImageList* AImages, int AImageIndex, const QString& ACaption, int ATag,
                                   int AHeight) {
  FCaption = ACaption;
  FTagValue = ATag;
  resize(width(), AHeight);
  FIcon->SetImages(AImages);
  FIcon->SetIcon(AImageIndex, AHeight, AHeight);
  Refresh();
}

void TToolbarCaptionSubItem::SetCaptionText(const QString& Value) {
  FCaption = Value;
  Refresh();
}

void TToolbarCaptionSubItem::SetChecked(bool Value) {
  if (FChecked == Value) return;
  FChecked = Value;
  Refresh();
}

QString TToolbarCaptionSubItem::DisplayText() const {
  // The wide space stands in the place of the mark, so that captions of checked and unchecked rows
  // line up.
  return FChecked ? QStringLiteral("● ") + FCaption : QStringLiteral("\u3000 ") + FCaption;
}

void TToolbarCaptionSubItem::Refresh() {
  FCaptionPanel->setText(DisplayText());
  const QColor color = FIsHover ? ToolbarHoverColor() : ToolbarFaceColor(this);
  FillBackground(this, color);
  FillBackground(FCaptionPanel, color);
  // A new text needs a new label width even when the row keeps its size and Qt sends no event. The
  // handler does not use its argument, so null will do.
  resizeEvent(nullptr);
}

void TToolbarCaptionSubItem::resizeEvent(QResizeEvent*) {
  const int h = height();
  FIcon->setGeometry(0, 0, h, h);
  FCaptionPanel->setGeometry(h + 4, 0, FCaptionPanel->fontMetrics().horizontalAdvance(DisplayText()) + 8, h);
}

void TToolbarCaptionSubItem::SetHover(bool Value) {
  if (FIsHover == Value) return;
  FIsHover = Value;
  FIcon->SetIsHover(Value);
  Refresh();
  // Reported after FIsHover has changed, because the menu window answers by asking every row for
  // its state again.
  if (OnRowHoverChanged) OnRowHoverChanged(Value);
}

void TToolbarCaptionSubItem::enterEvent(QEnterEvent*) { SetHover(true); }

void TToolbarCaptionSubItem::leaveEvent(QEvent*) { SetHover(false); }

bool TToolbarCaptionSubItem::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == FCaptionPanel && IsClick(Event) && OnItemClick)
    RunGuarded(QStringLiteral("ToolbarCaptionSubItem Click"), [this] { OnItemClick(this, FTagValue); });
  return false;
}

// --- TToolbarCaptionSubs --------------------------------------------------

TToolbarCaptionSubs::TToolbarCaptionSubs(QWidget* Parent)
    : QWidget(Parent,
              Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus),
      FPanel(new QFrame(this)) {
  // Together with the window flags this lets the menu appear while the user's active window stays
  // active.
  setAttribute(Qt::WA_ShowWithoutActivating);
  FPanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  FPanel->setLineWidth(1);
}

TToolbarCaptionSubItem* TToolbarCaptionSubs::AddCaption(int AImageIndex, const QString& ACaption,
                                                        bool AChecked) {
  auto* row = new TToolbarCaptionSubItem(FPanel);
  row->SetChecked(AChecked);
  row->Setup(FImages, AImageIndex, ACaption, Count(), FItemHeight);
  row->OnItemClick = [this](QObject*, int Tag) { RowClicked(Tag); };
  row->OnRowHoverChanged = [this](bool) { HoverMayHaveChanged(); };
  FItems.push_back(row);
  row->show();
  Relayout();
  return row;
}

// Window and rows count as one area, so moving from one row to the next does not look like leaving
// the menu while the window itself is still hovered.
bool TToolbarCaptionSubs::IsHover() const {
  return FWindowHover || std::any_of(FItems.begin(), FItems.end(),
                                     [](const TToolbarCaptionSubItem* Row) { return Row->IsHover(); });
}

void TToolbarCaptionSubs::Relayout() {
  // The resize below can come back here through resizeEvent; the flag ends that round at once.
  if (FInRelayout) return;
  FInRelayout = true;
  // The 12 is the row's gap of 4 plus the label's spare 8. A 24-pixel row with 60 pixels of text
  // needs 96; two such rows sit at y 2 and 26, in a window of 104 by 55.
  int common = 0, total = 0;
  for (const TToolbarCaptionSubItem* row : FItems)
    common =
        std::max(common, row->height() +
                             row->CaptionPanel()->fontMetrics().horizontalAdvance(row->DisplayText()) + 12);
  int y = 2;
  for (TToolbarCaptionSubItem* row : FItems) {
    row->setGeometry(2, y, common, row->height());
    y += row->height();
    total += row->height();
  }
  resize(common + 8, total + 2 + 5);
  FPanel->setGeometry(rect());
  FInRelayout = false;
}

void TToolbarCaptionSubs::RowClicked(int Tag) {
  // The menu is closed before the action starts. OnMenuHide is reported only for this way of
  // closing, not when the timer or another item hides the menu.
  hide();
  if (OnMenuHide) OnMenuHide(this);
  if (OnButtonClick) OnButtonClick(this, Tag);
}

void TToolbarCaptionSubs::HoverMayHaveChanged() {
  const bool hover = IsHover();
  // Window and row events both arrive here; only a change of the combined state is passed on.
  if (hover == FIsHover) return;
  FIsHover = hover;
  if (OnHoverChanged)
    RunGuarded(QStringLiteral("ToolbarCaptionSubs HoverChanged"),
               [this, hover] { OnHoverChanged(this, hover); });
}

void TToolbarCaptionSubs::enterEvent(QEnterEvent*) {
  FWindowHover = true;
  HoverMayHaveChanged();
}

void TToolbarCaptionSubs::leaveEvent(QEvent*) {
  FWindowHover = false;
  HoverMayHaveChanged();
}

void TToolbarCaptionSubs::resizeEvent(QResizeEvent*) { Relayout(); }

// --- TToolbarCaptionItem --------------------------------------------------

TToolbarCaptionItem::TToolbarCaptionItem(QWidget* Parent)
    : QWidget(Parent),
      FIcon(new TToolbarIconItem(this)),
      FCaptionPanel(new QLabel(this)),
      FSubMenus(std::make_unique<TToolbarCaptionSubs>()) {
  FCaptionPanel->setAlignment(Qt::AlignCenter);
  FCaptionPanel->installEventFilter(this);
  FTimer.setInterval(1000);
  connect(&FTimer, &QTimer::timeout, this, [this] { TimerTick(); });
  FIcon->OnClickEx = [this](QObject*, int) {
    if (OnItemClick) OnItemClick(this, FTagValue);
  };
  FIcon->OnHoverChanged = [this](QObject*, bool) {
    RefreshColors();
    RunSubMenuRule();
  };
  RefreshColors();
}

TToolbarCaptionItem::~TToolbarCaptionItem() = default;

void TToolbarCaptionItem::Setup(TImageList* AImages, int AImageIndex, const QString& ACaption, int ATag,
                                int AIconHeight, int ACaptionHeight) {
  FCaption = ACaption;
  FTagValue = ATag;
  FIsSeparator = AImageIndex == -1;
  // Tab reaches the buttons, never a separator; a click leaves the focus
  // where it was, as the bar seldom is the active window.
  setFocusPolicy(FIsSeparator ? Qt::NoFocus : Qt::TabFocus);
  setAccessibleName(FIsSeparator ? QString() : ACaption);
  if (FIsSeparator) {
    FIcon->hide();
    FCaptionPanel->hide();
    // An eighth of the icon height but at least 4 pixels: 40 gives 5, while 32 and 24 both give 4.
    resize(AIconHeight >= 32 ? AIconHeight / 8 : 4, AIconHeight + ACaptionHeight);
  } else {
    // A caption wider than the icon ("Explorer" under a 40-pixel icon)
    // widens the item rather than being cut off; the icon then stands over
    // the caption's middle.
    const int captionWidth = FCaptionPanel->fontMetrics().horizontalAdvance(ACaption) + kCaptionAir;
    const int width = std::max(AIconHeight, captionWidth);
    FIcon->SetImages(AImages);
    FIcon->SetIcon(AImageIndex, AIconHeight, AIconHeight);
    // With a 40-pixel icon and a caption that needs 65, the item is 65 wide and the icon starts at
    // 12.
    FIcon->move((width - AIconHeight) / 2, 0);
    FCaptionPanel->setText(ACaption);
    FCaptionPanel->setGeometry(0, AIconHeight, width, ACaptionHeight);
    resize(width, AIconHeight + ACaptionHeight);
  }
  RefreshColors();
}

TToolbarCaptionSubItem* TToolbarCaptionItem::AddCaption(const QString& ACaption, int AImageIndex,
                                                        bool AChecked) {
  return FSubMenus->AddCaption(AImageIndex, ACaption, AChecked);
}

void TToolbarCaptionItem::HideSubmenu() { FSubMenus->hide(); }

// Keyboard focus lights an item just as the pointer does, and the icon adds a dotted frame for it.
// A separator stays unlit in either case. The look is pushed into the icon so that both parts
// change together.
void TToolbarCaptionItem::RefreshColors() {
  const bool focus = hasFocus() && !FIsSeparator;
  const bool hover = (FIsHover && !FIsSeparator) || focus;
  const QColor color = hover ? ToolbarHoverColor() : ToolbarFaceColor(this);
  FillBackground(this, color);
  FillBackground(FCaptionPanel, color);
  FIcon->SetIsHover(hover);
  FIcon->SetShowsFocus(focus);
}

void TToolbarCaptionItem::HoverChanged(bool Value) {
  FIsHover = Value;
  RefreshColors();
  RunSubMenuRule();
}

// Run on each hover change of the item or its icon. When the pointer is over neither item nor
// menu, the menu is not hidden at once but left to the timer, which gives the user time to move
// from the item into the menu.
void TToolbarCaptionItem::RunSubMenuRule() {
  if (FSubMenus->Count() == 0) return;
  if (!FIsHover && !FSubMenus->IsHover()) {
    FTimer.start();
    return;
  }
  // Lets the bar hide the menus of the other items before this one appears, so two are not open
  // side by side.
  if (OnSubMenuHide) OnSubMenuHide(this, FTagValue);
  FSubMenus->move(FIcon->mapToGlobal(QPoint(0, FIcon->height() + FCaptionPanel->height())));
  FTimer.stop();
  FSubMenus->show();
  FSubMenus->raise();
}

// Over the item the menu stays and the timer rests until the next hover change. Over the menu the
// timer starts again, so the pointer is looked for once a second and the menu closes at the first
// tick that finds it gone from both.
void TToolbarCaptionItem::TimerTick() {
  FTimer.stop();
  if (FIsHover) return;
  if (FSubMenus->IsHover())
    FTimer.start();
  else
    FSubMenus->hide();
}

void TToolbarCaptionItem::enterEvent(QEnterEvent*) {
  RunGuarded(QStringLiteral("ToolbarCaptionItem HoverChanged"), [this] { HoverChanged(true); });
}

void TToolbarCaptionItem::leaveEvent(QEvent*) {
  RunGuarded(QStringLiteral("ToolbarCaptionItem HoverChanged"), [this] { HoverChanged(false); });
}

void TToolbarCaptionItem::focusInEvent(QFocusEvent* Event) {
  QWidget::focusInEvent(Event);
  RefreshColors();
}

void TToolbarCaptionItem::focusOutEvent(QFocusEvent* Event) {
  QWidget::focusOutEvent(Event);
  RefreshColors();
}

void TToolbarCaptionItem::keyPressEvent(QKeyEvent* Event) {
  const int key = Event->key();
  // Keypad Enter carries the keypad flag, so that flag is let through; with Ctrl, Alt or Shift the
  // key goes to the base class.
  if (FIsSeparator || (key != Qt::Key_Space && key != Qt::Key_Return && key != Qt::Key_Enter) ||
      Event->modifiers() & ~Qt::KeypadModifier) {
    QWidget::keyPressEvent(Event);
    return;
  }
  // A held key starts the tool once.
  if (!Event->isAutoRepeat() && OnItemClick)
    RunGuarded(QStringLiteral("ToolbarCaptionItem Key"), [this] { OnItemClick(this, FTagValue); });
}

bool TToolbarCaptionItem::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == FCaptionPanel && IsClick(Event) && OnItemClick)
    RunGuarded(QStringLiteral("ToolbarCaptionItem Click"), [this] { OnItemClick(this, FTagValue); });
  return false;
}

// --- TToolbarCaptions -----------------------------------------------------

TToolbarCaptions::TToolbarCaptions(QWidget* Parent)
    : QWidget(Parent), FNormalColor(ToolbarFaceColor(this)), FHoverColor(ToolbarHoverColor()) {}

TToolbarCaptions::~TToolbarCaptions() = default;

TToolbarCaptionItem* TToolbarCaptions::AddCaption(const QString& ACaption, int AImageIndex,
                                                  const QString& AHint) {
  const int captionHeight = fontMetrics().height() + FCaptionPadding;
  // A bar 62 high with captions of 20 gets icons of 40. Relayout only moves items, so a later
  // change of the bar's height does not scale those already added.
  const int iconHeight = std::max(8, height() - captionHeight - 2);
  auto* item = new TToolbarCaptionItem(this);
  item->OnItemClick = [this](QObject* Sender, int Tag) {
    if (OnButtonClick) OnButtonClick(Sender, Tag);
  };
  item->OnSubMenuHide = [this](QObject* Sender, int) {
    for (TToolbarCaptionItem* other : FItems)
      if (other != Sender) other->HideSubmenu();
  };
  // Copied now, so the bar's OnMenuHide has to be set before its items are added. OnButtonClick is
  // looked up at each click and may be set later.
  item->SubMenus()->OnMenuHide = OnMenuHide;
  item->setToolTip(AHint);
  item->Setup(FImages, AImageIndex, ACaption, FTagCount, iconHeight, captionHeight);
  ++FTagCount;
  FItems.push_back(item);
  item->show();
  Relayout();
  return item;
}

void TToolbarCaptions::AddSeparator() {
  AddCaption(QString(), -1, QString());
  // Gives back the number AddCaption used, so separators leave no gap: after Clear, a button, a
  // separator and a button leave the buttons with tags 0 and 1.
  --FTagCount;
}

void TToolbarCaptions::Clear() {
  FTagCount = 0;
  // Deleting an item also destroys its menu window, which the item holds in a unique_ptr.
  for (TToolbarCaptionItem* item : FItems) delete item;
  FItems.clear();
}

// Items of width 65, 5 and 40 go to x 0, 65 and 70, and the bar becomes 114 wide. The flag stops
// the resize from starting a second round through resizeEvent.
void TToolbarCaptions::Relayout() {
  if (FInRelayout) return;
  FInRelayout = true;
  int x = 0;
  for (TToolbarCaptionItem* item : FItems) {
    item->move(x, 0);
    x += item->width();
  }
  resize(x + 4, height());
  update();
  FInRelayout = false;
}

// The items alone, without the 4 spare pixels that Relayout adds at the right.
int TToolbarCaptions::GetRequiredWidth() const {
  int width = 0;
  for (const TToolbarCaptionItem* item : FItems) width += item->width();
  return width;
}

// A pointer inside an open menu counts as well, although that menu is a window of its own outside
// the bar.
bool TToolbarCaptions::IsHover() const {
  return std::any_of(FItems.begin(), FItems.end(), [](const TToolbarCaptionItem* Item) {
    return Item->IsHover() || Item->SubMenus()->IsHover();
  });
}

void TToolbarCaptions::HideSubMenu() {
  for (TToolbarCaptionItem* item : FItems) item->HideSubmenu();
}

void TToolbarCaptions::resizeEvent(QResizeEvent*) { Relayout(); }
