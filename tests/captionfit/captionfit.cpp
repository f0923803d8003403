#include "captionfit/captionfit.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTextDocument>
#include <QToolButton>

#include "controls/listviewrtti.h"
#include "pictures/pictures.h"
#include "pictures/pictureshooter.h"

namespace {

QString Where(const QWidget* W) {
  QStringList chain;
  for (const QWidget* w = W; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
    QString name = QString::fromLatin1(w->metaObject()->className());
    if (!w->objectName().isEmpty()) name += u'(' + w->objectName() + u')';
    chain.prepend(name);
  }
  return chain.join(QStringLiteral(" > "));
}

// Rect (in W's coordinates) as far as W's ancestors leave it visible. Inside
// a scroll area's viewport the content is reached by scrolling wherever the
// area may show a scroll bar, so clipping stops there in that direction; an
// area whose scroll bar never shows only cuts.
QRect VisibleRoom(const QWidget* W, const QRect& Rect) {
  QRect room = Rect;
  QPoint offset;
  bool clipX = true;
  bool clipY = true;
  for (const QWidget* w = W; !w->isWindow() && w->parentWidget(); w = w->parentWidget()) {
    const QWidget* parent = w->parentWidget();
    room.translate(w->pos());
    offset += w->pos();
    const auto* area = qobject_cast<const QAbstractScrollArea*>(parent->parentWidget());
    if (area && area->viewport() == parent) {
      clipX = clipX && area->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff;
      clipY = clipY && area->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff;
    }
    if (!clipX && !clipY) break;
    const QRect bounds = parent->rect();
    room &= QRect(QPoint(clipX ? bounds.left() : room.left(), clipY ? bounds.top() : room.top()),
                  QPoint(clipX ? bounds.right() : room.right(), clipY ? bounds.bottom() : room.bottom()));
  }
  return room.translated(-offset);
}

// What a widget shows of Text: markup reduced to its words, and "&"
// mnemonics left out where the widget draws them as underlines.
QString Shown(const QString& Text, Qt::TextFormat Format) {
  if (Format == Qt::RichText || (Format == Qt::AutoText && Qt::mightBeRichText(Text))) {
    QTextDocument document;
    document.setHtml(Text);
    return document.toPlainText();
  }
  return Text;
}

int LinesWidth(const QFontMetrics& Metrics, const QString& Text) {
  int width = 0;
  for (const QString& line : Text.split(u'\n'))
    width = qMax(width, Metrics.size(Qt::TextShowMnemonic, line).width());
  return width;
}

// An ellipsis stands for the rest only when the rest is one hover away.
bool ElidedWithHint(const QString& Shown, const QString& ToolTip) {
  return Shown.contains(QChar(0x2026)) && !ToolTip.isEmpty();
}

class TCaptionWalk {
 public:
  QList<TCaptionFault> Faults;

  void Check(const QWidget* W, const QString& Text, int Needed, int Room) {
    if (Needed > Room) Faults.append({Where(W), Text, Needed, Room});
  }

  void Label(const QLabel* Label) {
    const QString text = Shown(Label->text(), Label->textFormat());
    if (text.trimmed().isEmpty() || ElidedWithHint(text, Label->toolTip())) return;
    const QFontMetrics metrics(Label->font());
    int indent = Label->indent();
    if (indent < 0) indent = Label->frameWidth() > 0 ? metrics.horizontalAdvance(u'x') / 2 : 0;
    const QRect contents = Label->contentsRect().adjusted(Label->margin() + indent, Label->margin(),
                                                          -Label->margin(), -Label->margin());
    const QRect room = VisibleRoom(Label, contents);
    if (Label->wordWrap()) {
      const QRect needed = metrics.boundingRect(QRect(0, 0, qMax(1, room.width()), 1 << 20),
                                                int(Qt::TextWordWrap | Label->alignment()), text);
      Check(Label, text, needed.width(), room.width());
      Check(Label, text, needed.height(), room.height());
      return;
    }
    Check(Label, text, LinesWidth(metrics, text), room.width());
    // Lines its parents cut off below (or above) are cut as well.
    const int lines = int(text.count(u'\n')) + 1;
    Check(Label, text, qMin(contents.height(), lines * metrics.height()), qMax(0, room.height()));
  }

