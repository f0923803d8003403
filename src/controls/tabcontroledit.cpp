/*
 * Draws a tab bar in striped colours and lets the user rename the current tab in a line edit laid
 * over it. EditStart opens the box; Accept writes its text to the tab and Cancel drops it, and
 * both put the popup menu back that EditStart parked. The events of the box reach this class
 * through eventFilter, which decides between the two. FEditing tells whether an edit is open and
 * is cleared before the box is hidden. Owners are told through the On... callbacks, which the
 * virtual Do... methods call.
 */
#include "controls/tabcontroledit.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QToolButton>
#include <QWheelEvent>

#include "controls/editboxkeys.h"
#include "controls/guardedcall.h"
#include "controls/rowstripes.h"

QPolygon TabOutline(const QRect& R) {
  // Right and bottom as the exclusive edges the tab's rectangle ends at.
  const int right = R.left() + R.width();
  const int bottom = R.top() + R.height();
  // A tab at (10, 0) that is 50 wide and 20 high gives (10, 20), (12, 0), (58, 0), (60, 20) and
  // (10, 20) again, which closes the outline.
  return QPolygon({QPoint(R.left(), bottom), QPoint(R.left() + 2, R.top()), QPoint(right - 2, R.top()),
                   QPoint(right, bottom), QPoint(R.left(), bottom)});
}

TTabControlEdit::TTabControlEdit(QWidget* AOwner) : QTabBar(AOwner) {
  setDrawBase(false);
  setExpanding(false);
  FEdit = new QLineEdit(this);
  FEdit->hide();
  FEdit->setFrame(false);
  FEdit->installEventFilter(this);
  connect(this, &QTabBar::currentChanged, this, [this](int) {
    RunGuarded(QStringLiteral("TabControlEdit change"), [this] {
      // The box lies over the tab that was current before, so the edit is dropped before the owner
      // hears of the new tab.
      Cancel();
      DoTabClick();
    });
  });
  // The scroll arrows move the tabs under an open box.
  for (QToolButton* arrow : findChildren<QToolButton*>())
    connect(arrow, &QToolButton::clicked, this,
            [this] { RunGuarded(QStringLiteral("TabControlEdit scroll"), [this] { Cancel(); }); });
}

TTabControlEdit::~TTabControlEdit() {
  // The edit box outlives this part of the control; its last events are not ours.
  FEditing = false;
  FEdit->removeEventFilter(this);
}

void TTabControlEdit::EditStart() {
  const int index = currentIndex();
  if (index < 0 || index >= count()) return;
  // An edit still open is applied first, so the tab text read below already includes it.
  if (FEditing) Accept();
  FPopup.Park();
  FEditing = true;
  QString editStr = tabText(index);
  // The handler may change the text offered in the box; the tab itself keeps its text until
  // Accept.
  DoEditStart(editStr);
  const QRect tab = tabRect(index);
  FEdit->setGeometry(tab.left(), 0, tab.width(), tab.height());
  FEdit->setText(editStr);
  FEdit->show();
  FEdit->raise();
  FEdit->selectAll();
  FEdit->setFocus(Qt::OtherFocusReason);
}

void TTabControlEdit::Accept() {
  const int index = currentIndex();
  if (!FEditing || index < 0) return;
  const QString text = FEdit->text();
  // Called before the tab changes, so the handler can still read the old name from the tab.
  DoEditOk(text);
  setTabText(index, text);
  // Cleared first: hiding the box takes its focus, which must not cancel.
  FEditing = false;
  FEdit->hide();
  FPopup.Restore();
}

void TTabControlEdit::Cancel() {
  if (!isVisible()) return;
  FEditing = false;
  FEdit->hide();
  DoEditNg();
  FPopup.Restore();
}

void TTabControlEdit::DoEditStart(QString& EditStr) {
  if (OnEditStart) OnEditStart(this, EditStr);
}

