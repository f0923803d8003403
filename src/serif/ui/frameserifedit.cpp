/*
 * Lists the lines found in the editor and sends corrections back to it. ViewList has FLines
 * collect the lines from the scenes and the sender, then adds one row per line, so a row number is
 * also an index into FLines; the measure, colour, click and write-back code all depend on that. A
 * correction takes two paths: WriteBack puts the current line into the placed object at once,
 * while Change tells the owner that the scenes need saving. For key edits Change is delayed by a
 * timer, so FlushChanges must run before the scenes are swapped.
 */
#include "serif/ui/frameserifedit.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "controls/guardedcall.h"
#include "host/editorlink.h"
#include "persistence/clipboard.h"
#include "serif/aviutl2serif.h"
#include "serif/serifcharaitem.h"
#include "serif/serifsceneitem.h"
#include "serif/ui/serifmenuhint.h"
#include "serif/ui/serifscenemsglistbox.h"

TFrameSerifEdit::TFrameSerifEdit(QWidget* AOwner) : QWidget(AOwner) {
  QFont face(QStringLiteral("Segoe UI"));
  face.setPixelSize(16);
  setFont(face);
  FLbox = new TSerifSceneMsgListBoxEditor(this);
  FLbox->setSelectionMode(QAbstractItemView::ExtendedSelection);
  FEmptyNote = new QLabel(this);
  FEmptyNote->setWordWrap(true);
  FEmptyNote->setMargin(8);
  FEmptyNote->setFont(QFont());
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(FEmptyNote);
  layout->addWidget(FLbox, 1);
  BuildMenu();
  ShowEmptyNote();

  using L = TSerifSceneMsgListBoxEditor;
  // Keys that go through KeyEdit also write back and start the save timer. Return opens the
  // in-place editor, whose result arrives through OnEdited, and the Ctrl arrows call the list box
  // alone.
  FShortcuts.Add(Qt::Key_Left, Qt::NoModifier, [this] { KeyEdit(&L::ItemEnterPosPrev); });
  FShortcuts.Add(Qt::Key_Right, Qt::NoModifier, [this] { KeyEdit(&L::ItemEnterPosNext); });
  FShortcuts.Add(Qt::Key_Return, Qt::NoModifier, [this] { FLbox->BeginEdit(); });
  FShortcuts.Add(Qt::Key_Left, Qt::ControlModifier, [this] { FLbox->ItemEnterSelPrev(); });
  FShortcuts.Add(Qt::Key_Right, Qt::ControlModifier, [this] { FLbox->ItemEnterSelNext(); });
  FShortcuts.Add(QChar(u'?'), [this] { KeyEdit(&L::ItemToggleQuestion); });
  FShortcuts.Add(QChar(u'!'), [this] { KeyEdit(&L::ItemToggleExclamation); });
  FShortcuts.Add(Qt::Key_C, Qt::ControlModifier, [this] { CopySelected(); });

  FTimerKeySave.setSingleShot(true);
  FTimerKeySave.setInterval(kKeySaveMs);
  connect(&FTimerKeySave, &QTimer::timeout, this,
          [this] { RunGuarded(QStringLiteral("SerifEdit save timer"), [this] { TimerKeySaveTimer(); }); });

  // Key events reach the list box itself but mouse events reach its viewport, so both are watched.
  FLbox->installEventFilter(this);
  FLbox->viewport()->installEventFilter(this);
  // A finished edit in place is a single event, unlike a burst of keys, so it is reported without
  // the timer.
  FLbox->OnEdited = [this](QObject*) {
    Change();
    WriteBack();
  };
  // The shown text is the line's own: a key edit changes it before it is
  // written back, and the item is measured in between.
  FLbox->OnRequestMeasure = [this](QObject*, int Index, QString& Text) {
    if (const TSerifSceneMsgItem* line = FLines.Lines(Index)) Text = line->Voice();
  };
  // The colour comes from the cast entry whose keyword matches the line's copy. Without a copy, a
  // cast or a match, Color keeps the value the caller put in.
  FLbox->OnRequestChara = [this](QObject*, int Index, QString&, int& Color) {
    const TSerifSceneMsgItem* copy = FLines.Copies(Index);
    if (!copy || !FCharas) return;
    const int chara = FCharas->indexOfKeyword(copy->Chara());
    if (chara >= 0) Color = FCharas->GetCharas(chara)->ColorBack();
  };
}

