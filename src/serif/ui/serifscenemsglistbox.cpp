/*
 * Shows the spoken lines of a scene as items of varying height, each with a speaker tab above its
 * text, and lets one line at a time be edited in place. A single memo is laid over the edited
 * item; BeginEdit fills it and EndEdit writes it back, whether by key or by loss of focus. Each
 * row carries a bare pointer to its entry, which painting and editing look up by row index. The
 * derived editor adds the painting, the chosen line break and the commands that change the focused
 * line's text.
 */
#include "serif/ui/serifscenemsglistbox.h"

#include <QAbstractItemDelegate>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextDocument>
#include <QToolTip>
#include <QtMath>

#include "controls/guardedcall.h"
#include "controls/listboxdelegate.h"
#include "persistence/colorbgr.h"
#include "serif/seriflinebreaks.h"
#include "serif/serifscenemsgitem.h"

namespace {

// The row's entry is stored under this role as a void pointer: AddMsgItem writes it and MsgOf must
// read it back as the same type.
constexpr int kMsgRole = Qt::UserRole + 1;
constexpr int kTabColorBGR = 0xEEEEEE;
// Written 0xBBGGRR, so 0x800000 is navy, not dark red.
constexpr int kBodyActiveBGR = 0x800000;

int TextHeightOfA(const QFont& Font) {
  return QFontMetrics(Font).size(Qt::TextSingleLine, QStringLiteral("あ")).height();
}

}  // namespace

// Hands the painting and the height of every item to its list box.
class TSerifSceneMsgDelegate : public QAbstractItemDelegate {
 public:
  explicit TSerifSceneMsgDelegate(TSerifSceneMsgListBox* AOwner)
      : QAbstractItemDelegate(AOwner), FOwner(AOwner) {}

  void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
    // A focused item counts as active even when it is not selected.
    const bool active =
        Option.state.testFlag(QStyle::State_Selected) || Option.state.testFlag(QStyle::State_HasFocus);
    // Saved outside the guarded call, so the painter gets its state back even when the drawing
    // raises an exception.
    Painter->save();
    RunGuarded(QStringLiteral("SerifSceneMsgListBox draw"),
               [&] { FOwner->DrawItem(*Painter, Index.row(), Option.rect, active); });
    Painter->restore();
  }
  QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
    // RefreshItemHeight stores a size on the row. Only a row without one falls through to
    // measuring here.
    const QSize cached = Index.data(Qt::SizeHintRole).toSize();
    if (cached.isValid()) return cached;
    return QSize(Option.rect.width(), MsgItemHeight(Index.data().toString(), FOwner->LineHeight()));
  }

 private:
  TSerifSceneMsgListBox* FOwner;
};

TSerifSceneMsgListBox::TSerifSceneMsgListBox(QWidget* AOwner) : QListWidget(AOwner) {
  setItemDelegate(new TSerifSceneMsgDelegate(this));
  // Heights follow the number of rows in each text, so the view must not take one item's size for
  // all.
  setUniformItemSizes(false);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  MeasureLineHeight();

  // A child of the viewport, so rectangles from visualItemRect place it without conversion.
  FMemo = new QPlainTextEdit(viewport());
  FMemo->hide();
  // Tab moves the focus away instead of typing a tab, and losing the focus applies the edit.
  FMemo->setTabChangesFocus(true);
  // Without wrapping, one line of text is one row on screen, which the row count in ResizeMemo
  // depends on.
  FMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
  FMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FMemo->setContextMenuPolicy(Qt::NoContextMenu);
  // Laid over the item's own text, the memo would look like the item
  // itself: a frame in the selection colour shows that editing has begun,
  // against the white of the memo and the navy of a selected item alike.
  FMemo->setStyleSheet(QStringLiteral("QPlainTextEdit { border: 2px solid %1; background: white; }")
                           .arg(palette().color(QPalette::Active, QPalette::Highlight).name()));
  FMemo->installEventFilter(this);
  connect(FMemo, &QPlainTextEdit::textChanged, this, [this] { ResizeMemo(); });
}

TSerifSceneMsgListBox::~TSerifSceneMsgListBox() {
  // An edit still open is dropped: its focus loss must not apply it into a
  // line the owner may already have freed.
  FIsEnding = true;
  // The memo is deleted later, with the base class's widgets, when this class's members are
  // already gone; its last events must not arrive here.
  FMemo->removeEventFilter(this);
}

