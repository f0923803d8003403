/*
 * Keeps a tab bar in step with a scene list it does not own: tab i stands for scene i, and one
 * more tab, "+", follows the last scene. ShowTab rebuilds the bar; the popup, the keys and the "+"
 * tab all end in the same Menu handlers, which change list and bar together and then call
 * OnChange. FBuilding is set around the code's own tab changes so that TabClick does not take them
 * for the user's, and FWheeling marks those made by the wheel. The read-only reason in FReadOnly
 * is tested by Refused before an edit goes ahead.
 */
#include "serif/ui/frameserifscenetab.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>
#include <limits>

#include "controls/formconfirmdialog.h"
#include "controls/guardedcall.h"
#include "controls/tabcontroledit.h"
#include "serif/serifsceneitem.h"
#include "serif/ui/serifmenuhint.h"

namespace {

const QString kPlusTab = QStringLiteral("+");

}  // namespace

// Only the last scene in list order counts: "09" gives "10", and after "03", "01" the result is
// "02".
QString NextSceneName(const TSerifSceneList& Scenes) {
  if (Scenes.Count() == 0) return QStringLiteral("01");
  bool ok = false;
  const qint64 number = Scenes.Last()->Name().toLongLong(&ok, 10);
  // At the largest qint64 the addition below would overflow, so that name is treated like one that
  // is no number.
  if (!ok || number == std::numeric_limits<qint64>::max()) return QStringLiteral("新シーン");
  return QStringLiteral("%1").arg(number + 1, 2, 10, QChar(u'0'));
}

TFrameSerifSceneTab::TFrameSerifSceneTab(QWidget* AOwner) : QWidget(AOwner) {
  FPanel1 = new QLabel(QStringLiteral("シーン"), this);
  FPanel1->setFixedHeight(17);
  FPanel1->setAlignment(Qt::AlignCenter);
  FTab = new TTabControlEdit(this);
  FTab->setMouseTracking(true);  // hot tracking
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(FPanel1);
  layout->addWidget(FTab);

  FMenuPop = new QMenu(this);
  // A null Proc leaves the item without an action; otherwise the click runs guarded, labelled with
  // the caption.
  auto add = [this](const QString& Caption, const QKeySequence& Keys, std::function<void()> Proc) {
    QAction* action = FMenuPop->addAction(Caption);
    action->setShortcut(Keys);
    action->setShortcutContext(Qt::WidgetShortcut);  // shown; the table runs the keys
    if (Proc)
      connect(action, &QAction::triggered, this,
              [Caption, Proc] { RunGuarded(QStringLiteral("SerifSceneTab ") + Caption, Proc); });
    return action;
  };
  // FEditItems holds the items SetReadOnly changes. The copy item stays out of it, so its own
  // explanation is not overwritten.
  FEditItems << add(QStringLiteral("追加"), QKeySequence(Qt::CTRL | Qt::Key_D), [this] { MenuAddClick(); });
  FMenuCopy = add(QStringLiteral("複製"), QKeySequence(Qt::CTRL | Qt::Key_C), nullptr);
  // A scene is not copied: the item keeps its place and key, and says so.
  ShowItemState(FMenuCopy, QStringLiteral("シーンは複製できません。新しいシーンは「追加」で作れます"));
  ShowMenuHints(FMenuPop);
  FEditItems << add(QStringLiteral("削除"), QKeySequence(Qt::Key_Delete), [this] { MenuDeleteClick(); });
  FMenuPop->addSeparator();
  FEditItems << add(QStringLiteral("左に移動"), QKeySequence(Qt::CTRL | Qt::Key_Left),
                    [this] { MenuUpClick(); });
  FEditItems << add(QStringLiteral("右に移動"), QKeySequence(Qt::CTRL | Qt::Key_Right),
                    [this] { MenuDownClick(); });
  FTab->SetPopupMenu(FMenuPop);

  // These run the keys that the popup only displays. Both routes end in the same handlers, so a
  // key changed here must be changed in the popup too.
  FShortcuts.Add(Qt::Key_D, Qt::ControlModifier, [this] { MenuAddClick(); });
  FShortcuts.Add(Qt::Key_Delete, Qt::NoModifier, [this] { MenuDeleteClick(); });
  FShortcuts.Add(Qt::Key_Left, Qt::ControlModifier, [this] { MenuUpClick(); });
  FShortcuts.Add(Qt::Key_Right, Qt::ControlModifier, [this] { MenuDownClick(); });

  FTab->installEventFilter(this);
  FTab->OnTabClick = [this](QObject*) { TabClick(); };
  // FBuilding is not tested here, so the index is also recorded when the code itself selects a
  // tab. "+" is left out, which gives TabClick a scene to go back to.
  connect(FTab, &QTabBar::currentChanged, this, [this](int Index) {
    if (IsSceneTab(Index)) FLastSceneTab = Index;
  });
  FTab->OnEditStart = [this](QObject*, QString& EditStr) {
    if (const TSerifSceneItem* scene = GetSelectSeen()) EditStr = scene->Name();
  };
  FTab->OnEditOk = [this](QObject*, const QString& EditStr) {
    TSerifSceneItem* scene = GetSelectSeen();
    // An unchanged name ends the edit without a message. The read-only test is needed although a
    // double click is refused earlier, because SetReadOnly does not end an edit already open.
    if (scene && scene->Name() != EditStr && Refused()) return;
    if (!scene || scene->Name() == EditStr) return;
    scene->SetName(EditStr);
    // Written at once, so that a project switch or a close cannot lose it.
    Change();
  };

  Confirm = [this](const QString& Caption) {
    TFormConfirmDialog dialog(this);
    return dialog.Execute(Caption) == TFormConfirmDialog::kResultOk;
  };
}

