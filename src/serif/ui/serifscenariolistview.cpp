#include "serif/ui/serifscenariolistview.h"

#include <QKeyEvent>
#include <QPainter>

#include "controls/shortcutaction.h"
#include "persistence/clipboard.h"
#include "persistence/colorbgr.h"
#include "serif/serifanalyzerchara.h"
#include "serif/seriflinebreaks.h"
#include "serif/serifscenario.h"
#include "serif/serifscenariotext.h"

namespace {

void SetUpView(TListViewEx& View, const QString& First, int FirstWidth, const QString& Second) {
  View.SetViewStyle(TViewStyle::vsReport);
  View.SetReadOnly(true);
  View.SetItemHeight(24);
  View.AddColumn(First, FirstWidth);
  View.AddColumn(Second, 100);
  View.setSelectionBehavior(QAbstractItemView::SelectRows);
  QFont font(QStringLiteral("Segoe UI"));
  font.setPixelSize(16);
  View.setFont(font);
}

int Focused(const QAbstractItemView& View) {
  const QModelIndex index = View.currentIndex();
  return index.isValid() ? index.row() : -1;
}

// Makes Row the focused (and selected) row; outside the rows nothing is.
void FocusRow(TListViewEx& View, int Row) {
  if (Row < 0 || Row >= View.Items()->Count()) {
    View.clearSelection();
    View.setCurrentIndex(QModelIndex());
    return;
  }
  View.SetItemIndex(Row);
  View.scrollTo(View.Items()->index(Row));
}

// Each column's text in one line, vertically centred, 4 pixels in.
void DrawRow(TListViewEx& View, QPainter& Painter, const QRect& Rect, const QColor& Back, const QColor& Text,
             const QStringList& Cells) {
  Painter.fillRect(Rect, Back);
  Painter.setPen(Text);
  for (int c = 0; c < Cells.size() && c < View.ColumnCount(); ++c) {
    const QRect cell(Rect.left() + View.ColumnLeft(c) + 4, Rect.top(), View.ColumnWidth(c) - 4,
                     Rect.height());
    Painter.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, Cells[c]);
  }
}

QString KeyText(int Key) { return QString(QChar(Key)); }

}  // namespace

// ---- speakers

TSerifScenarioCharaListView::TSerifScenarioCharaListView(QWidget* AOwner)
    : TListViewEx(AOwner),
      FColors(std::make_unique<TSerifAnalyzerCharaList>()),
      FShortcuts(std::make_unique<TShortcutAction>()) {
  SetUpView(*this, QStringLiteral("キー"), 40, QStringLiteral("配役"));
  FShortcuts->Add(Qt::Key_Up, Qt::ControlModifier, [this] { ItemUp(); });
  FShortcuts->Add(Qt::Key_Down, Qt::ControlModifier, [this] { ItemDown(); });
  FShortcuts->Add(Qt::Key_V, Qt::ControlModifier, [this] { ItemPaste(); });
  FShortcuts->Add(Qt::Key_Delete, Qt::NoModifier, [this] { ItemDelete(); });
}

TSerifScenarioCharaListView::~TSerifScenarioCharaListView() = default;

int TSerifScenarioCharaListView::FocusedRow() const { return Focused(*this); }

void TSerifScenarioCharaListView::ShowCharas(TSerifScenarioCharaList* Charas) {
  FCharas = Charas;
  const int focused = FocusedRow();
  Items()->Clear();
  if (!FCharas) return;
  for (const TSerifScenarioCharaItem* chara : *FCharas) {
    const int row = Items()->Add(chara->Key());
    Items()->SetSubItem(row, 0, chara->Name());
    Items()->SetData(row,
                     QVariant::fromValue(static_cast<QObject*>(const_cast<TSerifScenarioCharaItem*>(chara))));
  }
  if (focused >= 0) FocusRow(*this, qMin(focused, Items()->Count() - 1));
}

void TSerifScenarioCharaListView::ItemPaste() {
  if (!FCharas) return;
  QString text;
  if (!GetClipboardText(text)) return;
  PasteScenarioCharas(*FCharas, text, *FColors);
  Save();
  ShowCharas(FCharas);
}

void TSerifScenarioCharaListView::ItemDelete() {
  if (!FCharas) return;
  const int index = ItemIndex();
  if (index < 0 || index >= FCharas->Count()) return;
  FCharas->Delete(index);
  // A deleted speaker must not come back with the next start.
  Save();
  ShowCharas(FCharas);
  FocusRow(*this, qMin(index, Items()->Count() - 1));
}

void TSerifScenarioCharaListView::Save() {
  if (FCharas) FCharas->SaveToFile();
}

