/*
 * Makes and frees the process-wide tool registry and alias writer, and fills the registry with its
 * tools. CreateModuleObjects has to run before RegisterStandardTools, which uses GBootManager
 * without a null check.
 */
#include "host/hostmodule.h"

#include "host/alias/aliasmanager.h"
#include "host/bootmanager.h"
#include "host/plenvikdebug.h"
#include "controls/listvieweditplugindialog.h"

void CreateModuleObjects() {
  // The cell editors' ids are fixed by the order of registration.
  RegisterDialogEditors();
  if (!GBootManager) GBootManager = new TBootManager;
  if (!GAliasManager) GAliasManager = new TAliasManager;
}

void FreeModuleObjects() {
  delete GBootManager;
  // A null pointer makes a repeated free harmless and lets a later CreateModuleObjects build a
  // fresh registry.
  GBootManager = nullptr;
  delete GAliasManager;
  GAliasManager = nullptr;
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
