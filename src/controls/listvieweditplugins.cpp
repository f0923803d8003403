/*
 * Edits list cells with a text box or a drop-down laid over them, and draws the cells whose stored
 * value is not the text shown. BeginEdit fills and shows the control; Enter or a pick becomes the
 * string given to DoEdited, while leaving the control hides it and calls DoEditCancel. The choice
 * editors share one path: ShowBox opens the list, the activated signal brings back an index, and
 * Picked turns it into the value to store, be it the index, the text or the attached integer.
 */
#include "controls/listvieweditplugins.h"

#include <QAbstractItemView>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

#include "controls/editboxkeys.h"
#include "controls/guardedcall.h"
#include "controls/listboxdelegate.h"
#include "controls/listvieweditplugincolor.h"

namespace {

// A truth value as the editors read it: "False" 0, "True" 1, else a number.
int BoolIndex(const QString& Value, int Default) {
  // "TRUE" gives 1 and "0" gives 0, but a number outside that pair is passed on as it is, so
  // callers must check the range.
  if (Value.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return 0;
  if (Value.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return 1;
  return CellInteger(Value, Default);
}

const QList<TRowString>& FalseTrue() {
  // Built once and kept for the life of the program, so a reference to it stays valid.
  static const QList<TRowString> choices{{QStringLiteral("False"), 0}, {QStringLiteral("True"), 0}};
  return choices;
}

}  // namespace

void RegisterLibraryEditors() {
  TListViewEditPluginList& list = ListViewEditPluginList();
  // The colour editor is registered last, so its id stands for the whole group and a second call
  // returns here.
  if (list.IsValid(EditIdComboBoxColor)) return;
  list.RegisterPluginAs<TListViewEditPluginEdit>(EditIdNone, "EditIdNone");
  list.RegisterPluginAs<TListViewEditPluginReadOnly>(EditIdReadOnly, "EditIdReadOnly");
  list.RegisterPluginAs<TListViewEditPluginEdit>(EditIdText, "EditIdText");
  list.RegisterPluginAs<TListViewEditPluginBool>(EditIdBool, "EditIdBool");
  list.RegisterPluginAs<TListViewEditPluginComboBoxStr>(EditIdComboBoxStr, "EditIdComboBoxStr");
  list.RegisterPluginAs<TListViewEditPluginComboBox>(EditIdComboBox, "EditIdComboBox");
  list.RegisterPluginAs<TListViewEditPluginComboBoxObject>(EditIdComboBoxObject, "EditIdComboBoxObject");
  list.RegisterPluginAs<TListViewEditPluginComboBoxColor>(EditIdComboBoxColor, "EditIdComboBoxColor");
}

// ---- text editor

QLineEdit* TListViewEditPluginEdit::Edit() const { return qobject_cast<QLineEdit*>(Control()); }

void TListViewEditPluginEdit::BeginEdit(QWidget* Parent, QWidget*& Component, const QRect& Rect,
                                        TListViewRowItem& Row) {
  const bool made = !Control();
  auto* edit = MakeControl<QLineEdit>(Parent);
  if (made) edit->installEventFilter(this);
  edit->hide();
  edit->setGeometry(Rect);
  edit->setText(Row.Value);
  edit->setFrame(false);
  edit->selectAll();
  edit->show();
  edit->setFocus(Qt::OtherFocusReason);
  Component = edit;
}

bool TListViewEditPluginEdit::eventFilter(QObject* Watched, QEvent* Event) {
  QLineEdit* edit = Edit();
  if (Watched != edit) return false;
  bool pressed = false;
  const TEditBoxKey key = EditBoxKey(Event, &pressed);
  if (key != TEditBoxKey::None) {
    if (pressed)
      RunGuarded(QStringLiteral("Cell edit"), [&] {
        if (key == TEditBoxKey::Enter) {
          DoEdited(edit->text());
          edit->hide();
        } else {
          // Hidden first, so a focus loss caused by DoEditCancel fails the visibility test below
          // and does not cancel twice.
          edit->hide();
          DoEditCancel();
        }
      });
    return true;
  }
  if (LeavesEditBox(Event) && edit->isVisible())
    RunGuarded(QStringLiteral("Cell edit"), [&] {
      edit->hide();
      DoEditCancel();
    });
  return false;
}

// ---- drop-down lists

void TComboItemDelegate::paint(QPainter* Painter, const QStyleOptionViewItem& Option,
                               const QModelIndex& Index) const {
  if (!Paint) {
    QStyledItemDelegate::paint(Painter, Option, Index);
    return;
  }
  // Pen, font or clip changes made by Paint are undone before the next entry is drawn.
  Painter->save();
  Paint(*Painter, Option, Index);
  Painter->restore();
}

QSize TComboItemDelegate::sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const {
  QSize size = QStyledItemDelegate::sizeHint(Option, Index);
  // Zero, the initial value, keeps the style's own height; the width is left alone either way.
  if (ItemHeight > 0) size.setHeight(ItemHeight);
  return size;
}

TListViewEditPluginComboBoxHeight::TListViewEditPluginComboBoxHeight(QWidget* Parent)
    : QComboBox(Parent), FDelegate(new TComboItemDelegate(this)) {
  setItemDelegate(FDelegate);
}

void TListViewEditPluginComboBoxHeight::SetItemHeight(int Height) { FDelegate->ItemHeight = Height; }

TListViewEditPluginComboBoxHeight* TListViewEditPluginCustomComboBox::Box() const {
  return qobject_cast<TListViewEditPluginComboBoxHeight*>(Control());
}

TListViewEditPluginComboBoxHeight* TListViewEditPluginCustomComboBox::ShowBox(QWidget* Parent,
                                                                              const QRect& Rect,
                                                                              const QList<TRowString>& Items,
                                                                              int Index) {
  const bool made = !Control();
  auto* box = MakeControl<TListViewEditPluginComboBoxHeight>(Parent);
  // Connected once per box, since a second connection would report a pick twice. activated fires
  // for a user's choice, even of the current entry, but not for setCurrentIndex below.
  if (made) {
    box->installEventFilter(this);
    box->view()->installEventFilter(this);
    connect(box, &QComboBox::activated, this,
            [this](int Picked) { RunGuarded(QStringLiteral("Cell choice"), [&] { this->Picked(Picked); }); });
  }
  box->hide();
  box->setGeometry(Rect);
  box->SetItemHeight(Rect.height());
  box->clear();
  for (const TRowString& item : Items) box->addItem(item.Text, item.Object);
  // Adding to an empty box makes the first entry current, so the index is set afterwards. One out
  // of range, such as 5 with three entries, shows no selection.
  box->setCurrentIndex(Index >= 0 && Index < Items.size() ? Index : -1);
  box->show();
  box->setFocus(Qt::OtherFocusReason);
  box->showPopup();
  return box;
}

bool TListViewEditPluginCustomComboBox::eventFilter(QObject* Watched, QEvent* Event) {
  TListViewEditPluginComboBoxHeight* box = Box();
  if (!box || Watched != box || Event->type() != QEvent::FocusOut || !FLeaveCancels) return false;
  // The drop-down taking the focus for its list is not the user leaving.
  if (static_cast<QFocusEvent*>(Event)->reason() == Qt::PopupFocusReason || box->view()->isVisible())
    return false;
  if (box->isVisible())
    RunGuarded(QStringLiteral("Cell choice"), [&] {
      box->hide();
      DoEditCancel();
    });
  return false;
}

// ---- truth value

QString BoolCellText(const TListViewRowItem& Row) {
  // Value "2" is neither index, so the cell stays blank; in BeginEdit it reaches ShowBox out of
  // range and nothing is preselected.
  const int index = BoolIndex(Row.Value, -1);
  const QList<TRowString>& choices = Row.Strings.size() == 2 ? Row.Strings : FalseTrue();
  return index == 0 || index == 1 ? choices[index].Text : QString();
}

void TListViewEditPluginBool::BeginEdit(QWidget* Parent, QWidget*& Component, const QRect& Rect,
                                        TListViewRowItem& Row) {
  // The row's strings count only when there are exactly two; a row with three still offers False
  // and True.
  const QList<TRowString>& choices = Row.Strings.size() == 2 ? Row.Strings : FalseTrue();
  Component = ShowBox(Parent, Rect, choices, BoolIndex(Row.Value, 0));
}

void TListViewEditPluginBool::DoDraw(QPainter& Canvas, const QRect& Rect, const TListViewRowItem& Row) {
  DrawTextAt(Canvas, Rect, Rect.left() + 2, Rect.top() + 2, BoolCellText(Row));
}

void TListViewEditPluginBool::Picked(int Index) {
  // Picking "True" stores "1", not the text. Box() is looked up and tested after DoEdited, not
  // kept from before it.
  DoEdited(QString::number(Index));
  if (Box()) Box()->hide();
}

// ---- text choice

void TListViewEditPluginComboBoxStr::BeginEdit(QWidget* Parent, QWidget*& Component, const QRect& Rect,
                                               TListViewRowItem& Row) {
  Component = nullptr;
  if (Row.Strings.isEmpty()) return;
  // Picked gets an index and no row, so the list is kept from here.
  FStrings = Row.Strings;
  // A value not in the list preselects the first entry. Case is ignored, and the first of several
  // matches wins.
  int index = 0;
  for (int i = 0; i < FStrings.size(); ++i)
    if (FStrings[i].Text.compare(Row.Value, Qt::CaseInsensitive) == 0) {
      index = i;
      break;
    }
  Component = ShowBox(Parent, Rect, FStrings, index);
}

void TListViewEditPluginComboBoxStr::Picked(int Index) {
  // The list's spelling is written: picking "Red" in a cell that held "red" stores "Red".
  if (Index >= 0 && Index < FStrings.size()) DoEdited(FStrings[Index].Text);
}

// ---- choice by index

void TListViewEditPluginComboBox::BeginEdit(QWidget* Parent, QWidget*& Component, const QRect& Rect,
                                            TListViewRowItem& Row) {
  Component = ShowBox(Parent, Rect, Row.Strings, CellInteger(Row.Value, 0));
}

void TListViewEditPluginComboBox::DoDraw(QPainter& Canvas, const QRect& Rect, const TListViewRowItem& Row) {
  const int index = CellInteger(Row.Value, -1);
  // An index outside the row's strings draws an empty text.
  const QString text = index >= 0 && index < Row.Strings.size() ? Row.Strings[index].Text : QString();
  DrawTextAt(Canvas, Rect, Rect.left() + 2, Rect.top() + 2, text);
}

void TListViewEditPluginComboBox::Picked(int Index) { DoEdited(QString::number(Index)); }

// ---- choice by attached integer

void TListViewEditPluginComboBoxObject::BeginEdit(QWidget* Parent, QWidget*& Component, const QRect& Rect,
                                                  TListViewRowItem& Row) {
  FStrings = Row.Strings;
  const int wanted = CellInteger(Row.Value, 0);
  int index = -1;
  // Stops at the first match. With 10, 20 and 30 attached, value "20" preselects index 1, and
  // picking index 2 writes "30". No match leaves -1, so nothing is preselected.
  for (int i = 0; i < FStrings.size() && index < 0; ++i)
    if (FStrings[i].Object == wanted) index = i;
  Component = ShowBox(Parent, Rect, FStrings, index);
}

void TListViewEditPluginComboBoxObject::DoDraw(QPainter& Canvas, const QRect& Rect,
                                               const TListViewRowItem& Row) {
  const int wanted = CellInteger(Row.Value, -1);
  QString text;
  // Takes the first match, as BeginEdit does, so of several entries with the same integer the
  // first one's text is drawn.
  for (const TRowString& s : Row.Strings)
    if (s.Object == wanted) {
      text = s.Text;
      break;
    }
  DrawTextAt(Canvas, Rect, Rect.left() + 2, Rect.top() + 2, text);
}

void TListViewEditPluginComboBoxObject::Picked(int Index) {
  if (Index >= 0 && Index < FStrings.size()) DoEdited(QString::number(FStrings[Index].Object));
}
