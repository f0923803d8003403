#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

#include "host/ui/toolformclass.h"

// The tool registry: knows each tool by a number and a name and starts its
// window for the tool bar (by number) and for the desktop program's command
// line (by name). User-interface thread only.
class TBootManager : public QObject {
  Q_OBJECT
 public:
  explicit TBootManager(QObject* Parent = nullptr);
  ~TBootManager() override;

  // Appends a tool; Arg is kept in lower case. Duplicates are not checked:
  // lookups find the first. FormClass must outlive the registry.
  void RegisterTool(int ID, const QString& Arg, TToolFormClass& FormClass);
  // Shows the tool's window, making it when none lives, and makes it the
  // running window. False for an unknown number or a tool whose window is
  // not built. Exceptions of the window's making reach the caller.
  bool RunByID(int ID);
  // The same by name, letters A-Z compared without case ("PSD " is no
  // name); the window becomes the program's main window (MainForm).
  bool RunByArg(const QString& Arg);
  void SetLauncher(QWidget* Launcher) { FLauncherForm = Launcher; }
  QWidget* Launcher() const { return FLauncherForm; }

  // The tool window started last while it lives.
  QWidget* RunningForm() const { return FRunningForm; }
  // The window RunByArg made the main window, while it lives.
  QWidget* MainForm() const { return FMainForm; }

  struct TEntry {
    int ID;
    QString Arg;
    TToolFormClass* FormClass;
  };
  const QList<TEntry>& Entries() const { return FEntries; }

  // Raised once when the running window is destroyed, with this registry.
  std::function<void(QObject* Sender)> OnToolFinish;
  // Sets OnToolFinish to Handler for as long as Owner lives: a registry that
  // outlives its subscriber never calls into it.
  void SetOnToolFinish(QObject* Owner, std::function<void(QObject* Sender)> Handler);

 protected:
  virtual void DoToolFinish();

 private:
  const TEntry* Find(const std::function<bool(const TEntry&)>& Match) const;
  QWidget* Run(const TEntry& Entry);
  void Notification(QObject* Form);

  QList<TEntry> FEntries;
  QPointer<QWidget> FLauncherForm;
  QPointer<QWidget> FRunningForm;
  QPointer<QWidget> FMainForm;
  // The running window's address, still known while it is being destroyed.
  const QObject* FRunningKey = nullptr;
};

// The process's one registry, made at module start-up (CreateModuleObjects)
// and freed when the module goes (FreeModuleObjects); null before and after.
extern std::unique_ptr<TBootManager> GBootManager;

// Closes the dialogue window for good when it is shown and frees it.
void CloseSerifForm();