// FTab is a child widget, deleted by the base class only after this body and the members are gone,
// so these handlers and the event filter are detached while the frame is still whole.
TFrameSerifSceneTab::~TFrameSerifSceneTab() {
  OnSelectScene = nullptr;
  OnChange = nullptr;
  FTab->OnTabClick = nullptr;
  FTab->OnEditOk = nullptr;
  FTab->removeEventFilter(this);
}

// Asks both list and bar, since the two differ in length for a moment while a scene is added or
// deleted. With three scenes the valid indexes are 0 to 2, and 3 is "+".
bool TFrameSerifSceneTab::IsSceneTab(int Index) const {
  return FScenes && Index >= 0 && Index < FScenes->Count() && Index < FTab->count();
}

TSerifSceneItem* TFrameSerifSceneTab::GetSelectSeen() const {
  const int index = FTab->currentIndex();
  return IsSceneTab(index) ? FScenes->GetScenes(index) : nullptr;
}

void TFrameSerifSceneTab::ShowTab(TSerifSceneList* Scenes) {
  FScenes = Scenes;
  // Read before the tabs go, because removing them moves the current index. It is a position, not
  // a scene: with 4 remembered and a new list of three scenes, the code below selects 2.
  const int remembered = FTab->currentIndex();
  FBuilding = true;
  while (FTab->count() > 0) FTab->removeTab(FTab->count() - 1);
  const int scenes = FScenes ? FScenes->Count() : 0;
  for (int i = 0; i < scenes; ++i) FTab->addTab(FScenes->GetScenes(i)->Name());
  FTab->addTab(kPlusTab);
  FTab->setCurrentIndex(-1);
  if (IsSceneTab(remembered))
    FTab->setCurrentIndex(remembered);
  else if (scenes > 0)
    FTab->setCurrentIndex(scenes - 1);
  FBuilding = false;
}

// A selection made from inside OnSelectScene is dropped, not queued, so the owner may change tabs
// in its handler without recursion.
void TFrameSerifSceneTab::SelectScene(TSerifSceneItem* Scene) {
  if (FIsSelectChanged || !Scene) return;
  FIsSelectChanged = true;
  if (OnSelectScene) RunGuarded(QStringLiteral("SerifSceneTab select"), [&] { OnSelectScene(this, Scene); });
  FIsSelectChanged = false;
}

void TFrameSerifSceneTab::Change() {
  if (OnChange) RunGuarded(QStringLiteral("SerifSceneTab change"), [&] { OnChange(this); });
}

void TFrameSerifSceneTab::TabClick() {
  if (FBuilding || !FScenes) return;
  if (TSerifSceneItem* scene = GetSelectSeen()) {
    SelectScene(scene);
    return;
  }
  // The "+" tab adds a scene when clicked; the wheel only passes over it.
  if (FTab->currentIndex() != FScenes->Count() || FWheeling) return;
  if (Refused()) {
    // No scene is added: the tab of the scene still shown stays selected.
    FBuilding = true;
    // The remembered index can lie past the end after scenes were deleted; the last scene is then
    // taken. FBuilding keeps this step back from being reported as a new selection.
    FTab->setCurrentIndex(IsSceneTab(FLastSceneTab) ? FLastSceneTab : FScenes->Count() - 1);
    FBuilding = false;
    return;
  }
  MenuAddClick();
}

// Greying the items is not enough: the keys and the "+" tab do not pass through the popup, so the
// handlers ask Refused themselves.
void TFrameSerifSceneTab::SetReadOnly(const QString& Why) {
  FReadOnly = Why;
  for (QAction* item : std::as_const(FEditItems)) ShowItemState(item, Why);
}

// Shows the reason as a side effect, so the menu handlers test for a missing list or an open name
// editor first and return silently in those cases.
bool TFrameSerifSceneTab::Refused() { return SayRefusal(FTab, FReadOnly); }

