/*
 * Runs the object writers in the order they were added into one shared string list, which is then
 * returned as text or saved to a file. The list is rebuilt each time, so later field changes are
 * picked up.
 */
#include "host/alias/aliasmanager.h"

#include "persistence/appfolder.h"

std::unique_ptr<TAliasManager> GAliasManager;

TAliasManager::TAliasManager(QObject* Parent) : TRTTIPersistentIni(Parent) {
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
    // A writer that throws midway would otherwise leave half an alias in the list.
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
