/*
 * Shows one scene's lines in a list box and turns tool buttons, menu items, keys and drags into
 * operations on them. List rows and the scene's line list are kept in step by hand: an operation
 * that moves or removes a line changes both, then calls Change() to report it. Key edits instead
 * restart a timer, which reports once after the burst. Operations that alter or send lines first
 * ask Refused(), which stops them while FReadOnly holds a reason. ShowList must supply the lines,
 * cast and settings before there is anything to act on.
 */
#include "serif/ui/frameserifscenemsg.h"

#include <QIcon>
#include <QKeyEvent>
#include <QMenu>
#include <QPixmap>
#include <QPointer>
#include <QToolBar>
#include <QVBoxLayout>

#include "controls/actionicons.h"
#include "controls/dragshellfile.h"
#include "controls/formconfirmdialog.h"
#include "controls/guardedcall.h"
#include "persistence/clipboard.h"
#include "serif/aviutl2serif.h"
#include "serif/serifcharaitem.h"
#include "serif/serifconfigitem.h"
#include "serif/serifsceneitem.h"
#include "serif/serifscenemsgitem.h"
#include "serif/ui/serifmenuhint.h"
#include "serif/ui/serifscenemsglistbox.h"

namespace {

QIcon ActionIcon(int ImageIndex) { return QIcon(QPixmap::fromImage(DrawActionIcon(ImageIndex))); }

// A negative ImageIndex gives a button with text only, as for the two sending tools.
QAction* AddTool(QToolBar* Bar, const QString& Caption, const QString& Hint, int ImageIndex,
                 std::function<void()> Proc) {
  QAction* action = Bar->addAction(Caption);
  action->setToolTip(Hint);
  // The hint again, for a greyed tool whose hint also says why.
  action->setData(Hint);
  if (ImageIndex >= 0) action->setIcon(ActionIcon(ImageIndex));
  QObject::connect(action, &QAction::triggered, Bar,
                   [Caption, Proc] { RunGuarded(QStringLiteral("SerifSceneMsg ") + Caption, Proc); });
  return action;
}

QAction* AddItem(QMenu* Menu, const QString& Caption, const QKeySequence& Shortcut,
                 std::function<void()> Proc) {
  QAction* action = Menu->addAction(Caption);
  // Shown only: the keys reach the list box's shortcut table.
  action->setShortcut(Shortcut);
  // Widget context keeps the menu's key from competing with FShortcuts, which handles the same
  // keys on the list box.
  action->setShortcutContext(Qt::WidgetShortcut);
  // Without Proc the item is shown but has no handler.
  if (Proc)
    QObject::connect(action, &QAction::triggered, Menu,
                     [Caption, Proc] { RunGuarded(QStringLiteral("SerifSceneMsg ") + Caption, Proc); });
  return action;
}

}  // namespace

TFrameSerifSceneMsg::TFrameSerifSceneMsg(QWidget* AOwner) : QWidget(AOwner) {
  QFont face(QStringLiteral("Tahoma"));
  face.setPixelSize(16);
  setFont(face);

  FToolBar1 = new QToolBar(this);
  FLbox = new TSerifSceneMsgListBoxEditor(this);
  // Several rows can be selected, while the current row is tracked separately. A line can
  // therefore have the focus without being selected, which the sending and copying code relies on.
  FLbox->setSelectionMode(QAbstractItemView::ExtendedSelection);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(FToolBar1);
  layout->addWidget(FLbox, 1);
  BuildToolBar();
  BuildMenu();
  BuildShortcuts();
  // Must follow BuildToolBar: it sets the states of the tool actions created there.
  SetInEditor(false);

  // Single shot: each start() sets the full wait again, so a burst of edits ends in one timeout.
  FTimerKeySave.setSingleShot(true);
  FTimerKeySave.setInterval(kKeySaveMs);
  connect(&FTimerKeySave, &QTimer::timeout, this, [this] {
    RunGuarded(QStringLiteral("SerifSceneMsg save timer"), [this] { TimerKeySaveTimer(); });
  });

  // Keys arrive at the list box itself but mouse events at its viewport, so both are watched.
  FLbox->installEventFilter(this);
  FLbox->viewport()->installEventFilter(this);
  FLbox->OnEdited = [this](QObject*) { Change(); };
  FLbox->OnRequestMeasure = [this](QObject*, int Index, QString& Text) {
    if (FMsgs && Index >= 0 && Index < FMsgs->Count()) Text = FMsgs->GetMsgs(Index)->Voice();
  };
  // Color is left as it came when the row has no line or the cast has no entry for the line's
  // speaker.
  FLbox->OnRequestChara = [this](QObject*, int Index, QString&, int& Color) {
    const TSerifSceneMsgItem* msg = FLbox->GetMsgs(Index);
    if (!msg || !FCharas) return;
    const int chara = FCharas->indexOfKeyword(msg->Chara());
    if (chara >= 0) Color = FCharas->GetCharas(chara)->ColorBack();
  };

  FDrag = new TDragShellFile(this);
  FDrag->Attach(FLbox);
  // An empty name from DragFile adds nothing to the list of files to drag.
  FDrag->OnDragRequest = [this](QObject*, QStringList& FileNames) {
    const QString file = DragFile();
    if (!file.isEmpty()) FileNames.append(file);
  };

  // Held as a replaceable function, so a caller can answer the question without a window.
  Confirm = [this](const QString& Caption) {
    TFormConfirmDialog dialog(this);
    return dialog.Execute(Caption) == TFormConfirmDialog::kResultOk;
  };
}