void TSerifSceneMsgListBox::MeasureLineHeight() { FLineHeight = TextHeightOfA(font()); }

void TSerifSceneMsgListBox::changeEvent(QEvent* Event) {
  QListWidget::changeEvent(Event);
  if (Event->type() != QEvent::FontChange) return;
  // Must come before the loop, which computes the heights from the new line height.
  MeasureLineHeight();
  for (int i = 0; i < count(); ++i) RefreshItemHeight(i);
}

// Gives null both for an index outside the rows and for a row added without an entry. The pointer
// is not checked for being alive, so entries have to outlast their rows.
TSerifSceneMsgItem* TSerifSceneMsgListBox::MsgOf(int Index) const {
  const QListWidgetItem* row = item(Index);
  return row ? static_cast<TSerifSceneMsgItem*>(row->data(kMsgRole).value<void*>()) : nullptr;
}

int TSerifSceneMsgListBox::ItemHeight(int Index) const {
  const QListWidgetItem* row = item(Index);
  return row ? row->sizeHint().height() : 0;
}

void TSerifSceneMsgListBox::AddMsgItem(TSerifSceneMsgItem* Msg) {
  auto* row = new QListWidgetItem(Msg ? Msg->Voice() : QString());
  row->setData(kMsgRole, QVariant::fromValue<void*>(Msg));
  addItem(row);
  // The row has to be in the list first, because the height is set through its index.
  RefreshItemHeight(count() - 1);
}

void TSerifSceneMsgListBox::RefreshItemHeight(int Index) {
  if (QListWidgetItem* row = item(Index)) {
    // A local copy: the height follows whatever OnRequestMeasure leaves in it, while the row keeps
    // its own text.
    QString text = row->text();
    if (OnRequestMeasure) OnRequestMeasure(this, Index, text);
    // The item keeps its height: it moves with the item when lines are
    // moved or deleted.
    row->setSizeHint(QSize(1, MsgItemHeight(text, FLineHeight)));
  }
  viewport()->update();
}

void TSerifSceneMsgListBox::DrawItem(QPainter& Painter, int, const QRect& Rect, bool) {
  Painter.fillRect(Rect, Qt::white);
}

void TSerifSceneMsgListBox::BeginEdit() {
  // Read before an open edit is closed, because EndEdit makes the row it closes the current one
  // again.
  const int index = currentRow();
  TSerifSceneMsgItem* msg = MsgOf(index);
  if (!msg) return;
  if (FIsEditing) EndEdit(true);
  const QRect r = visualItemRect(item(index));
  // Starts one pixel below the speaker tab, which stays visible while the text is edited.
  FMemo->setGeometry(r.left(), r.top() + CharaHeight() + 1, r.width(),
                     ItemHeight(index) + 7 - CharaHeight() - 1);
  FEditingIndex = index;
  // Set before the text goes in: setPlainText raises textChanged, and ResizeMemo then fits the
  // height, which it would skip if this were still false.
  FIsEditing = true;
  // Paired with Restore in EndEdit; a way out of editing that missed it would leave the popup
  // parked.
  FPopup.Park();
  // Stored texts break lines with CR LF, the memo with LF alone.
  FMemo->setPlainText(msg->Voice().remove(u'\r'));
  FMemo->moveCursor(QTextCursor::End);
  FMemo->show();
  FMemo->setFocus();
  viewport()->update();
}

void TSerifSceneMsgListBox::ResizeMemo() {
  if (!FIsEditing) return;
  // As tall as the text it edits: its rows at the memo's own line spacing,
  // the document's margin above and below them, and the frame.
  const int rows = qMax(int(FMemo->toPlainText().count(u'\n')) + 1, 1);
  const int margin = qCeil(FMemo->document()->documentMargin());
  const QMargins frame = FMemo->contentsMargins();
  FMemo->resize(FMemo->width(),
                rows * FMemo->fontMetrics().lineSpacing() + 2 * margin + frame.top() + frame.bottom() + 1);
  // A memo one row too short may have scrolled; now that every row fits, the first belongs at the
  // top again.
  FMemo->verticalScrollBar()->setValue(0);
}