void TSerifScenarioCharaListView::keyPressEvent(QKeyEvent* Event) {
  // With Ctrl or Alt held a letter is the menu's key (Ctrl+V pastes), not a
  // speaker's key: giving a speaker "V" there would make pasting impossible.
  const bool plain = !(Event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
  if (FCharas && plain && IsScenarioKey(Event->key())) {
    const int focused = FocusedRow();
    if (focused >= 0 && focused < FCharas->Count()) {
      AssignScenarioKey(*FCharas, focused, KeyText(Event->key()));
      ShowCharas(FCharas);
      if (focused < FCharas->Count() - 1) FocusRow(*this, focused + 1);
    } else if (FCharas->Count() > 0) {
      FocusRow(*this, 0);
    }
    Save();
    viewport()->update();
    Event->accept();
    return;
  }
  // The popup menu's keys: the table stands in for the menu shortcuts.
  if (FShortcuts->HandleKeyEvent(Event)) return;
  TListViewEx::keyPressEvent(Event);
}

void TSerifScenarioCharaListView::DrawItem(QPainter& Painter, int Index, const QRect& Rect,
                                           TOwnerDrawState State) {
  const TSerifScenarioCharaItem* chara =
      FCharas && Index < FCharas->Count() ? FCharas->GetCharas(Index) : nullptr;
  QColor back, text;
  if (State.Selected) {
    back = palette().color(QPalette::Active, QPalette::Highlight);
    text = palette().color(QPalette::Active, QPalette::HighlightedText);
  } else {
    back = ColorFromBGR(chara ? chara->Color() : 0xFFFFFF);
    text = ContrastColor(back, kScenarioListContrast);
  }
  if (chara && !chara->Enabled()) text = palette().color(QPalette::Disabled, QPalette::Text);
  DrawRow(*this, Painter, Rect, back, text, {Items()->Caption(Index), Items()->SubItem(Index, 0)});
}

// ---- lines

TSerifScenarioMsgListView::TSerifScenarioMsgListView(QWidget* AOwner)
    : TListViewEx(AOwner), FShortcuts(std::make_unique<TShortcutAction>()) {
  SetUpView(*this, QStringLiteral("配役"), 200, QStringLiteral("セリフ"));
  FShortcuts->Add(Qt::Key_Up, Qt::ControlModifier, [this] { ItemUp(); });
  FShortcuts->Add(Qt::Key_Down, Qt::ControlModifier, [this] { ItemDown(); });
  FShortcuts->Add(Qt::Key_V, Qt::ControlModifier, [this] { ItemPaste(); });
  FShortcuts->Add(Qt::Key_C, Qt::ControlModifier, [this] { ItemCopy(); });
  FShortcuts->Add(Qt::Key_Delete, Qt::NoModifier, [this] { ItemDelete(); });
}

TSerifScenarioMsgListView::~TSerifScenarioMsgListView() = default;

int TSerifScenarioMsgListView::FocusedRow() const { return Focused(*this); }

void TSerifScenarioMsgListView::ShowMsg(TSerifScenarioCharaList* Charas, TSerifScenarioMsgList* Msgs) {
  FCharas = Charas;
  FMsgs = Msgs;
  Refill();
}

void TSerifScenarioMsgListView::Refill() {
  const int focused = FocusedRow();
  Items()->Clear();
  if (!FMsgs) return;
  for (const TSerifScenarioMsgItem* msg : *FMsgs) {
    const int row = Items()->Add(msg->Chara());
    Items()->SetSubItem(row, 0, msg->Serif());
    Items()->SetData(row,
                     QVariant::fromValue(static_cast<QObject*>(const_cast<TSerifScenarioMsgItem*>(msg))));
  }
  if (focused >= 0) FocusRow(*this, qMin(focused, Items()->Count() - 1));
}

void TSerifScenarioMsgListView::ItemPaste() {
  if (!FMsgs) return;
  QString text;
  if (!GetClipboardText(text) || !PasteScenarioMsgs(*FMsgs, text)) return;
  Save();
  Refill();
  FocusRow(*this, 0);
}

void TSerifScenarioMsgListView::ItemCopy() {
  if (FMsgs) SetClipboardText(ScenarioCopyText(*FMsgs));
}

void TSerifScenarioMsgListView::ItemDelete() {
  if (!FMsgs) return;
  const int index = FocusedRow();
  if (index < 0 || index >= FMsgs->Count()) return;
  FMsgs->Delete(index);
  Refill();
  FocusRow(*this, qMin(index, Items()->Count() - 1));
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
    const int chara = IndexOfScenarioKey(*FCharas, KeyText(Event->key()));
    if (chara >= 0) {
      TSerifScenarioMsgItem* msg = FMsgs->GetMsgs(focused);
      msg->SetChara(FCharas->GetCharas(chara)->Name());
      msg->SetColor(FCharas->GetCharas(chara)->Color());
      Items()->SetCaption(focused, msg->Chara());
      if (focused < FMsgs->Count() - 1) FocusRow(*this, focused + 1);
      Save();
      viewport()->update();
      Event->accept();
      return;
    }
  }
  if (FShortcuts->HandleKeyEvent(Event)) return;
  TListViewEx::keyPressEvent(Event);
}

void TSerifScenarioMsgListView::DrawItem(QPainter& Painter, int Index, const QRect& Rect,
                                         TOwnerDrawState State) {
  const TSerifScenarioMsgItem* msg = FMsgs && Index < FMsgs->Count() ? FMsgs->GetMsgs(Index) : nullptr;
  QColor back, text;
  if (State.Selected) {
    back = palette().color(QPalette::Active, QPalette::Highlight);
    text = palette().color(QPalette::Active, QPalette::HighlightedText);
  } else {
    back = ColorFromBGR(msg ? msg->Color() : 0xFFFFFF);
    text = ContrastColor(back, kScenarioListContrast);
  }
  DrawRow(*this, Painter, Rect, back, text, {Items()->Caption(Index), Items()->SubItem(Index, 0)});
}