TFrameSerifSceneMsg::~TFrameSerifSceneMsg() {
  // The list box goes before the frame's own members: nothing it reports on
  // the way out may reach the owner.
  FTimerKeySave.stop();
  // Change() tests OnChange before calling it, so a late report ends there.
  OnChange = nullptr;
  OnCharaChange = nullptr;
  FLbox->OnEdited = nullptr;
  FDrag->Detach();
}

void TFrameSerifSceneMsg::BuildToolBar() {
  FToolBar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  FToolBar1->setIconSize(QSize(kActionIconSize, kActionIconSize));
  FtbDelete = AddTool(FToolBar1, QStringLiteral("削除"), QStringLiteral("セリフデータ削除"), 5,
                      [this] { tbDeleteClick(); });
  FToolBar1->addSeparator();
  FtbUp = AddTool(FToolBar1, QStringLiteral("上へ"), QStringLiteral("上へ移動"), 0, [this] { tbUpClick(); });
  FtbDown =
      AddTool(FToolBar1, QStringLiteral("下へ"), QStringLiteral("下へ移動"), 1, [this] { tbDownClick(); });
  FToolBar1->addSeparator();
  FtbSend = AddTool(FToolBar1, QStringLiteral("送信"), QStringLiteral("選択中のセリフをAviUtl2へ送る"), -1,
                    [this] { tbSendClick(); });
  FtbSendAll = AddTool(FToolBar1, QStringLiteral("全送"), QStringLiteral("全てのセリフをAviUtl2へ送る"), -1,
                       [this] { tbSendAllClick(); });
  // Separators also have widgets in the bar; they are skipped so that only the buttons get the
  // common width.
  for (QAction* action : FToolBar1->actions())
    if (QWidget* button = FToolBar1->widgetForAction(action); button && !action->isSeparator())
      button->setFixedWidth(58);
}

void TFrameSerifSceneMsg::BuildMenu() {
  FMenuPop = new QMenu(this);
  FMenuCopy = AddItem(FMenuPop, QStringLiteral("コピー"), QKeySequence(Qt::CTRL | Qt::Key_C),
                      [this] { CopySelected(); });
  FMenuDel =
      AddItem(FMenuPop, QStringLiteral("削除"), QKeySequence(Qt::Key_Delete), [this] { tbDeleteClick(); });
  FMenuSelectAll = AddItem(FMenuPop, QStringLiteral("全て選択"), QKeySequence(Qt::CTRL | Qt::Key_A),
                           [this] { FLbox->selectAll(); });
  // Filled with the project's other scenes each time the menu opens.
  FMenuSceneMove = FMenuPop->addMenu(QStringLiteral("別のシーンへ移動"));
  FMenuPop->addSeparator();
  FMenuVoiceUp = AddItem(FMenuPop, QStringLiteral("セリフを上に移動"), QKeySequence(Qt::CTRL | Qt::Key_Up),
                         [this] { tbUpClick(); });
  FMenuVoiceDown = AddItem(FMenuPop, QStringLiteral("セリフを下に移動"),
                           QKeySequence(Qt::CTRL | Qt::Key_Down), [this] { tbDownClick(); });
  FMenuPop->addSeparator();
  FMenuSendAll =
      AddItem(FMenuPop, QStringLiteral("AviUtlへ全て送る"), QKeySequence(), [this] { tbSendAllClick(); });
  FMenuPop->addSeparator();
  // Stays grey: the state is set once here, and MenuPopPopup does not touch this item.
  FMenuCharaAdd =
      AddItem(FMenuPop, QStringLiteral("新規配役を作成"), QKeySequence(Qt::CTRL | Qt::Key_D), nullptr);
  ShowItemState(FMenuCharaAdd, kCharaFromVoices);
  ShowMenuHints(FMenuPop);
  connect(FMenuPop, &QMenu::aboutToShow, this, [this] { MenuPopPopup(); });
  FLbox->SetPopupMenu(FMenuPop);
}