void TSerifSceneMsgListBox::EndEdit(bool ApplyChanges) {
  if (!FIsEditing || FIsEnding) return;
  // Taking the focus from the memo below raises its FocusOut, which would end the same edit a
  // second time. The flag stops that.
  FIsEnding = true;
  const int index = FEditingIndex;
  // Looked up now rather than kept from BeginEdit: if the row is gone, the typed text is dropped.
  TSerifSceneMsgItem* msg = MsgOf(index);
  if (ApplyChanges && msg) {
    QString text = FMemo->toPlainText();
    // CR goes first so that no break ends up with two: "a", LF, "b" becomes "a", CR LF, "b".
    text.remove(u'\r');
    text.replace(u'\n', QStringLiteral("\r\n"));
    msg->SetVoice(text);
    item(index)->setText(text);
  }
  // Runs after a cancelled edit too, and while the edit still counts as open.
  DoEdited();
  setFocus();
  FMemo->hide();
  FIsEditing = false;
  FEditingIndex = -1;
  FPopup.Restore();
  // The handler may have changed the rows, so from here on the index can be outside them; both
  // steps allow for that.
  RefreshItemHeight(index);
  if (item(index)) setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
  FIsEnding = false;
}

void TSerifSceneMsgListBox::DoEdited() {
  // Guarded so that an exception in the handler cannot cut EndEdit short and leave FIsEnding set,
  // which would block every later edit.
  if (OnEdited) RunGuarded(QStringLiteral("SerifSceneMsgListBox edited"), [&] { OnEdited(this); });
}

bool TSerifSceneMsgListBox::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == FMemo && FIsEditing && !FIsEnding) {
    if (Event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(Event);
      if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        if (key->modifiers().testFlag(Qt::ShiftModifier))
          FMemo->insertPlainText(QStringLiteral("\n"));  // a plain line feed, not a line separator
        else
          EndEdit(true);
        // Taking the key keeps the memo from adding a line break of its own.
        return true;
      }
      if (key->key() == Qt::Key_Escape) {
        EndEdit(false);
        return true;
      }
    } else if (Event->type() == QEvent::FocusOut) {
      // Not taken: the event goes on, as the memo still has to handle the loss of focus itself.
      EndEdit(true);
    }
  }
  return QListWidget::eventFilter(Watched, Event);
}

void TSerifSceneMsgListBox::contextMenuEvent(QContextMenuEvent* Event) {
  if (!FPopup.Popup(Event->globalPos())) QListWidget::contextMenuEvent(Event);
}

TSerifSceneMsgListBoxEditor::TSerifSceneMsgListBoxEditor(QWidget* AOwner) : TSerifSceneMsgListBox(AOwner) {}

void TSerifSceneMsgListBoxEditor::RestoreIndex(int Index) {
  // The index often dates from before a refill, so -1 or a row past the end is normal and leaves
  // the selection alone.
  if (Index < 0 || Index >= count()) return;
  setCurrentRow(Index);
  scrollToItem(item(Index), QAbstractItemView::PositionAtTop);
}

void TSerifSceneMsgListBoxEditor::ShowList(const TSerifSceneMsgList& Msgs) {
  // Taken first, since both ending an edit and clearing the list change the current row.
  const int index = currentRow();
  // Typed text is dropped here, not applied: the old rows are about to go.
  if (IsEditing()) EndEdit(false);
  clear();
  for (int i = 0; i < Msgs.Count(); ++i) AddItemMsg(Msgs.GetMsgs(i));
  RestoreIndex(index);
}

void TSerifSceneMsgListBoxEditor::AddItemMsg(TSerifSceneMsgItem* Msg) { AddMsgItem(Msg); }

void TSerifSceneMsgListBoxEditor::AddList(const TSerifSceneMsgListEx& Msgs) {
  const int index = currentRow();
  for (int i = 0; i < Msgs.Count(); ++i) AddItemMsg(Msgs.GetMsgs(i));
  // Lines arriving while a line is edited go below it and leave the list
  // where it is: scrolled, the line would slide away from under its memo.
  if (!IsEditing()) RestoreIndex(index);
}

void TSerifSceneMsgListBoxEditor::DoEdited() {
  // Reset before the handler runs, because the edited text may have fewer breaks than the old one.
  FLineIndex = 0;
  TSerifSceneMsgListBox::DoEdited();
}

void TSerifSceneMsgListBoxEditor::mousePressEvent(QMouseEvent* Event) {
  FLineIndex = 0;
  TSerifSceneMsgListBox::mousePressEvent(Event);
  viewport()->update();
}

