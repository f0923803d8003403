// The plug-in library the editor loads. Its entry points (InitializePlugin,
// RegisterPlugin, UninitializePlugin, InitializeLogger) are the only symbols
// it publishes; see exports.map. Nothing thrown may leave them.
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <cstdint>
#include <memory>
#include <stdexcept>

#include "controls/listvieweditfolderdlg2.h"
#include "host/editorinterface.h"
#include "host/editorlink.h"
#include "host/plenvikdebug.h"
#include "host/ui/bootmanager.h"
#include "host/ui/hostmodule.h"
#include "host/ui/plenvikapplication.h"
#include "host/ui/programicon.h"
#include "host/ui/toolformclass.h"
#include "persistence/debugoutput.h"
#include "plugin/launcherwindow.h"
#include "toolforms/toolformset.h"

namespace {

// The launcher handed to the editor, and the application object when the
// editor had none for us.
QPointer<TLauncherWindow> GLauncher;
std::unique_ptr<QApplication> GOwnApplication;

// Module start-up and shutdown: the data folder, the registry and the alias
// writer are set up as the library loads and live as long as it does; its
// debug output stays off the editor's terminal from the first line on.
struct TModuleLifetime {
  TDebugTerminalGate Terminal;
  TModuleLifetime() {
    CreateModuleObjects();
    // Only the plug-in offers the folder-tree cell editor (id 12).
    RegisterFolderTreeEditor();
  }
  ~TModuleLifetime() { FreeModuleObjects(); }
} GModuleLifetime;

// Tool windows and the launcher need an application object; an editor that
// is not itself a Qt program has none.
void EnsureApplication() {
  if (QCoreApplication::instance()) return;
  static int argc = 1;
  static char name[] = "Plenvik_Extension";
  static char* argv[] = {name, nullptr};
  auto application = std::make_unique<TPlenvikApplication>(argc, argv);
  // The editor's own loop runs on under the box: a modal one would stop it.
  application->OnException = [](const QString& Message) {
    auto* box =
        new QMessageBox(QMessageBox::Critical, QStringLiteral("Ovelund"), UnexpectedErrorMessage(Message));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->show();
  };
  GOwnApplication = std::move(application);
  // An editor that made its own application object chose its own language.
  InstallQtTranslations(QLocale::system());
  QApplication::setQuitOnLastWindowClosed(false);
  QApplication::setWindowIcon(ProgramIcon());
}

// An editor that is a Qt program keeps its own application icon, so each of
// our windows carries the program icon itself. Called after the factories
// are installed; installing them again starts from plain ones.
void GiveToolWindowsTheProgramIcon() {
  for (TToolFormClass* form :
       {&GFormToolBar, &GFormChara, &GFormCharaFace, &GFormSerif, &GFormExplorer, &GFormMusic, &GFormDebug}) {
    if (!form->Create) continue;
    form->Create = [make = form->Create]() -> QWidget* {
      QWidget* window = make();
      if (window) window->setWindowIcon(ProgramIcon());
      return window;
    };
  }
}

const char16_t* Wide(const QString& Text) { return reinterpret_cast<const char16_t*>(Text.utf16()); }

void RegisterLauncher(const THostAppTable& Table) {
  static const QString information = QStringLiteral("Ovelund 拡張エディタ");
  static const QString client = QStringLiteral("Ovelund");
  Table.SetPluginInformation(Wide(information));
  delete GLauncher.data();
  GLauncher = CreateLauncherWindow();
  GBootManager->SetLauncher(GLauncher);
  Table.RegisterWindowClient(Wide(client), static_cast<QWidget*>(GLauncher.data()));
}

// The edit-menu entry: opens the tool bar.
void OnMenuClick(TEditSection* Section) {
  RunLogged(QStringLiteral("OnMenuClick"), TExceptionLog::Message, [Section] {
    if (Section) ShowToolForm(GFormToolBar, QStringLiteral("Ovelund ツールナビゲーション"));
  });
}

// Every window of ours must be gone before the library's code is.
void CloseEveryWindow() {
  CloseSerifForm();
  for (TToolFormClass* form :
       {&GFormSerif, &GFormExplorer, &GFormChara, &GFormCharaFace, &GFormMusic, &GFormDebug, &GFormToolBar})
    CloseToolForm(*form);
  delete GLauncher.data();
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) std::int32_t InitializePlugin(std::uint32_t Version) {
  const bool ok = RunLogged(QStringLiteral("InitializePlugin"), TExceptionLog::Message,
                            [Version] { DebugLogDetail(QStringLiteral("Version=%1").arg(Version)); });
  return ok ? -1 : 0;
}

__attribute__((visibility("default"))) void RegisterPlugin(const THostAppTable* Table) {
  RunLogged(QStringLiteral("RegisterPlugin"), TExceptionLog::Message, [Table] {
    if (!Table) throw std::invalid_argument("no function table");
    EnsureApplication();
    InstallToolForms();
    GiveToolWindowsTheProgramIcon();
    DebugLog(QStringLiteral("RegisterPlugin start"));
    GAviUtl2Plugin = true;
    RegisterLauncher(*Table);
    DebugLog(QStringLiteral("RegisterLauncher OK"));
    HostRef = Table;
    static const QString information = QStringLiteral("Ovelund 拡張プラグイン AviUtl2 Beta29");
    static const QString menu = QStringLiteral("Ovelund");
    Table->SetPluginInformation(Wide(information));
    DebugLog(QStringLiteral("SetPluginInformation OK"));
    Table->RegisterEditMenu(Wide(menu), &OnMenuClick);
    DebugLog(QStringLiteral("RegisterEditMenu OK"));
    GEditHandle = Table->CreateEditHandle();
    DebugLog(QStringLiteral("CreateEditHandle OK"));
    RegisterStandardTools();
    DebugLog(QStringLiteral("RegisterPlugin end OK"));
  });
}

__attribute__((visibility("default"))) void UninitializePlugin() {
  RunLogged(QStringLiteral("UninitializePlugin"), TExceptionLog::Message, [] {
    CloseEveryWindow();
    GEditHandle = nullptr;
    HostRef = nullptr;
    GAviUtl2Plugin = false;
    GOwnApplication.reset();
  });
}

__attribute__((visibility("default"))) void InitializeLogger(void* Logger) {}

}  // extern "C"
