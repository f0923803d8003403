#include "host/alias/aliasmanager.h"

#include "persistence/appfolder.h"

TAliasManager* GAliasManager = nullptr;

TAliasManager::TAliasManager(QObject* Parent) : TRTTIPersistentIni(Parent) {
  SetAppFolderRoot(QStringLiteral("Plenvik"));
  FFileName = GetAppSubFolder(QStringLiteral("Temp")) + QStringLiteral("Temp.object");
}

TAliasManager::~TAliasManager() = default;

void TAliasManager::Clear() {
  FObjects.clear();
  FStrings.Clear();
}

void TAliasManager::WriteObjects() {
  FStrings.Clear();
  try {
    for (const auto& object : FObjects) object->SaveToAlias(FStrings);
  } catch (...) {
    FStrings.Clear();
    throw;
  }
}

QString TAliasManager::SaveToText() {
  WriteObjects();
  return FStrings.SaveToText();
}

void TAliasManager::SaveToAlias() {
  WriteObjects();
  FStrings.SaveToFile(FFileName);
}