// Edits that go through KeyEdit share its read-only test and delayed report; the other entries
// call the same methods as the buttons and menu. Delete is not in this table: eventFilter handles
// it when the table has not taken the key.
void TFrameSerifSceneMsg::BuildShortcuts() {
  using L = TSerifSceneMsgListBoxEditor;
  FShortcuts.Add(Qt::Key_Up, Qt::ControlModifier, [this] { tbUpClick(); });
  FShortcuts.Add(Qt::Key_Down, Qt::ControlModifier, [this] { tbDownClick(); });
  FShortcuts.Add(QChar(u'?'), [this] { KeyEdit(&L::ItemToggleQuestion); });
  FShortcuts.Add(QChar(u'!'), [this] { KeyEdit(&L::ItemToggleExclamation); });
  FShortcuts.Add(Qt::Key_Left, Qt::NoModifier, [this] { KeyEdit(&L::ItemEnterPosPrev); });
  FShortcuts.Add(Qt::Key_Right, Qt::NoModifier, [this] { KeyEdit(&L::ItemEnterPosNext); });
  FShortcuts.Add(Qt::Key_Left, Qt::ControlModifier, [this] { KeyEdit(&L::ItemEnterSelPrev); });
  FShortcuts.Add(Qt::Key_Right, Qt::ControlModifier, [this] { KeyEdit(&L::ItemEnterSelNext); });
  FShortcuts.Add(Qt::Key_Return, Qt::NoModifier, [this] { tbSendClick(); });
  FShortcuts.Add(Qt::Key_A, Qt::ControlModifier, [this] { FLbox->selectAll(); });
  FShortcuts.Add(Qt::Key_C, Qt::ControlModifier, [this] { CopySelected(); });
}

bool TFrameSerifSceneMsg::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == FLbox && Event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(Event);
    bool handled = false;
    RunGuarded(QStringLiteral("SerifSceneMsg key"), [&] {
      handled = FShortcuts.HandleKeyEvent(key);
      if (!handled && key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier) {
        tbDeleteClick();
        handled = true;
      }
    });
    // A handled key is swallowed, so the list box does not also act on it, for example by moving
    // the current row on Ctrl+Up. The double click below is passed on after editing begins.
    if (handled) return true;
  } else if (Watched == FLbox->viewport() && Event->type() == QEvent::MouseButtonDblClick) {
    RunGuarded(QStringLiteral("SerifSceneMsg edit"), [this] {
      if (!Refused()) FLbox->BeginEdit();
    });
  }
  return QWidget::eventFilter(Watched, Event);
}

// Starting a running timer begins its wait again: edits at 0, 400 and 800 ms give one report at
// about 1800 ms. A refused edit leaves the timer alone.
void TFrameSerifSceneMsg::KeyEdit(void (TSerifSceneMsgListBoxEditor::*Edit)()) {
  if (Refused()) return;
  (FLbox->*Edit)();
  FTimerKeySave.start();
}

void TFrameSerifSceneMsg::Change() {
  if (OnChange) OnChange(this);
}

// Does not report a waiting key edit itself. TFrameSerifScene::ShowScene calls FlushKeySave first
// when the scene changes. If the lines, cast or settings are missing, the list is emptied, so no
// row outlives the lines it showed.
void TFrameSerifSceneMsg::ShowList(const QString& ProjectFolder, TSerifSceneMsgList* Msgs,
                                   TSerifCharaList* Charas, TSerifConfigItem* Config) {
  FProjectFolder = ProjectFolder;
  FMsgs = Msgs;
  FCharas = Charas;
  FConfig = Config;
  if (FMsgs && FCharas && FConfig)
    FLbox->ShowList(*FMsgs);
  else
    FLbox->clear();
}

void TFrameSerifSceneMsg::View() {
  if (FMsgs && FCharas) FLbox->ShowList(*FMsgs);
}