  // A button its parents cut, in part or wholly, is cut whatever its
  // caption: the user can neither read nor press all of it. One hidden by a
  // tool bar's overflow is not shown at all and is reached by its menu.
  bool Whole(const QAbstractButton* Button) {
    const QRect visible = VisibleRoom(Button, Button->rect());
    QString name = Button->text();
    if (name.trimmed().isEmpty()) name = Button->toolTip();
    if (visible.width() < Button->width()) {
      Check(Button, name, Button->width(), qMax(0, visible.width()));
      return false;
    }
    if (visible.height() < Button->height()) {
      Check(Button, name, Button->height(), qMax(0, visible.height()));
      return false;
    }
    return true;
  }

  void Button(const QAbstractButton* Button) {
    if (!Whole(Button)) return;
    const QString text = Button->text();
    if (text.trimmed().isEmpty() || ElidedWithHint(text, Button->toolTip())) return;
    const QFontMetrics metrics(Button->font());
    const int textWidth = LinesWidth(metrics, text);
    const QStyle* style = Button->style();
    const int icon = Button->icon().isNull() ? 0 : Button->iconSize().width() + 4;
    if (qobject_cast<const QCheckBox*>(Button) || qobject_cast<const QRadioButton*>(Button)) {
      QStyleOptionButton option;
      option.initFrom(Button);
      option.text = text;
      option.icon = Button->icon();
      option.iconSize = Button->iconSize();
      const bool check = qobject_cast<const QCheckBox*>(Button);
      const QRect contents = style->subElementRect(
          check ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &option, Button);
      Check(Button, text, textWidth + icon, contents.width());
      return;
    }
    if (const auto* tool = qobject_cast<const QToolButton*>(Button)) {
      Qt::ToolButtonStyle shape = tool->toolButtonStyle();
      if (shape == Qt::ToolButtonFollowStyle)
        shape = Qt::ToolButtonStyle(style->styleHint(QStyle::SH_ToolButtonStyle, nullptr, tool));
      if (shape == Qt::ToolButtonIconOnly && !tool->icon().isNull()) return;
      // A tool button centres its caption without a margin: the ink is
      // what must fit, not the advance with the glyphs' side bearings.
      int needed = 0;
      for (const QString& line : text.split(u'\n'))
        needed = qMax(needed, metrics.tightBoundingRect(line).width());
      if (shape == Qt::ToolButtonTextBesideIcon) needed += icon;
      if (shape == Qt::ToolButtonTextUnderIcon) needed = qMax(needed, icon);
      // The label is drawn inside the button's frame; a raised-on-hover
      // button shows no frame, so its edges are the limit.
      const int frame =
          tool->autoRaise() ? 0 : style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, tool);
      Check(Button, text, needed, tool->rect().adjusted(frame, 0, -frame, 0).width());
      return;
    }
    // A push button's label sits inside its margin and frame.
    const int frame = style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, Button);
    const int margin = style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, Button);
    int needed = textWidth + icon + margin;
    if (const auto* push = qobject_cast<const QPushButton*>(Button); push && push->menu())
      needed += style->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, Button);
    Check(Button, text, needed, Button->rect().adjusted(frame, 0, -frame, 0).width());
  }

  void Tabs(const QTabBar* Bar) {
    const QFontMetrics metrics(Bar->font());
    // A tab leaves a few pixels on each side of its caption.
    constexpr int kTabPadding = 8;
    for (int i = 0; i < Bar->count(); ++i) {
      if (!Bar->isTabVisible(i)) continue;
      const QString text = Bar->tabText(i);
      if (text.isEmpty()) continue;
      if (Bar->elideMode() != Qt::ElideNone && !Bar->tabToolTip(i).isEmpty()) continue;
      const QRect tab = Bar->tabRect(i);
      // Tabs scrolled out of the strip, whole or in part, are reached by its
      // arrows, unless the tab is wider than the strip.
      if (!Bar->rect().contains(tab) && Bar->usesScrollButtons() && tab.width() <= Bar->width()) continue;
      int needed = LinesWidth(metrics, text) + kTabPadding;
      if (!Bar->tabIcon(i).isNull()) needed += Bar->iconSize().width() + 4;
      for (const QTabBar::ButtonPosition side : {QTabBar::LeftSide, QTabBar::RightSide})
        if (const QWidget* button = Bar->tabButton(i, side)) needed += button->width();
      const QRect shown = tab & Bar->rect();
      const QRect room = VisibleRoom(Bar, shown);
      Check(Bar, text, needed, room.width());
      Check(Bar, text, shown.height(), qMax(0, room.height()));
    }
  }

  void Header(const QHeaderView* Header) {
    const QAbstractItemModel* model = Header->model();
    if (!model) return;
    const QFontMetrics metrics(Header->font());
    const int margin = Header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, Header);
    const int sections = Header->orientation() == Qt::Horizontal ? model->columnCount() : model->rowCount();
    for (int i = 0; i < sections; ++i) {
      if (Header->isSectionHidden(i) || Header->sectionSize(i) == 0) continue;
      const QString text = model->headerData(i, Header->orientation(), Qt::DisplayRole).toString();
      if (text.isEmpty()) continue;
      if (Header->textElideMode() != Qt::ElideNone &&
          model->headerData(i, Header->orientation(), Qt::ToolTipRole).toString().contains(text))
        continue;
      int needed = LinesWidth(metrics, text) + 2 * margin;
      if (Header->isSortIndicatorShown() && Header->sortIndicatorSection() == i)
        needed += Header->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, Header) + margin;
      const int room = Header->orientation() == Qt::Horizontal ? Header->sectionSize(i) : Header->width();
      Check(Header, text, needed, room);
    }
  }

  void GroupBox(const QGroupBox* Box) {
    const QString text = Box->title();
    if (text.isEmpty()) return;
    QStyleOptionGroupBox option;
    option.initFrom(Box);
    option.text = text;
    option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    if (Box->isCheckable()) option.subControls |= QStyle::SC_GroupBoxCheckBox;
    const QRect label =
        Box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, Box);
    const QRect room = VisibleRoom(Box, Box->rect());
    Check(Box, text, label.right() + 1, room.right() + 1);
  }

  void Grid(TListViewRTTI* Grid) {
    const QFontMetrics metrics(Grid->font());
    for (int i = 0; i < Grid->Items()->Count(); ++i) {
      const QString text = Grid->RowCaption(i);
      const QString drawn = Grid->DrawnCaption(i);
      if (drawn != text && ElidedWithHint(drawn, Grid->CellHintAt(0, i)) &&
          Grid->CellHintAt(0, i).contains(text))
        continue;
      Check(Grid, text, metrics.horizontalAdvance(drawn), Grid->CaptionRoom());
    }
  }
};

}  // namespace