TFrameSerifEdit::~TFrameSerifEdit() {
  FTimerKeySave.stop();
  OnChange = nullptr;
  if (!FLbox) return;
  // These handlers use FLines and FCharas, members that are gone by the time the list box is
  // deleted as a child widget.
  FLbox->OnEdited = nullptr;
  FLbox->OnRequestMeasure = nullptr;
  FLbox->OnRequestChara = nullptr;
  FLbox->removeEventFilter(this);
  FLbox->viewport()->removeEventFilter(this);
}

void TFrameSerifEdit::BuildMenu() {
  FMenuPop = new QMenu(this);
  const struct {
    const char* Caption;
    QKeySequence Key;
    bool Enabled;
  } items[] = {
      {"コピー", QKeySequence(Qt::CTRL | Qt::Key_C), true},
      {"削除", QKeySequence(Qt::Key_Delete), true},
      {"全て選択", QKeySequence(Qt::CTRL | Qt::Key_A), true},
      {"別のシーンへ移動", QKeySequence(), true},
      {nullptr, QKeySequence(), true},
      {"セリフを上に移動", QKeySequence(Qt::CTRL | Qt::Key_Up), true},
      {"セリフを下に移動", QKeySequence(Qt::CTRL | Qt::Key_Down), true},
      {nullptr, QKeySequence(), true},
      {"AviUtlへ全て送る", QKeySequence(), true},
      {nullptr, QKeySequence(), true},
      {"新規配役を作成", QKeySequence(Qt::CTRL | Qt::Key_D), false},
  };
  for (const auto& item : items) {
    // A null caption stands for a separator.
    if (!item.Caption) {
      FMenuPop->addSeparator();
      continue;
    }
    QAction* action = FMenuPop->addAction(QString::fromUtf8(item.Caption));
    action->setShortcut(item.Key);
    // The shortcut is tied to the menu itself, so it serves as a label there and does not compete
    // with FShortcuts for the same key in the list.
    action->setShortcutContext(Qt::WidgetShortcut);
    // The lines here are placed in the editor: they are copied and selected,
    // but not deleted, moved or sent from this page, and an item that would
    // do nothing is disabled.
    const QString caption = action->text();
    // Actions are told apart by caption, so a caption changed in the table must be changed here
    // too, or the item falls through to the disabled ones.
    if (caption == QStringLiteral("コピー"))
      connect(action, &QAction::triggered, this,
              [this] { RunGuarded(QStringLiteral("SerifEdit copy"), [this] { CopySelected(); }); });
    else if (caption == QStringLiteral("全て選択"))
      connect(action, &QAction::triggered, this, [this] { FLbox->selectAll(); });
    else if (caption == QStringLiteral("新規配役を作成"))
      ShowItemState(action, kCharaFromVoices);
    else
      ShowItemState(
          action,
          QStringLiteral("ここのセリフはAviUtl2に置いたものです。削除・移動・送信はAviUtl2の上で行います"));
  }
  ShowMenuHints(FMenuPop);
  FLbox->SetPopupMenu(FMenuPop);
}

void TFrameSerifEdit::ShowList(TSerifSceneList* Scenes, TSerifCharaList* Charas) {
  // Must come first: a change still waiting on the timer is raised while the page holds the scenes
  // it belongs to.
  FlushChanges();
  FScenes = Scenes;
  FCharas = Charas;
  if (FLbox->IsEditing()) FLbox->EndEdit(false);
  // Rows are cleared before the lines they were made from. The list then stays empty until
  // ViewList is called.
  FLbox->clear();
  FLines.Clear();
  ShowEmptyNote();
}

void TFrameSerifEdit::ViewList() {
  if (FLbox->IsEditing()) FLbox->EndEdit(true);
  FLbox->clear();
  FLines.Clear();
  // With no project or no sender the page stays empty and shows its note.
  if (FScenes && FSerif) {
    FLines.ViewList(*FScenes, *FSerif);
    // Rows are added in FLines order and without gaps, which keeps row i on line i.
    for (int i = 0; i < FLines.Count(); ++i) FLbox->AddItemMsg(FLines.Lines(i));
  }
  ShowEmptyNote();
}

void TFrameSerifEdit::SetInEditor(bool Value) {
  FInEditor = Value;
  ShowEmptyNote();
}

void TFrameSerifEdit::ShowEmptyNote() {
  FEmptyNote->setText(
      FInEditor ? QStringLiteral(
                      "AviUtl2に置かれたセリフで、文字がそのままのものはありません。"
                      "「セリフ」ページから送ったセリフがここに並び、直すとAviUtl2のテキストも変わります。")
                : QStringLiteral("このページでは、AviUtl2に置いたセリフを直します。"
                                 "AviUtl2の中で開いたときに、送ったセリフがここに並びます。"));
  // Visible exactly when there are no rows, so every change to the list has to end with a call to
  // this method. The height is fitted last because it depends on the text just set.
  FEmptyNote->setVisible(FLbox->count() == 0);
  FitEmptyNote();
}

