#include "host/ui/hostmodule.h"

#include <memory>

#include "controls/listvieweditplugindialog.h"
#include "host/alias/aliasmanager.h"
#include "host/plenvikdebug.h"
#include "host/ui/bootmanager.h"
#include "persistence/appfolder.h"

void CreateModuleObjects() {
  // Chosen before anything reads or writes there: the alias writer names its
  // temporary file in it, each tool window its settings files. A second call
  // chooses the same folder.
  SetAppFolderRoot(QStringLiteral("Plenvik"));
  // The cell editors' ids are fixed by the order of registration.
  RegisterDialogEditors();
  if (!GBootManager) GBootManager = std::make_unique<TBootManager>();
  if (!GAliasManager) GAliasManager = std::make_unique<TAliasManager>();
}

void FreeModuleObjects() {
  GBootManager.reset();
  GAliasManager.reset();
}

void RegisterStandardTools() {
  struct TTool {
    int ID;
    const char* Arg;
    TToolFormClass* FormClass;
  };
  const TTool tools[] = {{1, "PSD", &GFormChara},   {2, "Face", &GFormCharaFace},
                         {3, "Serif", &GFormSerif}, {4, "Explorer", &GFormExplorer},
                         {5, "Music", &GFormMusic}, {6, "Debug", &GFormDebug}};
  for (const TTool& tool : tools) {
    GBootManager->RegisterTool(tool.ID, QString::fromLatin1(tool.Arg), *tool.FormClass);
    DebugLog(QStringLiteral("RegisterTool %1").arg(tool.ID));
  }
}