QList<TCaptionFault> FindClippedCaptions(QWidget* Window) {
  TCaptionWalk walk;
  QList<QWidget*> widgets = Window->findChildren<QWidget*>();
  widgets.prepend(Window);
  for (QWidget* w : widgets) {
    if (!w->isVisible() || w->window() != Window) continue;
    if (const auto* label = qobject_cast<const QLabel*>(w))
      walk.Label(label);
    else if (const auto* button = qobject_cast<const QAbstractButton*>(w))
      walk.Button(button);
    else if (const auto* tabs = qobject_cast<const QTabBar*>(w))
      walk.Tabs(tabs);
    else if (const auto* header = qobject_cast<const QHeaderView*>(w))
      walk.Header(header);
    else if (const auto* box = qobject_cast<const QGroupBox*>(w))
      walk.GroupBox(box);
    else if (auto* grid = qobject_cast<TListViewRTTI*>(w))
      walk.Grid(grid);
  }
  return walk.Faults;
}

QString DescribeCaptionFault(const TCaptionFault& Fault) {
  return QStringLiteral("%1: \"%2\" needs %3 px, has %4")
      .arg(Fault.Where, Fault.Text)
      .arg(Fault.Needed)
      .arg(Fault.Room);
}

QStringList FindClippedCaptionsOfEveryWindow(const QString& Scratch, QStringList& Errors) {
  TPictureShooter shooter;
  QStringList faults;
  shooter.OnShot = [&faults](QWidget* Window, const QString& Name) {
    for (const TCaptionFault& fault : FindClippedCaptions(Window))
      faults << Name + QStringLiteral(": ") + DescribeCaptionFault(fault);
  };
  GrabAllWindows(shooter, Scratch);
  Errors = shooter.Errors();
  return faults;
}
