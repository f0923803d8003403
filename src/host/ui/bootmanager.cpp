/*
 * Keeps the list of tools and follows the one window started last. RunByID and RunByArg look up an
 * entry and pass it to Run, which makes or reuses the window and watches for its destruction;
 * Notification then raises OnToolFinish.
 */
#include "host/ui/bootmanager.h"

#include "host/plenvikdebug.h"
#include "persistence/textfile.h"

std::unique_ptr<TBootManager> GBootManager;

TBootManager::TBootManager(QObject* Parent) : QObject(Parent) {}

TBootManager::~TBootManager() = default;

void TBootManager::RegisterTool(int ID, const QString& Arg, TToolFormClass& FormClass) {
  FEntries.append({ID, LowerAsciiLetters(Arg), &FormClass});
}

// The result points into FEntries, so it must not be kept across a RegisterTool call.
const TBootManager::TEntry* TBootManager::Find(const std::function<bool(const TEntry&)>& Match) const {
  for (const TEntry& entry : FEntries)
    if (Match(entry)) return &entry;
  return nullptr;
}

QWidget* TBootManager::Run(const TEntry& Entry) {
  QWidget* form = Entry.FormClass->Form;
  if (!form) form = CreateToolForm(*Entry.FormClass);
  if (!form) return nullptr;
  // A living window may be run again; the unique connection keeps it from being connected twice.
  connect(form, &QObject::destroyed, this, &TBootManager::Notification, Qt::UniqueConnection);
  FRunningForm = form;
  FRunningKey = form;
  form->show();
  return form;
}

bool TBootManager::RunByID(int ID) {
  const TEntry* entry = Find([ID](const TEntry& Entry) { return Entry.ID == ID; });
  return entry && Run(*entry);
}

bool TBootManager::RunByArg(const QString& Arg) {
  const QString name = LowerAsciiLetters(Arg);
  const TEntry* entry = Find([&name](const TEntry& Entry) { return Entry.Arg == name; });
  if (!entry) return false;
  QWidget* form = Run(*entry);
  if (form) FMainForm = form;
  return form != nullptr;
}

void TBootManager::Notification(QObject* Form) {
  // Ignores a window that was replaced as the running one before it was destroyed.
  if (Form != FRunningKey) return;
  // Cleared before the handler runs, so a tool started from the handler stays recorded as running.
  FRunningKey = nullptr;
  FRunningForm = nullptr;
  DoToolFinish();
}

void TBootManager::SetOnToolFinish(QObject* Owner, std::function<void(QObject* Sender)> Handler) {
  OnToolFinish = [Guard = QPointer<QObject>(Owner), Handler = std::move(Handler)](QObject* Sender) {
    if (Guard && Handler) Handler(Sender);
  };
}

void TBootManager::DoToolFinish() {
  if (OnToolFinish)
    RunLogged(QStringLiteral("OnToolFinish"), TExceptionLog::Message, [this] { OnToolFinish(this); });
}

void CloseSerifForm() {
  if (GFormSerif.Shown) CloseToolForm(GFormSerif);
}