void TTabControlEdit::DoEditOk(const QString& EditStr) {
  if (OnEditOk) OnEditOk(this, EditStr);
}

void TTabControlEdit::DoEditNg() {
  if (OnEditNg) OnEditNg(this);
}

void TTabControlEdit::DoTabClick() {
  if (OnTabClick) OnTabClick(this);
}

void TTabControlEdit::DoTabSelect() {
  if (OnTabSelect) OnTabSelect(this);
}

void TTabControlEdit::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const int active = currentIndex();
  for (int i = 0; i < count(); ++i) {
    const QRect r = tabRect(i);
    const TStripeColors colors = StripeColors(i, i == active);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colors.Back);
    painter.drawPolygon(TabOutline(r));
    painter.setPen(colors.Text);
    painter.drawText(QRect(r.left() + kStripeTextDX, r.top() + kStripeTextDY, r.width(), r.height()),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, tabText(i));
  }
}

void TTabControlEdit::mouseDoubleClickEvent(QMouseEvent* Event) {
  QTabBar::mouseDoubleClickEvent(Event);
  RunGuarded(QStringLiteral("TabControlEdit double click"), [this] {
    if (OnDblClick) OnDblClick(this);
    // EditStart goes by the current index, not by the pointer; normally the first click of the
    // pair has already selected the tab.
    EditStart();
  });
}

void TTabControlEdit::wheelEvent(QWheelEvent* Event) {
  Event->accept();
  const int delta = Event->angleDelta().y();
  if (delta == 0) return;
  // Fine-grained wheels and touch pads send many small steps; one tab per notch.
  FWheelRest += delta;
  // Eight steps of 15 make one move: the sum reaches 120 on the eighth. A single step of 120 or
  // more moves at once, and it outweighs any smaller rest of the opposite sign.
  if (qAbs(FWheelRest) < kWheelStep && qAbs(delta) < kWheelStep) return;
  const bool backward = FWheelRest > 0;
  // Cleared even when there is no tab on that side, so turning the wheel against the end stores
  // nothing up.
  FWheelRest = 0;
  const int index = currentIndex();
  int next = -1;
  if (backward && index > 0)
    next = index - 1;
  else if (!backward && index >= 0 && index + 1 < count())
    next = index + 1;
  if (next < 0) return;
  // This emits currentChanged, so an open edit is cancelled and OnTabClick runs before OnTabSelect
  // below.
  setCurrentIndex(next);
  RunGuarded(QStringLiteral("TabControlEdit wheel"), [this] { DoTabSelect(); });
}

void TTabControlEdit::resizeEvent(QResizeEvent* Event) {
  QTabBar::resizeEvent(Event);
  RunGuarded(QStringLiteral("TabControlEdit resize"), [this] { Cancel(); });
}

void TTabControlEdit::tabRemoved(int Index) {
  QTabBar::tabRemoved(Index);
  RunGuarded(QStringLiteral("TabControlEdit remove"), [this] { Cancel(); });
}

void TTabControlEdit::contextMenuEvent(QContextMenuEvent* Event) {
  if (!FPopup.Popup(Event->globalPos())) QTabBar::contextMenuEvent(Event);
}

bool TTabControlEdit::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched != FEdit) return QTabBar::eventFilter(Watched, Event);
  bool pressed = false;
  // Every key recognised here is kept from the box, whether or not it is a press, but only a
  // pressed Enter acts.
  const TEditBoxKey key = EditBoxKey(Event, &pressed);
  if (key != TEditBoxKey::None) {
    // Esc is swallowed so it cannot close the window around the tabs.
    if (key == TEditBoxKey::Enter && pressed)
      RunGuarded(QStringLiteral("TabControlEdit"), [this] { Accept(); });
    return true;
  }
  if (FEditing && LeavesEditBox(Event)) RunGuarded(QStringLiteral("TabControlEdit"), [this] { Cancel(); });
  return false;
}
