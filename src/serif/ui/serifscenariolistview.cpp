/*
 * Shows a script's speakers and its lines as two coloured lists driven from the keyboard. The
 * shared base paints rows, cuts long texts, explains refusals and sends keys through a shortcut
 * table before the list's own handling. The derived lists take letters and digits ahead of that
 * table. Changes go to the entry list first, and the view is then brought up to date from it,
 * because painting reads the colour from the entry at the same index. The view and the entry list
 * must therefore stay in the same order.
 */
#include "serif/ui/serifscenariolistview.h"

#include <QKeyEvent>
#include <QPainter>
#include <utility>

#include "controls/formconfirmdialog.h"
#include "controls/shortcutaction.h"
#include "persistence/clipboard.h"
#include "persistence/colorbgr.h"
#include "serif/serifanalyzerchara.h"
#include "serif/seriflinebreaks.h"
#include "serif/serifscenario.h"
#include "serif/serifscenariotext.h"
#include "serif/ui/serifmenuhint.h"

namespace {

// Qt's codes for letter keys are the capital letters, so "a" and "A" both give "A", with or
// without Shift.
QString KeyText(int Key) { return QString(QChar(Key)); }

}  // namespace

// ---- both lists

TSerifScenarioListView::TSerifScenarioListView(const QString& First, int FirstWidth, const QString& Second,
                                               QWidget* AOwner)
    : TListViewEx(AOwner), FShortcuts(std::make_unique<TShortcutAction>()) {
  SetViewStyle(TViewStyle::vsReport);
  SetReadOnly(true);
  SetItemHeight(24);
  AddColumn(First, FirstWidth);
  AddColumn(Second, 100);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  QFont font(QStringLiteral("Segoe UI"));
  font.setPixelSize(16);
  setFont(font);
  // ItemPaste and ItemDelete are pure virtual in this class. The lambdas only call them when a key
  // arrives, by which time the derived list is complete.
  FShortcuts->Add(Qt::Key_Up, Qt::ControlModifier, [this] { ItemUp(); });
  FShortcuts->Add(Qt::Key_Down, Qt::ControlModifier, [this] { ItemDown(); });
  FShortcuts->Add(Qt::Key_V, Qt::ControlModifier, [this] { ItemPaste(); });
  FShortcuts->Add(Qt::Key_Delete, Qt::NoModifier, [this] { ItemDelete(); });
}

// Defined here because the header only declares TShortcutAction, and unique_ptr needs the whole
// type to delete it.
TSerifScenarioListView::~TSerifScenarioListView() = default;

int TSerifScenarioListView::FocusedRow() const {
  const QModelIndex index = currentIndex();
  return index.isValid() ? index.row() : -1;
}

void TSerifScenarioListView::FocusRow(int Row) {
  // FillRows and the delete methods pass "last row", which is -1 for an emptied list, and rely on
  // this branch to clear the focus.
  if (Row < 0 || Row >= Items()->Count()) {
    clearSelection();
    setCurrentIndex(QModelIndex());
    return;
  }
  SetItemIndex(Row);
  scrollTo(Items()->index(Row));
}

void TSerifScenarioListView::DrawEntryRow(QPainter& Painter, int Index, const QRect& Rect, bool Selected,
                                          int Color, bool Enabled) {
  QColor back, text;
  if (Selected) {
    back = palette().color(QPalette::Active, QPalette::Highlight);
    text = palette().color(QPalette::Active, QPalette::HighlightedText);
  } else {
    back = ColorFromBGR(Color);
    text = ContrastColor(back, kScenarioListContrast);
  }
  // Comes after the choice above, so a disabled entry is greyed on a highlighted row too.
  if (!Enabled) text = palette().color(QPalette::Disabled, QPalette::Text);
  Painter.fillRect(Rect, back);
  Painter.setPen(text);
  // Each column's text in one line, vertically centred, 4 pixels in; a text
  // too long for its cell ends in "…" (its row's hint holds it whole).
  for (int c = 0; c < 2 && c < ColumnCount(); ++c) {
    // In a column 100 pixels wide this cell is 96 wide, while DrawnCell cuts the text to 92, which
    // leaves 4 free at the right.
    const QRect cell(Rect.left() + ColumnLeft(c) + 4, Rect.top(), ColumnWidth(c) - 4, Rect.height());
    Painter.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, DrawnCell(Index, c));
  }
}