// Counts the focused row even when other rows are selected, unlike SelectedOrFocused. With rows 1
// and 2 selected and the focus on 4, all three pass. An index out of range has no row and gives
// false.
bool TFrameSerifSceneMsg::IsMsgSelect(int Index) const {
  const QListWidgetItem* row = FLbox->item(Index);
  return row && (row->isSelected() || FLbox->currentRow() == Index);
}

void TFrameSerifSceneMsg::ShowIndexLast() {
  if (FLbox->count() > 0) FLbox->setCurrentRow(FLbox->count() - 1);
}

void TFrameSerifSceneMsg::TimerKeySaveTimer() {
  // FlushKeySave calls this while the timer is still running; without the stop the same edit would
  // be reported a second time.
  FTimerKeySave.stop();
  Change();
}

void TFrameSerifSceneMsg::FlushKeySave() {
  if (FTimerKeySave.isActive()) TimerKeySaveTimer();
}

// Works out each item's state for the current selection, then lets the read-only reason override
// it. That pass must stay last, or the earlier states would enable items again. Copying and
// selecting all are left out of it, as they change nothing.
void TFrameSerifSceneMsg::MenuPopPopup() {
  ShowItemState(FMenuSendAll, FInEditor ? QString() : kOnlyInEditor);
  const bool any = FLbox->count() > 0;
  const QString choose = any ? QStringLiteral("セリフを選んでください") : kNoLines;
  ShowItemState(FMenuCopy, SelectedOrFocused().Count() > 0 ? QString() : choose);
  // Deleting needs a real selection, as in tbDeleteClick; the focus alone is enough for copying.
  ShowItemState(FMenuDel, !FLbox->selectedItems().isEmpty() ? QString() : choose);
  ShowItemState(FMenuSelectAll, any ? QString() : kNoLines);
  FillSceneMove();
  for (QAction* item : {FMenuVoiceUp, FMenuVoiceDown}) ShowItemState(item, FReadOnly);
  if (!FReadOnly.isEmpty()) {
    for (QAction* item : {FMenuDel, FMenuSendAll, FMenuSceneMove->menuAction()})
      ShowItemState(item, FReadOnly);
    FMenuSceneMove->setEnabled(false);
  }
}

void TFrameSerifSceneMsg::SetInEditor(bool Value) {
  FInEditor = Value;
  ShowTools();
}

void TFrameSerifSceneMsg::SetReadOnly(const QString& Why) {
  FReadOnly = Why;
  ShowTools();
}

// Rebuilds each tool tip from the plain hint kept in the action's data, so repeated calls do not
// pile up reasons. For sending, the read-only reason goes before the missing editor: when both
// apply, only the former is shown.
void TFrameSerifSceneMsg::ShowTools() {
  auto show = [](QAction* Tool, const QString& Why) {
    const QString hint = Tool->data().toString();
    Tool->setEnabled(Why.isEmpty());
    Tool->setToolTip(Why.isEmpty() ? hint : hint + u'\n' + Why);
  };
  const QString send = !FReadOnly.isEmpty() ? FReadOnly : FInEditor ? QString() : kOnlyInEditor;
  show(FtbSend, send);
  show(FtbSendAll, send);
  for (QAction* tool : {FtbDelete, FtbUp, FtbDown}) show(tool, FReadOnly);
}

bool TFrameSerifSceneMsg::Refused() { return SayRefusal(FLbox->viewport(), FReadOnly); }

// The result points at the scene's own lines rather than copies, so it must not be used after
// those lines are deleted.
TSerifSceneMsgListEx TFrameSerifSceneMsg::SelectedOrFocused() const {
  TSerifSceneMsgListEx lines;
  for (int i = 0; i < FLbox->count(); ++i)
    if (FLbox->item(i)->isSelected())
      if (TSerifSceneMsgItem* msg = FLbox->GetMsgs(i)) lines.Add(msg);
  if (lines.Count() == 0)
    if (TSerifSceneMsgItem* msg = FLbox->GetMsgs(FLbox->currentRow())) lines.Add(msg);
  return lines;
}

void TFrameSerifSceneMsg::CopySelected() {
  const TSerifSceneMsgListEx lines = SelectedOrFocused();
  if (lines.Count() == 0) return;
  QStringList texts;
  // Carriage returns are dropped so that breaks inside a line match the separator: "A\r\nB" and
  // "C" become "A\nB\nC".
  for (int i = 0; i < lines.Count(); ++i) texts << lines.GetMsgs(i)->Voice().remove(u'\r');
  SetClipboardText(texts.join(u'\n'));
}

