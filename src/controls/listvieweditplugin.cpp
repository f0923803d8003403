/*
 * Holds the base class of the cell editors and the registry that opens them. An editor's id is the
 * position of its class, so the order of registration matters. To open one, the registry ends the
 * live editor, makes a new instance, shows it to the setting handler, connects the callbacks and
 * starts it; the editor later reports through DoEdited or DoEditCancel. Drawing uses instances of
 * its own, kept per id.
 */
#include "controls/listvieweditplugin.h"

#include <QCoreApplication>
#include <QPainter>
#include <QWidget>
#include <limits>
#include <stdexcept>

#include "controls/guardedcall.h"
#include "controls/listboxdelegate.h"
#include "persistence/propertytext.h"

// The range is checked before the cast, so 2147483648 gives Default instead of wrapping to a
// negative number.
int CellInteger(const QString& Value, int Default) {
  const auto number = ParseStoredInteger(Value);
  if (!number || *number < std::numeric_limits<int>::min() || *number > std::numeric_limits<int>::max())
    return Default;
  return int(*number);
}

TListViewEditPlugin::TListViewEditPlugin() = default;

TListViewEditPlugin::~TListViewEditPlugin() {
  // Without an application the widget machinery is gone; the control went
  // with its parent already or is left to the process's end.
  if (FControl && QCoreApplication::instance()) delete FControl.data();
}

void TListViewEditPlugin::DoDraw(QPainter& Canvas, const QRect& Rect, const TListViewRowItem& Row) {
  DrawTextAt(Canvas, Rect, Rect.left() + 2, Rect.top() + 2, Row.Value);
}

void TListViewEditPlugin::DoEdited(const QString& EditStr) {
  if (OnEdited) OnEdited(this, EditStr);
}

void TListViewEditPlugin::DoEditCancel() {
  if (OnEditCancel) OnEditCancel(this);
}

void TListViewEditPlugin::Abandon() {
  // A hidden control means the edit has already ended, so no second cancel is reported.
  if (!FControl || FControl->isHidden()) return;
  FControl->hide();
  DoEditCancel();
}

TListViewEditPluginList& ListViewEditPluginList() {
  static TListViewEditPluginList list;
  return list;
}

// The live editors go with their items.
TListViewEditPluginList::~TListViewEditPluginList() = default;

int TListViewEditPluginList::RegisterPlugin(TListViewEditPluginClass AClass) {
  TListViewEditPluginItem item;
  item.Id = Count();
  item.PluginClass = std::move(AClass);
  FItems.push_back(std::move(item));
  return Count() - 1;
}

void TListViewEditPluginList::CheckNextId(int Id, const char* Name) const {
  if (Count() != Id)
    throw std::logic_error(QStringLiteral("Cell editor %1 would be registered as id %2; its id is %3.")
                               .arg(QLatin1String(Name))
                               .arg(Count())
                               .arg(Id)
                               .toStdString());
}

void TListViewEditPluginList::FreeInstance(TListViewEditPluginItem& Item) {
  if (!Item.Instance) return;
  // Taken out of the item first: Abandon reports to the list, and a call that comes back here must
  // find the item empty.
  TListViewEditPlugin* instance = Item.Instance.release();
  // Runs while the callbacks are still connected, so the cancel reaches the list; they are cut
  // right after, and later reports go nowhere.
  instance->Abandon();
  instance->OnEdited = nullptr;
  instance->OnEditCancel = nullptr;
  // Freed later: the editor being replaced may be the one whose report led
  // to this very call.
  if (instance->FControl) instance->FControl->hide();
  instance->deleteLater();
}

TListViewEditPluginItem* TListViewEditPluginList::CreateInstance(int ID) {
  if (!IsValid(ID)) return nullptr;
  TListViewEditPluginItem& item = FItems[std::size_t(ID)];
  FreeInstance(item);
  item.Instance = item.PluginClass();
  item.Instance->FId = ID;
  return &item;
}

TListViewEditPlugin* TListViewEditPluginList::Instance(int ID) const {
  return IsValid(ID) ? FItems[std::size_t(ID)].Instance.get() : nullptr;
}

void TListViewEditPluginList::ClearInstances() {
  for (TListViewEditPluginItem& item : FItems) FreeInstance(item);
}

void TListViewEditPluginList::Clear() {
  ClearInstances();
  FItems.clear();
  // The painters are keyed by id and must go with the classes, or a class registered later under
  // the same id would be drawn by the old one.
  FPainters.clear();
}

void TListViewEditPluginList::DoSettingInstance(TListViewEditPlugin* Instance) {
  if (OnSettingInstance) OnSettingInstance(Instance);
}

TListViewEditPlugin* TListViewEditPluginList::BeginEdit(
    QWidget* Parent, QWidget*& Component, int EditId, const QRect& Rect, TListViewRowItem& Row,
    std::function<void(QObject* Sender, const QString& EditStr)> AOnEdited,
    std::function<void(QObject* Sender)> AOnEditCancel) {
  if (!IsValid(EditId)) return nullptr;
  ClearInstances();
  TListViewEditPlugin* instance = CreateInstance(EditId)->Instance.get();
  instance->FParent = Parent;
  // The handler sees the editor before it starts; callbacks it sets on OnEdited or OnEditCancel
  // are overwritten below.
  DoSettingInstance(instance);
  instance->OnEdited = std::move(AOnEdited);
  instance->OnEditCancel = std::move(AOnEditCancel);
  instance->BeginEdit(Parent, Component, Rect, Row);
  return instance;
}

void TListViewEditPluginList::Draw(int EditId, QPainter& Canvas, const QRect& Rect,
                                   const TListViewRowItem& Row) {
  if (!IsValid(EditId)) return;
  // The first draw of an id creates an empty slot, filled just below and reused by later draws.
  std::unique_ptr<TListViewEditPlugin>& painter = FPainters[EditId];
  if (!painter) {
    painter = FItems[std::size_t(EditId)].PluginClass();
    painter->FId = EditId;
  }
  painter->Draw(Canvas, Rect, Row);
}