void TFrameSerifEdit::FitEmptyNote() {
  // The note wraps: it is given the height its words take at the page's
  // width, so that no line of it is cut, whatever the font.
  const int margin = FEmptyNote->margin();
  // The text is wrapped in a box as wide as the page less both margins and practically endless in
  // height. At width 300 and margin 8 it wraps at 284; if the words then take 40, the label gets
  // 40 + 16 + 1 = 57. qMax keeps the width positive while the page is narrower than its margins.
  const QRect needed = FEmptyNote->fontMetrics().boundingRect(
      QRect(0, 0, qMax(1, width() - 2 * margin), 1 << 20), int(Qt::TextWordWrap | FEmptyNote->alignment()),
      FEmptyNote->text());
  FEmptyNote->setFixedHeight(needed.height() + 2 * margin + 1);
}

void TFrameSerifEdit::resizeEvent(QResizeEvent* Event) {
  QWidget::resizeEvent(Event);
  FitEmptyNote();
}

void TFrameSerifEdit::CopySelected() {
  QStringList texts;
  // Texts are gathered in row order, whatever order the rows were selected in. Carriage returns
  // are dropped, so a break held as CR LF is copied as LF.
  for (int i = 0; i < FLbox->count(); ++i)
    if (FLbox->item(i)->isSelected())
      if (const TSerifSceneMsgItem* line = FLbox->GetMsgs(i)) texts << line->Voice().remove(u'\r');
  if (texts.isEmpty())
    if (const TSerifSceneMsgItem* line = FLbox->GetMsgs(FLbox->currentRow()))
      texts << line->Voice().remove(u'\r');
  // With no text found, the clipboard keeps what it had.
  if (!texts.isEmpty()) SetClipboardText(texts.join(u'\n'));
}

bool TFrameSerifEdit::eventFilter(QObject* Watched, QEvent* Event) {
  // Only keys and clicks matter; other events also come while the list box
  // is being torn down, when it must not be looked at as a list box.
  const QEvent::Type type = Event->type();
  if ((type != QEvent::KeyPress && type != QEvent::MouseButtonRelease) || !FLbox)
    return QWidget::eventFilter(Watched, Event);
  if (Watched == FLbox && Event->type() == QEvent::KeyPress) {
    // Stays false unless a shortcut took the key; other keys go on to the list box, which still
    // moves and selects with them.
    bool handled = false;
    RunGuarded(QStringLiteral("SerifEdit key"),
               [&] { handled = FShortcuts.HandleKeyEvent(static_cast<QKeyEvent*>(Event)); });
    if (handled) return true;
  } else if (Watched == FLbox->viewport() && Event->type() == QEvent::MouseButtonRelease) {
    auto* mouse = static_cast<QMouseEvent*>(Event);
    if (mouse->button() == Qt::LeftButton) {
      const QModelIndex index = FLbox->indexAt(mouse->position().toPoint());
      // A release below the last row has no valid index and is ignored. The click is not consumed,
      // so the list box handles it as usual.
      if (index.isValid()) RunGuarded(QStringLiteral("SerifEdit click"), [&] { ItemClick(index.row()); });
    }
  }
  return QWidget::eventFilter(Watched, Event);
}

void TFrameSerifEdit::KeyEdit(void (TSerifSceneMsgListBoxEditor::*Edit)()) {
  (FLbox->*Edit)();
  // Starting a running timer restarts it: presses at 0, 300 and 600 ms raise one Change, at about
  // 1600 ms. The placed object does not wait and is written after each press.
  FTimerKeySave.start();
  WriteBack();
}

void TFrameSerifEdit::WriteBack() {
  // The current row alone is written, even when several rows are selected.
  if (FSerif) FLines.WriteBack(FLbox->currentRow(), *FSerif);
}

void TFrameSerifEdit::ItemClick(int Index) {
  if (const TSerifSceneMsgItem* line = FLines.Lines(Index)) SelectObjectAt(line->Layer(), line->FrameStart());
}

void TFrameSerifEdit::TimerKeySaveTimer() {
  // FlushChanges also calls this, and stopping the timer keeps the same edits from being reported
  // again later.
  FTimerKeySave.stop();
  Change();
}

void TFrameSerifEdit::FlushChanges() {
  // An idle timer means that no key edit is waiting to be reported.
  if (FTimerKeySave.isActive()) TimerKeySaveTimer();
}

void TFrameSerifEdit::Change() {
  if (OnChange) OnChange(this);
}
