/*
 * Describes a song's lyric captions as one alias object and sends it through SendMusicAlias, which
 * clears the manager and then calls back to have it filled.
 */
#include "music/sendlyrictelop.h"

#include "host/alias/aliasmanager.h"
#include "host/alias/aliasmanagerinputbase.h"
#include "music/aliasmanagerfilterlyrictelop.h"
#include "music/musiclyrictelop.h"
#include "music/sendmusicalias.h"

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
  // Only the address is stored, so the document must stay alive and unmoved until the manager has
  // written its text; SendMusicAlias does that before returning.
  filter->LyricTelop = &LyricTelop;
}

QString SendLyricTelop(const QString& MusicFileName, const TMusicLyricTelop& LyricTelop, int Layer,
                       bool Direct) {
  return SendMusicAlias(Layer, Direct, [&](TAliasManager& Manager) {
    FillLyricTelopAlias(Manager, MusicFileName, LyricTelop);
  });
}
