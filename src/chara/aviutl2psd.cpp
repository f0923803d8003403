/*
 * Describes one character PSD as a single alias object and has the global alias manager write it.
 * FillCharaPSD builds the object from the image's size and the optional costume; SendCharaPSD runs
 * it, saves and returns the manager's file name. The filters keep pointers into the costume, so it
 * must outlive the save, while the image is only read during the fill.
 */
#include "chara/aviutl2psd.h"

#include "chara/aliasmanagerfilterpsd.h"
#include "chara/charaitem.h"
#include "chara/charapsditem.h"
#include "chara/psd/psdimageaviutl2.h"
#include "host/alias/aliasmanager.h"

void FillCharaPSD(TAliasManager& Manager, const QString& FileName, TPSDImageAviUtl2& Image,
                  const TCharaPSDItem* Config) {
  Manager.Clear();
  TAliasManagerInputBase* base = Manager.AddBase();
  base->SetWidth(Image.Width());
  base->SetHeight(Image.Height());
  base->SetMaxSec(9999.0);
  base->SetRate(30);
  base->SetScale(1);
  // The base object cuts the extension itself: handing it the name already
  // cut would cut "girl.v2.psd" down to "girl".
  base->SetCaption(CharaFileTitle(FileName));

  // Without a costume the object gets only the PSD view added at the end.
  if (Config) {
    const TPSDConfigBase& style = Config->Base();
    if (style.EyeStyle() > 0) AddEyeSyncBlink(*base)->EyeSyncBlink = &Config->EyeSyncBlink();
    if (style.LipStyle() > 0) AddLipSyncTalk(*base)->LipSyncTalk = &Config->LipSyncTalk();
    if (style.SongStyle() > 0) AddLipSyncSong(*base)->LipSyncSong = &Config->LipSyncSong();
    for (const TCharaPSDAnimeItem* anime : Config->Animes()) {
      if (anime->Patterns().isEmpty()) continue;
      TAliasManagerFilterPSDAnime* filter = AddPSDAnime(*base);
      filter->PSD = Config;
      filter->Anime = anime;
    }
    // Adds one face per image element, so three elements give three.
    if (style.FaceStyle() > 0)
      for (int i = 0; i < Image.Elements().Count(); ++i) base->AddFace();
  }

  TAliasManagerFilterPsd* view = AddPSD(*base);
  view->PSDConfig = Config;
  view->PSDFileName = FileName;
}

QString SendCharaPSD(const QString& FileName, TPSDImageAviUtl2& Image, const TCharaPSDItem* Config) {
  // Checked before anything else because the lines below dereference the manager.
  if (!GAliasManager) throw Exception(QStringLiteral("The alias writer has not been made"));
  FillCharaPSD(*GAliasManager, FileName, Image, Config);
  GAliasManager->SaveToAlias();
  return GAliasManager->FileName();
}
