#include "music/sendmusicalias.h"

#include "host/alias/aliasmanager.h"
#include "host/editorlink.h"
#include "persistence/exception.h"

QString SendMusicAlias(int Layer, bool Direct, const std::function<void(TAliasManager& Manager)>& Fill) {
  if (Direct && Layer < 0) return QString();
  if (!GAliasManager) throw Exception(QStringLiteral("The alias writer has not been made"));
  TAliasManager& manager = *GAliasManager;
  manager.Clear();
  Fill(manager);
  if (!Direct) {
    manager.SaveToAlias();
    return manager.FileName();
  }
  // The object starts one frame after the cursor; the editor takes the same
  // number as its fourth argument.
  const int frame = GetCursorFrame() + 1;
  CreateAliasObject(frame, frame, Layer, manager.SaveToText());
  return QString();
}