void TFrameSerifSceneMsg::FillSceneMove() {
  // Clearing also deletes the actions of the last opening, which belong to this menu.
  FMenuSceneMove->clear();
  const bool lines = SelectedOrFocused().Count() > 0;
  if (FScenes && FMsgs)
    for (TSerifSceneItem* scene : *FScenes) {
      // The shown scene is recognised by the address of its line list, and is no target for its
      // own lines.
      if (&scene->Msgs() == FMsgs) continue;
      QAction* action = FMenuSceneMove->addAction(scene->Name());
      action->setEnabled(lines);
      // The scene may be deleted between filling the menu and the click; the guarded pointer is
      // then null and nothing is moved.
      const QPointer<TSerifSceneItem> target(scene);
      connect(action, &QAction::triggered, this, [this, target] {
        RunGuarded(QStringLiteral("SerifSceneMsg scene move"), [&] {
          if (target) MoveSelectedToScene(target);
        });
      });
    }
  // No other scene: the item says so by being disabled, not by doing nothing.
  QString why;
  if (!lines)
    why = FLbox->count() > 0 ? QStringLiteral("移すセリフを選んでください") : kNoLines;
  else if (FMenuSceneMove->isEmpty())
    why = QStringLiteral("ほかのシーンがありません。シーンのタブの「+」で作れます");
  FMenuSceneMove->setEnabled(why.isEmpty());
  ShowItemState(FMenuSceneMove->menuAction(), why);
}

// Each line is copied to the target, its row removed and the original deleted, in that order,
// because the first two steps still need the original. With A and C chosen from A, B, C, D, the
// target gains A, C at its end and B, D stay.
void TFrameSerifSceneMsg::MoveSelectedToScene(TSerifSceneItem* Scene) {
  if (!FMsgs || !Scene || &Scene->Msgs() == FMsgs || Refused()) return;
  const TSerifSceneMsgListEx lines = SelectedOrFocused();
  if (lines.Count() == 0) return;
  // An open edit is ended before any row it might belong to is removed.
  FLbox->EndEdit(true);
  for (int i = 0; i < lines.Count(); ++i) {
    TSerifSceneMsgItem* msg = lines.GetMsgs(i);
    Scene->Msgs().AddNew()->Assign(msg);
    // takeItem hands the row over to the caller, so it has to be deleted here.
    for (int row = FLbox->count() - 1; row >= 0; --row)
      if (FLbox->GetMsgs(row) == msg) delete FLbox->takeItem(row);
    // The voice files stay: the line goes on naming them from its new scene.
    FMsgs->DeleteItem(msg);
  }
  Change();
}

// Swaps the focused line with its neighbour, in the scene and in the list. Row 2 with Step -1
// trades places with row 1; a step past either end does nothing. Refused() is tested last, so its
// message appears only where a move was otherwise possible.
void TFrameSerifSceneMsg::MoveFocused(int Step) {
  const int index = FLbox->currentRow();
  const int other = index + Step;
  if (!FMsgs || index < 0 || other < 0 || other >= FLbox->count() || Refused()) return;
  TSerifSceneMsgItem* msg = FLbox->GetMsgs(index);
  // Positions in the scene are looked up by line instead of being taken from the row numbers; a
  // line not found there stops the move before anything changes.
  const int at = FMsgs->IndexOf(msg);
  const int otherAt = FMsgs->IndexOf(FLbox->GetMsgs(other));
  if (at < 0 || otherAt < 0) return;
  FLbox->clearSelection();
  FMsgs->Exchange(at, otherAt);
  QListWidgetItem* row = FLbox->takeItem(index);
  // Works in both directions: taking row 2 shifts row 3 up to 2, so inserting at 3 puts the moved
  // row just after it.
  FLbox->insertItem(other, row);
  FLbox->setCurrentRow(other);
  FLbox->viewport()->update();
  Change();
  FTimerKeySave.start();
}

void TFrameSerifSceneMsg::tbUpClick() { MoveFocused(-1); }
void TFrameSerifSceneMsg::tbDownClick() { MoveFocused(1); }

void TFrameSerifSceneMsg::Send(const TSerifSceneMsgListEx& Msgs) {
  // The last argument separates this call from DragFile, which passes false and uses the returned
  // file name.
  if (FSerif && FCharas && FConfig) FSerif->SendSerifMsgs(FProjectFolder, Msgs, *FCharas, *FConfig, true);
}

