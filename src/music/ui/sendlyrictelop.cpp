/*
 * Turns a lyric telop into a single alias object of the shared alias writer, then either saves it
 * as an alias file and returns that file's name, or hands its text to the editor at the cursor and
 * returns an empty string.
 */
#include "music/ui/sendlyrictelop.h"

#include "host/alias/aliasmanager.h"
#include "host/alias/aliasmanagerinputbase.h"
#include "host/editorlink.h"
#include "music/aliasmanagerfilterlyrictelop.h"
#include "music/musiclyrictelop.h"
#include "persistence/exception.h"

void FillLyricTelopAlias(TAliasManager& Manager, const QString& MusicFileName,
                         const TMusicLyricTelop& LyricTelop) {
  TAliasManagerInputBase* base = Manager.AddBase();
  base->SetWidth(LyricTelop.Width());
  base->SetHeight(LyricTelop.Height());
  base->SetMaxSec(LyricTelop.MaxSec());
  base->SetRate(30);
  base->SetScale(1);
  base->SetCaption(QStringLiteral("歌詞テロップ"));
  TAliasManagerFilterLyricTelop* filter = AddLyricTelop(*base);
  filter->MusicFileName = MusicFileName;
  // The filter takes the address, so LyricTelop must stay alive until the manager's text or file
  // has been made.
  filter->LyricTelop = &LyricTelop;
}

QString SendLyricTelop(const QString& MusicFileName, const TMusicLyricTelop& LyricTelop, int Layer,
                       bool Direct) {
  // Leaves before the shared manager is cleared, so a negative layer changes nothing.
  if (Direct && Layer < 0) return QString();
  if (!GAliasManager) throw Exception(QStringLiteral("The alias writer has not been made"));
  TAliasManager& manager = *GAliasManager;
  manager.Clear();
  FillLyricTelopAlias(manager, MusicFileName, LyricTelop);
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