void TSerifSceneMsgListBoxEditor::SetFocusedVoice(const QString& Voice, bool Measure) {
  const int index = currentRow();
  TSerifSceneMsgItem* msg = MsgOf(index);
  // An unchanged text stops here, so commands that had no effect cause neither a write nor a
  // repaint.
  if (!msg || Voice == msg->Voice()) return;
  msg->SetVoice(Voice);
  // The row's text is kept equal to the entry's, as RefreshItemHeight measures the row's.
  item(index)->setText(Voice);
  if (Measure)
    RefreshItemHeight(index);
  else
    viewport()->update();
}

void TSerifSceneMsgListBoxEditor::ItemToggleExclamation() {
  // U+FF01 is the full-width "！", passed together with its half-width form.
  if (const TSerifSceneMsgItem* msg = MsgOf(currentRow()))
    SetFocusedVoice(ToggleLineEnding(msg->Voice(), QChar(0xFF01), u'!'), false);
}

void TSerifSceneMsgListBoxEditor::ItemToggleQuestion() {
  // U+FF1F is the full-width "？".
  if (const TSerifSceneMsgItem* msg = MsgOf(currentRow()))
    SetFocusedVoice(ToggleLineEnding(msg->Voice(), QChar(0xFF1F), u'?'), false);
}

void TSerifSceneMsgListBoxEditor::ItemEnterPosPrev() {
  // Measured again afterwards, since moving a break can change the number of rows.
  if (const TSerifSceneMsgItem* msg = MsgOf(currentRow()))
    SetFocusedVoice(MoveLineBreakPrev(msg->Voice(), FLineIndex), true);
}

void TSerifSceneMsgListBoxEditor::ItemEnterPosNext() {
  if (const TSerifSceneMsgItem* msg = MsgOf(currentRow()))
    SetFocusedVoice(MoveLineBreakNext(msg->Voice(), FLineIndex), true);
}

void TSerifSceneMsgListBoxEditor::ItemEnterSelPrev() {
  if (!MsgOf(currentRow()) || FLineIndex <= 0) return;
  --FLineIndex;
  viewport()->update();
}

void TSerifSceneMsgListBoxEditor::ItemEnterSelNext() {
  const TSerifSceneMsgItem* msg = MsgOf(currentRow());
  // With 3 breaks the index runs from 0 to 2 and stops there. Without a break the limit is -1, so
  // even 0 returns.
  if (!msg || FLineIndex >= LineBreakCount(msg->Voice()) - 1) return;
  ++FLineIndex;
  viewport()->update();
}

void TSerifSceneMsgListBoxEditor::DrawItem(QPainter& Painter, int Index, const QRect& Rect, bool Active) {
  const TSerifSceneMsgItem* msg = MsgOf(Index);
  const int charaHeight = CharaHeight();
  const QColor body = Active ? ColorFromBGR(kBodyActiveBGR) : QColor(Qt::white);
  Painter.fillRect(Rect, Qt::white);
  Painter.fillRect(QRect(Rect.left(), Rect.top() + charaHeight, Rect.width(), Rect.height() - charaHeight),
                   body);

  QString chara = msg ? msg->Chara() : QString();
  int color = kTabColorBGR;
  // The entry's name and the default grey are only a start; the handler can replace both before
  // the tab is drawn.
  if (OnRequestChara) OnRequestChara(this, Index, chara, color);
  const QColor tab = ColorFromBGR(color);
  // The tab is a slanted shape: its top edge begins 8 pixels in, and its right side leans out by 8
  // towards the bottom.
  const QPoint corners[4] = {{Rect.left(), Rect.top() + charaHeight},
                             {Rect.left() + 8, Rect.top()},
                             {Rect.right() - kMargin, Rect.top()},
                             {Rect.right() - kMargin + 8, Rect.top() + charaHeight}};
  // Outlined in a darker tone of its own colour: a speaker with no colour of
  // its own (white) still has a tab that stands out from the white list.
  Painter.setPen(tab.darker(130));
  Painter.setBrush(tab);
  Painter.drawPolygon(corners, 4);
  Painter.setBrush(Qt::NoBrush);
  Painter.setPen(ContrastColor(tab));
  DrawTextAt(Painter, Rect, Rect.left() + 12, Rect.top() + 1, chara);
  const QString mark = LineMark(Index);
  if (!mark.isEmpty()) {
    const QFontMetrics tabMetrics(Painter.font());
    const int width = tabMetrics.horizontalAdvance(mark) + 8;
    // Lies at the right end of the tab and is painted after the name, so it covers the end of a
    // long one.
    const QRect badge(Rect.right() - kMargin - width, Rect.top() + 1, width, charaHeight - 2);
    Painter.fillRect(badge, QColor(Qt::red));
    Painter.setPen(Qt::white);
    Painter.drawText(badge, Qt::AlignCenter, mark);
  }

  // The memo lies over this item and holds the text being typed; only the tab is drawn beneath it.
  if (IsEditing() && EditingIndex() == Index) return;
  const QStringList rows = RowsAtWidth(Index, Rect.width());
  const QFontMetrics metrics(Painter.font());
  Painter.setPen(ContrastColor(body));
  const QStringList markers = RowMarkers(int(rows.size()), FLineIndex);
  for (int i = 0; i < rows.size(); ++i) {
    const int x = Rect.left() + kMargin;
    // With a line height of 20 the rows start 26, 46 and 66 pixels below the item's top.
    const int y = Rect.top() + LineHeight() + 6 + i * LineHeight();
    DrawTextAt(Painter, Rect, x, y, rows[i]);
    DrawTextAt(Painter, Rect, x + metrics.horizontalAdvance(rows[i]) + 4, y, markers[i]);
  }
}