void TFrameSerifSceneTab::MenuAddClick() {
  if (!FScenes || FTab->Editing() || Refused()) return;
  // Taken before AddNew, after which the last scene would be the new one.
  const QString name = NextSceneName(*FScenes);
  FScenes->AddNew()->SetName(name);
  // This is the index "+" had until now: with three scenes the new tab goes in at 3 and "+" moves
  // to 4.
  const int index = FScenes->Count() - 1;
  FBuilding = true;
  FTab->insertTab(index, FScenes->GetScenes(index)->Name());
  FTab->setCurrentIndex(index);
  FBuilding = false;
  // TabClick was silenced during the insertion, so the new scene is reported here.
  SelectScene(FScenes->GetScenes(index));
  Change();
}

void TFrameSerifSceneTab::MenuDeleteClick() {
  if (!FScenes || FTab->Editing() || Refused()) return;
  const int index = FTab->currentIndex();
  // The last remaining scene cannot be deleted.
  if (!IsSceneTab(index) || FScenes->Count() <= 1) return;
  // The lines go with the scene: ask first.
  const QString question = DeleteQuestion(FScenes->GetScenes(index)->Name(), 1,
                                          QStringLiteral("シーンのセリフもすべて消えます。"));
  if (!Confirm || !Confirm(question)) return;
  // The question ran an event loop: act only on the scene it named.
  if (!FScenes || index >= FScenes->Count() || FTab->currentIndex() != index) return;
  FBuilding = true;
  FTab->removeTab(index);
  FScenes->Delete(index);
  // The scene that moved into the gap is selected, or the one before it when the last was deleted.
  // Of three scenes, deleting 1 selects 1 again, and deleting 2 selects 1 instead of landing on
  // "+".
  const int next = index < FScenes->Count() ? index : index - 1;
  FTab->setCurrentIndex(next);
  FBuilding = false;
  if (IsSceneTab(next)) {
    Change();
    SelectScene(FScenes->GetScenes(next));
  }
}

// The moved scene stays selected, so the owner hears of a change but not of a new selection.
void TFrameSerifSceneTab::MenuUpClick() {
  const int index = FTab->currentIndex();
  if (!IsSceneTab(index) || index < 1 || FTab->Editing() || Refused()) return;
  FScenes->Exchange(index, index - 1);
  FBuilding = true;
  FTab->moveTab(index, index - 1);
  FTab->setCurrentIndex(index - 1);
  FBuilding = false;
  Change();
}

void TFrameSerifSceneTab::MenuDownClick() {
  const int index = FTab->currentIndex();
  // The upper bound is the scene count, not the tab count, which keeps the last scene from
  // changing places with "+".
  if (!IsSceneTab(index) || index + 1 >= FScenes->Count() || FTab->Editing() || Refused()) return;
  FScenes->Exchange(index, index + 1);
  FBuilding = true;
  FTab->moveTab(index, index + 1);
  FTab->setCurrentIndex(index + 1);
  FBuilding = false;
  Change();
}

bool TFrameSerifSceneTab::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == FTab) {
    switch (Event->type()) {
      case QEvent::KeyPress: {
        bool handled = false;
        RunGuarded(QStringLiteral("SerifSceneTab key"),
                   [&] { handled = FShortcuts.HandleKeyEvent(static_cast<QKeyEvent*>(Event)); });
        // A key that ran a shortcut must not reach the bar as well, which uses the arrow keys to
        // change tabs.
        if (handled) return true;
        break;
      }
      case QEvent::ContextMenu: {
        // The popup's items act on the selected scene: as in any tab bar, a
        // right click selects the scene it is on first, so the popup (and
        // its question) is about the scene the user pointed at. "+" is no
        // scene, and selecting it would add one.
        auto* menu = static_cast<QContextMenuEvent*>(Event);
        // A menu opened from the keyboard points at no tab, so it acts on the scene already
        // selected.
        if (menu->reason() != QContextMenuEvent::Keyboard && !FTab->Editing()) {
          const int index = FTab->tabAt(menu->pos());
          if (IsSceneTab(index) && index != FTab->currentIndex())
            RunGuarded(QStringLiteral("SerifSceneTab right click"), [&] { FTab->setCurrentIndex(index); });
        }
        break;
      }
      case QEvent::MouseButtonDblClick:
        // "+" is no scene: it has no name to edit.
        if (!GetSelectSeen()) return true;
        if (!FReadOnly.isEmpty()) {
          RunGuarded(QStringLiteral("SerifSceneTab rename"), [this] { Refused(); });
          return true;
        }
        break;
      case QEvent::Wheel:
        // Delivered here, so that the tab changes it makes are known as
        // the wheel's.
        FWheeling = true;
        // The filter is taken off while the event is sent again, otherwise it would come straight
        // back to this case without end. sendEvent returns only after delivery, so FWheeling
        // covers exactly the wheel's tab changes.
        FTab->removeEventFilter(this);
        QCoreApplication::sendEvent(FTab, Event);
        FTab->installEventFilter(this);
        FWheeling = false;
        return true;
      default:
        break;
    }
  }
  return QWidget::eventFilter(Watched, Event);
}