QString TSerifScenarioListView::DrawnCell(int Index, int Column) const {
  if (Column < 0 || Column >= ColumnCount() || !Items()->IsValid(Index)) return QString();
  // Sub-items count from the second column, so column 1 is sub-item 0.
  const QString text = Column == 0 ? Items()->Caption(Index) : Items()->SubItem(Index, 0);
  // 4 pixels in, and as much room again before the next column.
  return fontMetrics().elidedText(text, Qt::ElideRight, qMax(0, ColumnWidth(Column) - 8));
}

void TSerifScenarioListView::DoGetHint(int Index, QString& AHint) {
  TListViewEx::DoGetHint(Index, AHint);
  if (!Items()->IsValid(Index)) return;
  const QString first = Items()->Caption(Index);
  const QString second = Items()->SubItem(Index, 0);
  // A text that comes back from DrawnCell unchanged was not cut. When both fit, the hint set by
  // the base class stays.
  if (DrawnCell(Index, 0) == first && DrawnCell(Index, 1) == second) return;
  AHint = first.isEmpty() ? second : first + QStringLiteral("＞") + second;
}

bool TSerifScenarioListView::Say(const QString& Why) { return SayRefusal(viewport(), Why); }

void TSerifScenarioListView::KeyTaken(QKeyEvent* Event) {
  Save();
  viewport()->update();
  Event->accept();
}

void TSerifScenarioListView::keyPressEvent(QKeyEvent* Event) {
  if (FShortcuts->HandleKeyEvent(Event)) return;
  TListViewEx::keyPressEvent(Event);
}

// ---- speakers

TSerifScenarioCharaListView::TSerifScenarioCharaListView(QWidget* AOwner)
    : TSerifScenarioListView(QStringLiteral("キー"), 40, QStringLiteral("配役"), AOwner),
      FColors(std::make_unique<TSerifAnalyzerCharaList>()) {}

TSerifScenarioCharaListView::~TSerifScenarioCharaListView() = default;

void TSerifScenarioCharaListView::ShowCharas(TSerifScenarioCharaList* Charas) {
  FCharas = Charas;
  // Also serves as the refresh after a change: calling it again with the same list rebuilds the
  // rows and keeps the focus.
  FillRows(FCharas,
           [](const TSerifScenarioCharaItem& Chara) { return std::pair(Chara.Key(), Chara.Name()); });
}

void TSerifScenarioCharaListView::ItemPaste() {
  if (!FCharas || Say(ClipboardTextRefusal())) return;
  QString text;
  // The clipboard is read a second time here and may have changed since the check; a failed read
  // leaves the list as it is.
  if (!GetClipboardText(text)) return;
  PasteScenarioCharas(*FCharas, text, *FColors);
  Save();
  ShowCharas(FCharas);
}

QString TSerifScenarioCharaListView::WhyNoDelete() const {
  if (!FCharas || FCharas->Count() == 0) return QStringLiteral("削除する配役がありません");
  const int index = ItemIndex();
  if (index < 0 || index >= FCharas->Count()) return QStringLiteral("削除する配役を選んでください");
  return QString();
}

void TSerifScenarioCharaListView::ItemDelete() {
  if (Say(WhyNoDelete())) return;
  // WhyNoDelete has just checked the list and this index, so neither needs another test.
  const int index = ItemIndex();
  FCharas->Delete(index);
  // A deleted speaker must not come back with the next start.
  Save();
  ShowCharas(FCharas);
  // Of three rows, deleting index 2 focuses index 1; deleting the only row gives -1 and clears the
  // focus.
  FocusRow(qMin(index, Items()->Count() - 1));
}

void TSerifScenarioCharaListView::Save() {
  if (FCharas) FCharas->SaveToFile();
}