QStringList TSerifSceneMsgListBoxEditor::FullRows(int Index) const {
  const TSerifSceneMsgItem* msg = MsgOf(Index);
  const QListWidgetItem* row = item(Index);
  if (!msg && !row) return {};
  // The entry's text wins over the row's. An empty text still gives one empty row, so a blank line
  // has a place for its marker.
  return (msg ? msg->Voice() : row->text()).remove(u'\r').split(u'\n');
}

QStringList TSerifSceneMsgListBoxEditor::RowsAtWidth(int Index, int Width) const {
  QStringList rows = FullRows(Index);
  const QFontMetrics metrics(font());
  const QStringList markers = RowMarkers(int(rows.size()), FLineIndex);
  // The item's height counts its breaks only, so a long row cannot wrap:
  // it is cut where its marker still fits before the right margin.
  for (int i = 0; i < rows.size(); ++i) {
    // The 4 is the gap DrawItem leaves between a row and its marker. In a very narrow list the
    // room turns negative, hence the qMax below.
    const int room = Width - 2 * kMargin - 4 - metrics.horizontalAdvance(markers[i]);
    rows[i] = metrics.elidedText(rows[i], Qt::ElideRight, qMax(0, room));
  }
  return rows;
}

QStringList TSerifSceneMsgListBoxEditor::DrawnRows(int Index) const {
  const QListWidgetItem* row = item(Index);
  return row ? RowsAtWidth(Index, visualItemRect(row).width()) : QStringList();
}

QString TSerifSceneMsgListBoxEditor::LineMark(int Index) const {
  const TSerifSceneMsgItem* msg = MsgOf(Index);
  // A line without a wave file gets no mark; one with a file is marked while its length is zero or
  // less.
  if (!msg || msg->FileNameWave().isEmpty() || msg->WaveLength() > 0) return QString();
  return QStringLiteral("長さ不明");
}

bool TSerifSceneMsgListBoxEditor::viewportEvent(QEvent* Event) {
  if (Event->type() != QEvent::ToolTip) return TSerifSceneMsgListBox::viewportEvent(Event);
  const auto* help = static_cast<QHelpEvent*>(Event);
  // Off the items this is -1, for which FullRows and LineMark both give nothing, so an old hint is
  // hidden.
  const int index = indexAt(help->pos()).row();
  const QStringList full = FullRows(index);
  QStringList hint;
  // DrawnRows cuts the text as DrawItem does, so any difference means that a row is shown
  // shortened.
  if (index >= 0 && DrawnRows(index) != full) hint << full.join(u'\n');
  if (!LineMark(index).isEmpty())
    hint << QStringLiteral("音声の長さが分かりません: %1").arg(MsgOf(index)->FileNameWave());
  if (hint.isEmpty())
    QToolTip::hideText();
  else
    QToolTip::showText(help->globalPos(), hint.join(u'\n'), viewport());
  return true;
}
