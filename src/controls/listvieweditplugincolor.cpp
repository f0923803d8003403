/*
 * Edits a colour cell, stored as a decimal number with red in the lowest byte, by picking a swatch
 * or typing a colour. BeginEdit shows the list and keeps a hidden line edit ready; a key the list
 * has no use for opens that line edit through BoxKey and SwitchToEdit. From there EditKey ends the
 * edit, while losing the focus leads back to the list. FTyping tells that the line edit is in use
 * and must be cleared before it is hidden, because eventFilter takes a focus loss during typing as
 * a return to the list.
 */
#include "controls/listvieweditplugincolor.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

#include "controls/editboxkeys.h"
#include "controls/guardedcall.h"
#include "persistence/colorbgr.h"
#include "persistence/propertytext.h"

namespace {

// Each part must lie in 0 to 255, which the two readers below ensure: 255, 128, 0 gives 255 +
// 32768 = 33023.
int RGBToColor(int R, int G, int B) { return R + G * 256 + B * 65536; }

std::optional<int> Channel(QStringView Text) {
  if (Text.isEmpty()) return std::nullopt;
  // Checked by hand because toInt would take a sign: "+5" is refused here, "007" is 7 and "256"
  // fails the limit below.
  for (const QChar c : Text)
    if (c < u'0' || c > u'9') return std::nullopt;
  bool ok = false;
  const int value = Text.toInt(&ok);
  if (!ok || value > 255) return std::nullopt;
  return value;
}

std::optional<int> HexChannel(QStringView Text) {
  bool ok = false;
  const int value = Text.toInt(&ok, 16);
  // toInt reads "+F" as 15, so signs are refused separately; the two characters the caller passes
  // keep the value within 255.
  if (!ok || Text.startsWith(u'+') || Text.startsWith(u'-')) return std::nullopt;
  return value;
}

// Keys that keep their meaning in the open colour list: Enter, Esc, and the
// page, end, home and arrow keys.
bool IsListKey(int Key) {
  switch (Key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
      return true;
    default:
      return false;
  }
}

}  // namespace

QString ColorSwatchText(int Color) {
  const QColor c = ColorFromBGR(Color);
  return QString::asprintf("R%3.3d G%3.3d B%3.3d", c.red(), c.green(), c.blue());
}

void DrawColorSwatch(QPainter& Canvas, const QRect& Cell, int Color) {
  Canvas.save();
  Canvas.setClipRect(Cell);
  Canvas.setRenderHint(QPainter::Antialiasing, false);
  Canvas.setPen(Qt::black);
  Canvas.setBrush(ColorFromBGR(Color));
  Canvas.drawRect(QRect(Cell.left() + 2, Cell.top() + 2, 31, 14));
  // Starts right of the swatch and never gets a negative size. A cell from 0 to 99 leaves 60
  // pixels, 40 to 99; the new clip replaces the cell's, so the text cannot run over its edge.
  const QRect text(Cell.left() + 40, Cell.top() + 2, qMax(0, Cell.right() - Cell.left() - 39),
                   qMax(0, Cell.bottom() - Cell.top() - 1));
  Canvas.setClipRect(text);
  Canvas.drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, ColorSwatchText(Color));
  Canvas.restore();
}

// Reads three notations into one number: "#FF8000", "255, 128, 0" and "255128000" all give 33023.
// Null means the text is no colour.
std::optional<int> ParseColorText(const QString& Text) {
  QString text = Text.trimmed();
  if (text.isEmpty()) return std::nullopt;
  if (text.startsWith(u'#')) {
    if (text.size() != 7) return std::nullopt;
    const auto r = HexChannel(QStringView(text).mid(1, 2));
    const auto g = HexChannel(QStringView(text).mid(3, 2));
    const auto b = HexChannel(QStringView(text).mid(5, 2));
    if (!r || !g || !b) return std::nullopt;
    return RGBToColor(*r, *g, *b);
  }
  if (text.contains(u',') || text.contains(u' ')) {
    text.replace(u',', u' ');
    const QStringList parts = text.split(u' ', Qt::SkipEmptyParts);
    if (parts.size() != 3) return std::nullopt;
    const auto r = Channel(parts[0]);
    const auto g = Channel(parts[1]);
    const auto b = Channel(parts[2]);
    if (!r || !g || !b) return std::nullopt;
    return RGBToColor(*r, *g, *b);
  }
  // Without separators each channel needs its three digits, zeros included.
  if (text.size() == 9) {
    const auto r = Channel(QStringView(text).mid(0, 3));
    const auto g = Channel(QStringView(text).mid(3, 3));
    const auto b = Channel(QStringView(text).mid(6, 3));
    if (r && g && b) return RGBToColor(*r, *g, *b);
  }
  return std::nullopt;
}

QList<TRowString> DefaultColorChoices() {
  QList<TRowString> choices;
  for (const int color : {0x000000, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xC0C0C0,
                          0xFFFFFF, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0x808080})
    choices.append({QString(), color});
  return choices;
}

TListViewEditPluginComboBoxColor::~TListViewEditPluginComboBoxColor() {
  // The line edit is a child of the parent widget and not the editor's control, so the base
  // destructor does not free it.
  if (FEdit && QCoreApplication::instance()) delete FEdit.data();
}