// With a selection, sends those lines and leaves selection and focus alone. Without one, sends the
// focused line and steps on: with five rows and the focus on row 1, row 1 is sent and row 2 gets
// the focus. On the last row the focus stays, so another Enter sends that line again.
void TFrameSerifSceneMsg::tbSendClick() {
  if (Refused()) return;
  TSerifSceneMsgListEx selected;
  for (int i = 0; i < FLbox->count(); ++i)
    if (FLbox->item(i)->isSelected()) selected.Add(FLbox->GetMsgs(i));
  if (selected.Count() > 0) {
    // The lines' new places are written with the next change.
    Send(selected);
    return;
  }
  const int index = FLbox->currentRow();
  TSerifSceneMsgItem* msg = FLbox->GetMsgs(index);
  if (!msg) return;
  selected.Add(msg);
  Send(selected);
  // The next line takes the focus but not the selection, so the next Enter
  // sends it in turn: repeated Enter walks down the scene.
  FLbox->clearSelection();
  if (index + 1 < FLbox->count()) {
    // NoUpdate moves the focus without selecting. setCurrentRow would select the row too, and the
    // next Enter would then take the selection branch above and stop advancing.
    FLbox->selectionModel()->setCurrentIndex(FLbox->model()->index(index + 1, 0),
                                             QItemSelectionModel::NoUpdate);
    FLbox->scrollToItem(FLbox->item(index + 1), QAbstractItemView::PositionAtTop);
  }
  Change();
}

void TFrameSerifSceneMsg::tbSendAllClick() {
  if (!FMsgs || Refused()) return;
  TSerifSceneMsgListEx all;
  // Taken from the scene, not from the rows, so the selection plays no part.
  for (int i = 0; i < FMsgs->Count(); ++i) all.Add(FMsgs->GetMsgs(i));
  Send(all);
  Change();
}

// Has no read-only test, since dragging out stays allowed. An empty result means there is nothing
// to drag.
QString TFrameSerifSceneMsg::DragFile() {
  if (!FSerif || !FCharas || !FConfig) return QString();
  TSerifSceneMsgListEx selected;
  for (int i = 0; i < FLbox->count(); ++i)
    if (IsMsgSelect(i)) selected.Add(FLbox->GetMsgs(i));
  if (selected.Count() == 0) return QString();
  return FSerif->SendSerifMsgs(FProjectFolder, selected, *FCharas, *FConfig, false);
}

void TFrameSerifSceneMsg::tbDeleteClick() {
  if (!FMsgs || FLbox->selectedItems().isEmpty() || Refused()) return;
  // The voice files go with the lines: ask first.
  int first = -1;
  int selected = 0;
  // Counts the selected rows and remembers the topmost: with rows 2, 5 and 6 selected, first is 2
  // and selected is 3. The question quotes that first line and gives the count.
  for (int i = 0; i < FLbox->count(); ++i)
    if (FLbox->item(i)->isSelected() && ++selected == 1) first = i;
  const TSerifSceneMsgItem* shown = first >= 0 ? FLbox->GetMsgs(first) : nullptr;
  const QString question = DeleteQuestion(shown ? shown->Voice() : QString(), selected,
                                          QStringLiteral("音声ファイルとテキストファイルも消えます。"));
  // Without a Confirm function nothing is deleted.
  if (!Confirm || !Confirm(question)) return;
  // Runs from the bottom, so removing a row does not shift those still to be visited.
  for (int i = FLbox->count() - 1; i >= 0; --i) {
    if (!FLbox->item(i)->isSelected()) continue;
    TSerifSceneMsgItem* msg = FLbox->GetMsgs(i);
    delete FLbox->takeItem(i);
    if (!msg) continue;
    // The files go first, because the line that leads to them is deleted next.
    msg->DeleteItemFile(FProjectFolder);
    FMsgs->DeleteItem(msg);
  }
  // Written at once: the files are gone, the scene must not name them.
  Change();
}

// Assign fills new lines owned by the scene, so the caller keeps its own list. Only the new lines
// are added to the list box and, with FAutoSend, sent; existing lines are not sent again.
void TFrameSerifSceneMsg::AddList(const TSerifSceneMsgList& Msgs) {
  if (!FMsgs || !FCharas) return;
  TSerifSceneMsgListEx added;
  for (int i = 0; i < Msgs.Count(); ++i) {
    TSerifSceneMsgItem* msg = FMsgs->AddNew();
    msg->Assign(Msgs.GetMsgs(i));
    added.Add(msg);
  }
  FLbox->AddList(added);
  if (FAutoSend) Send(added);
}
