/*
 * Builds a page of two stacked list views, script lines over speakers, each with its own context
 * menu. A menu item that can act calls an operation of its view, and the key beside it is display
 * only. ShowScenario fills both views from lists the caller passes in. Before either menu opens,
 * MenuPopup asks the views and the clipboard for a reason not to act and sets the items' states
 * from the answers.
 */
#include "serif/ui/frameserifscenario.h"

#include <QMenu>
#include <QSplitter>
#include <QVBoxLayout>

#include "controls/guardedcall.h"
#include "serif/ui/serifmenuhint.h"
#include "serif/ui/serifscenariolistview.h"

namespace {

// Rows keep the order they were pasted in: the moving items are shown
// (with their keys) but greyed, never left to do nothing.
const QString kNoMove = QStringLiteral("並びは貼り付けた脚本の順のままです");

// A menu item showing its key; the view's own key handling does the work,
// so the key is only shown here. Without Proc the item stays grey.
QAction* AddItem(QMenu* Menu, const QString& Caption, const QKeySequence& Key, std::function<void()> Proc) {
  QAction* action = Menu->addAction(Caption);
  action->setShortcut(Key);
  // Widget context limits the key to the menu itself, so it does not compete with the view's
  // handling of the same key.
  action->setShortcutContext(Qt::WidgetShortcut);
  if (!Proc) {
    ShowItemState(action, kNoMove);
    return action;
  }
  QObject::connect(action, &QAction::triggered, Menu,
                   [Caption, Proc = std::move(Proc)] { RunGuarded(Caption + "Click", Proc); });
  return action;
}

}  // namespace

TFrameSerifScenario::TFrameSerifScenario(QWidget* AOwner) : QWidget(AOwner) {
  QFont pageFont(QStringLiteral("Segoe UI"));
  pageFont.setPixelSize(16);
  setFont(pageFont);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* splitter = new QSplitter(Qt::Vertical, this);
  splitter->setHandleWidth(6);
  // Neither view can be dragged down to nothing.
  splitter->setChildrenCollapsible(false);
  FMsgView = new TSerifScenarioMsgListView(splitter);
  FCharaView = new TSerifScenarioCharaListView(splitter);
  splitter->addWidget(FMsgView);
  splitter->addWidget(FCharaView);
  // Spare height goes to the lines; the speakers keep theirs when the page is resized.
  splitter->setStretchFactor(0, 1);
  splitter->setStretchFactor(1, 0);
  splitter->setSizes({300, 99});
  layout->addWidget(splitter);

  FMenuChara = new QMenu(this);
  FCharaDelete = AddItem(FMenuChara, QStringLiteral("削除"), QKeySequence(Qt::Key_Delete),
                         [this] { FCharaView->ItemDelete(); });
  FCharaPaste = AddItem(FMenuChara, QStringLiteral("編集"), QKeySequence(Qt::CTRL | Qt::Key_V),
                        [this] { FCharaView->ItemPaste(); });
  AddItem(FMenuChara, QStringLiteral("上へ移動"), QKeySequence(Qt::CTRL | Qt::Key_Up), nullptr);
  AddItem(FMenuChara, QStringLiteral("下へ移動"), QKeySequence(Qt::CTRL | Qt::Key_Down), nullptr);
  FCharaView->SetPopupMenu(FMenuChara);

  FMenuMsg = new QMenu(this);
  FMsgDelete = AddItem(FMenuMsg, QStringLiteral("削除"), QKeySequence(Qt::Key_Delete),
                       [this] { FMsgView->ItemDelete(); });
  FMsgPaste = AddItem(FMenuMsg, QStringLiteral("セリフ貼り付け"), QKeySequence(Qt::CTRL | Qt::Key_V),
                      [this] { FMsgView->ItemPaste(); });
  FMsgCopy = AddItem(FMenuMsg, QStringLiteral("セリフ全てコピー"), QKeySequence(Qt::CTRL | Qt::Key_C),
                     [this] { FMsgView->ItemCopy(); });
  AddItem(FMenuMsg, QStringLiteral("上へ移動"), QKeySequence(Qt::CTRL | Qt::Key_Up), nullptr);
  AddItem(FMenuMsg, QStringLiteral("下へ移動"), QKeySequence(Qt::CTRL | Qt::Key_Down), nullptr);
  FMsgView->SetPopupMenu(FMenuMsg);

  // Both menus share one handler, so opening either refreshes the items of both. aboutToShow comes
  // before the menu is drawn, so the states are those of that moment.
  for (QMenu* menu : {FMenuChara, FMenuMsg}) {
    ShowMenuHints(menu);
    connect(menu, &QMenu::aboutToShow, this,
            [this] { RunGuarded(QStringLiteral("SerifScenario menu"), [this] { MenuPopup(); }); });
  }
}

void TFrameSerifScenario::MenuPopup() {
  // Each item is enabled only where it acts now; a grey one says why.
  const QString paste = ClipboardTextRefusal();
  ShowItemState(FCharaDelete, FCharaView->WhyNoDelete());
  // Pasting depends on the clipboard alone, so one reason serves both menus; an empty reason
  // leaves an item enabled.
  ShowItemState(FCharaPaste, paste);
  ShowItemState(FMsgDelete, FMsgView->WhyNoDelete());
  ShowItemState(FMsgPaste, paste);
  ShowItemState(FMsgCopy, FMsgView->WhyNoCopy());
}

void TFrameSerifScenario::ShowScenario(TSerifScenarioCharaList* Charas, TSerifScenarioMsgList* Msgs) {
  FCharaView->ShowCharas(Charas);
  FMsgView->ShowMsg(Charas, Msgs);
  // The widths are fitted last, once both views hold their rows.
  FCharaView->AutoAdjustColumnWidth(1);
  FMsgView->AutoAdjustColumnWidth(1);
}