void TListViewEditPluginComboBoxColor::BeginEdit(QWidget* Parent, QWidget*& Component, const QRect& Rect,
                                                 TListViewRowItem& Row) {
  if (Row.Strings.isEmpty()) Row.Strings = DefaultColorChoices();
  int index = -1;
  // The first equal colour is preselected; an unreadable value or one not in the list leaves -1.
  if (const auto wanted = ParseStoredInteger(Row.Value))
    for (int i = 0; i < Row.Strings.size() && index < 0; ++i)
      if (Row.Strings[i].Object == *wanted) index = i;
  // Asked before ShowBox makes the control, so the delegate and the line edit are set up once per
  // editor.
  const bool made = !Control();
  auto* box = ShowBox(Parent, Rect, Row.Strings, index);
  if (made) {
    box->ItemDelegate()->Paint = [box](QPainter& Painter, const QStyleOptionViewItem& Option,
                                       const QModelIndex& Index) {
      const bool selected = Option.state.testFlag(QStyle::State_Selected);
      Painter.fillRect(Option.rect, selected ? Option.palette.brush(QPalette::Highlight)
                                             : box->palette().brush(QPalette::Base));
      DrawColorSwatch(Painter, Option.rect, Index.data(Qt::UserRole).toInt());
    };
    FEdit = new QLineEdit(Parent);
    FEditObject = FEdit.data();
    FEdit->hide();
    FEdit->setPlaceholderText(QStringLiteral("R,G,B または #RRGGBB"));
    FEdit->installEventFilter(this);
  }
  FTyping = false;
  FEdit->hide();
  Component = box;
}

void TListViewEditPluginComboBoxColor::DoDraw(QPainter& Canvas, const QRect& Rect,
                                              const TListViewRowItem& Row) {
  DrawColorSwatch(Canvas, Rect, CellInteger(Row.Value, 0));
}

void TListViewEditPluginComboBoxColor::Abandon() {
  FTyping = false;
  if (FEdit) FEdit->hide();
  TListViewEditPluginCustomComboBox::Abandon();
}

void TListViewEditPluginComboBoxColor::Picked(int Index) {
  if (Box() && Index >= 0 && Index < Box()->count())
    DoEdited(QString::number(Box()->itemData(Index, Qt::UserRole).toInt()));
}

void TListViewEditPluginComboBoxColor::HideBoth() {
  FTyping = false;
  FLeaveCancels = true;
  if (FEdit) FEdit->hide();
  if (Box()) Box()->hide();
}

void TListViewEditPluginComboBoxColor::SwitchToEdit(const QString& Typed) {
  TListViewEditPluginComboBoxHeight* box = Box();
  // The flags change before the popup closes and the focus moves, as those steps send events
  // through eventFilter at once.
  FLeaveCancels = false;
  FTyping = true;
  box->hidePopup();
  FEdit->setGeometry(box->geometry());
  FEdit->clear();
  FEdit->raise();
  FEdit->show();
  FEdit->setFocus(Qt::OtherFocusReason);
  // The character the key typed, not its key code: keypad digits type digits.
  if (Typed.size() == 1 && Typed[0].unicode() >= 32 && Typed[0].unicode() <= 255) {
    FEdit->setText(Typed);
    FEdit->setCursorPosition(1);
  } else {
    FEdit->selectAll();
  }
}

bool TListViewEditPluginComboBoxColor::BoxKey(QKeyEvent* Key) {
  if (IsListKey(Key->key()) || !FEdit) return false;
  RunGuarded(QStringLiteral("Colour choice"), [&] { SwitchToEdit(Key->text()); });
  // Used up, so the box does not also search its items for the typed letter.
  return true;
}

bool TListViewEditPluginComboBoxColor::EditKey(QEvent* Event) {
  bool pressed = false;
  const TEditBoxKey key = EditBoxKey(Event, &pressed);
  if (key == TEditBoxKey::None) return false;
  // The release of a recognised key is swallowed too, but the edit ends on the press.
  if (!pressed) return true;
  RunGuarded(QStringLiteral("Colour edit"), [&] {
    const std::optional<int> color = key == TEditBoxKey::Enter ? ParseColorText(FEdit->text()) : std::nullopt;
    // Cleared before the report: the list then hides the box and takes the focus, and that must
    // not bring the box back.
    FTyping = false;
    if (color)
      DoEdited(QString::number(*color));
    else
      DoEditCancel();
    HideBoth();
  });
  return true;
}

bool TListViewEditPluginComboBoxColor::eventFilter(QObject* Watched, QEvent* Event) {
  TListViewEditPluginComboBoxHeight* box = Box();
  // While the popup is open the keys go to its view, so both objects are watched.
  const bool onBox = box && (Watched == box || Watched == box->view());
  if (onBox && Event->type() == QEvent::KeyPress) return BoxKey(static_cast<QKeyEvent*>(Event));
  if (Watched == FEditObject && EditKey(Event)) return true;
  if (Watched == FEditObject && FTyping && LeavesEditBox(Event)) {
    // Leaving the typed colour goes back to the list, which stays open.
    FTyping = false;
    FEdit->hide();
    FLeaveCancels = true;
    if (box) {
      box->show();
      box->setFocus(Qt::OtherFocusReason);
    }
    // Not used up, so the line edit still handles its own focus loss.
    return false;
  }
  return TListViewEditPluginCustomComboBox::eventFilter(Watched, Event);
}