void TSerifScenarioCharaListView::keyPressEvent(QKeyEvent* Event) {
  // With Ctrl or Alt held a letter is the menu's key (Ctrl+V pastes), not a
  // speaker's key: giving a speaker "V" there would make pasting impossible.
  const bool plain = !(Event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
  // Shift is not in the mask above, so a shifted letter still counts as a speaker's key.
  if (FCharas && plain && IsScenarioKey(Event->key())) {
    const int focused = FocusedRow();
    if (focused >= 0 && focused < FCharas->Count()) {
      AssignScenarioKey(*FCharas, focused, KeyText(Event->key()));
      // Giving a key away can change another row as well, so all rows are rebuilt. The focus is
      // back on the same row before it moves on.
      ShowCharas(FCharas);
      if (focused < FCharas->Count() - 1) FocusRow(focused + 1);
    } else if (FCharas->Count() > 0) {
      // With no row focused, the first key only focuses the top row; it takes a second one to
      // assign.
      FocusRow(0);
    }
    // Reached even when nothing was assigned, so the list's own key handling never sees a plain
    // letter or digit.
    KeyTaken(Event);
    return;
  }
  TSerifScenarioListView::keyPressEvent(Event);
}

void TSerifScenarioCharaListView::DrawItem(QPainter& Painter, int Index, const QRect& Rect,
                                           TOwnerDrawState State) {
  // A row without an entry is painted white and enabled.
  const TSerifScenarioCharaItem* chara =
      FCharas && Index < FCharas->Count() ? FCharas->GetCharas(Index) : nullptr;
  DrawEntryRow(Painter, Index, Rect, State.Selected, chara ? chara->Color() : 0xFFFFFF,
               !chara || chara->Enabled());
}

// ---- lines

TSerifScenarioMsgListView::TSerifScenarioMsgListView(QWidget* AOwner)
    : TSerifScenarioListView(QStringLiteral("配役"), 200, QStringLiteral("セリフ"), AOwner) {
  FShortcuts->Add(Qt::Key_C, Qt::ControlModifier, [this] { ItemCopy(); });
  // Only a default: the member is public, so an owner can put its own question in place of the
  // dialog.
  Confirm = [this](const QString& Caption) {
    TFormConfirmDialog dialog(this);
    return dialog.Execute(Caption) == TFormConfirmDialog::kResultOk;
  };
}

TSerifScenarioMsgListView::~TSerifScenarioMsgListView() = default;

void TSerifScenarioMsgListView::ShowMsg(TSerifScenarioCharaList* Charas, TSerifScenarioMsgList* Msgs) {
  FCharas = Charas;
  FMsgs = Msgs;
  Refill();
}

void TSerifScenarioMsgListView::Refill() {
  FillRows(FMsgs, [](const TSerifScenarioMsgItem& Msg) { return std::pair(Msg.Chara(), Msg.Serif()); });
  DoListViewAutoSize();
}

void TSerifScenarioMsgListView::DoListViewAutoSize() {
  if (ColumnCount() < 2) return;
  const QFontMetrics metrics = fontMetrics();
  int widest = metrics.horizontalAdvance(QStringLiteral("配役"));
  for (int i = 0; i < Items()->Count(); ++i)
    widest = qMax(widest, metrics.horizontalAdvance(Items()->Caption(i)));
  // With a viewport of 600 the limit is 240, so a name 100 pixels wide gives a column of 112. The
  // inner qMax keeps the upper bound from falling below 40 in a very narrow list, as qBound needs
  // its bounds in order.
  SetColumnWidth(0, qBound(40, widest + 12, qMax(40, viewport()->width() * 2 / 5)));
  AutoAdjustColumnWidth(1);
}

void TSerifScenarioMsgListView::ItemPaste() {
  if (!FMsgs || Say(ClipboardTextRefusal())) return;
  QString text;
  if (!GetClipboardText(text)) return;
  // A trial run into a scratch list: it shows whether the text holds lines, and how many, before
  // the real list is touched.
  TSerifScenarioMsgList pasted;
  if (!PasteScenarioMsgs(pasted, text)) {
    Say(QStringLiteral("クリップボードの文字にセリフがありません"));
    return;
  }
  // The lines and the speakers given to them go: ask, naming how many.
  if (FMsgs->Count() > 0) {
    int assigned = 0;
    for (const TSerifScenarioMsgItem* msg : *FMsgs)
      if (!msg->Chara().isEmpty()) ++assigned;
    QString question = QStringLiteral("今のセリフ%1行を、貼り付けるセリフ%2行で置き換えますか？")
                           .arg(FMsgs->Count())
                           .arg(pasted.Count());
    if (assigned > 0) question += QStringLiteral("\n%1行に割り当てた配役も消えます。").arg(assigned);
    // FMsgs is tested again because a modal dialog runs the event loop, and ShowMsg may have been
    // called with null meanwhile. An empty Confirm counts as a no.
    if (!Confirm || !Confirm(question) || !FMsgs) return;
  }
  // Parses the same text again, this time into the shown list.
  PasteScenarioMsgs(*FMsgs, text);
  Save();
  Refill();
  FocusRow(0);
}

QString TSerifScenarioMsgListView::WhyNoCopy() const {
  return !FMsgs || FMsgs->Count() == 0 ? QStringLiteral("コピーするセリフがありません") : QString();
}

void TSerifScenarioMsgListView::ItemCopy() {
  // Say returns false only for an empty reason, so FMsgs is not null when it is copied.
  if (!Say(WhyNoCopy())) SetClipboardText(ScenarioCopyText(*FMsgs));
}

QString TSerifScenarioMsgListView::WhyNoDelete() const {
  if (!FMsgs || FMsgs->Count() == 0) return QStringLiteral("削除するセリフがありません");
  const int index = FocusedRow();
  if (index < 0 || index >= FMsgs->Count()) return QStringLiteral("削除するセリフを選んでください");
  return QString();
}

void TSerifScenarioMsgListView::ItemDelete() {
  if (Say(WhyNoDelete())) return;
  const int index = FocusedRow();
  FMsgs->Delete(index);
  Refill();
  // Refill has already kept the focus by index; this repeats it with the index taken before the
  // deletion.
  FocusRow(qMin(index, Items()->Count() - 1));
  Save();
}

void TSerifScenarioMsgListView::ItemClear() {
  if (FMsgs) FMsgs->Clear();
  Items()->Clear();
}

void TSerifScenarioMsgListView::Save() {
  if (FMsgs) FMsgs->SaveToFile();
}

void TSerifScenarioMsgListView::keyPressEvent(QKeyEvent* Event) {
  const int focused = FocusedRow();
  if (FMsgs && FCharas && IsScenarioKey(Event->key()) && focused >= 0 && focused < FMsgs->Count()) {
    // A key that no speaker has changes nothing and goes on to the shortcuts and the list.
    const int chara = IndexOfScenarioKey(*FCharas, KeyText(Event->key()));
    if (chara >= 0) {
      TSerifScenarioMsgItem* msg = FMsgs->GetMsgs(focused);
      // The line takes the name and the colour itself, and DrawItem paints from the line without
      // looking the speaker up.
      msg->SetChara(FCharas->GetCharas(chara)->Name());
      msg->SetColor(FCharas->GetCharas(chara)->Color());
      // Only this caption changed, so the rows are not rebuilt; the new name may still be the
      // widest, hence the new column width.
      Items()->SetCaption(focused, msg->Chara());
      DoListViewAutoSize();
      if (focused < FMsgs->Count() - 1) FocusRow(focused + 1);
      KeyTaken(Event);
      return;
    }
  }
  TSerifScenarioListView::keyPressEvent(Event);
}

void TSerifScenarioMsgListView::DrawItem(QPainter& Painter, int Index, const QRect& Rect,
                                         TOwnerDrawState State) {
  const TSerifScenarioMsgItem* msg = FMsgs && Index < FMsgs->Count() ? FMsgs->GetMsgs(Index) : nullptr;
  DrawEntryRow(Painter, Index, Rect, State.Selected, msg ? msg->Color() : 0xFFFFFF, true);
}
