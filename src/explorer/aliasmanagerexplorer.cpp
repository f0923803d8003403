/*
 * Writes sound and picture entries as alias text, each as two effects: first the file to read,
 * then how it is played or drawn. The settings come from the copy taken by SetSound or SetPicture,
 * while a sound's length is looked up anew at each save. AddSound and AddPicture only create the
 * writer, so the entry has to be set before the text is written.
 */
#include "explorer/aliasmanagerexplorer.h"

#include "explorer/soundlengthcache.h"
#include "host/alias/aliasformat.h"
#include "host/alias/aliasmanager.h"
#include "host/alias/aliasstringlist.h"

void TAliasManagerObjectSound::SaveSectionsToAlias(TAliasStringList& Strings) const {
  const double length = SoundLengthCache().Duration(FSound.FileName());
  Strings.AddEffect(QStringLiteral("音声ファイル"));
  // Start, end, then two fixed parts: a length of 12.5 gives 0 and 12.5 as the range, both
  // formatted with 3 decimals.
  Strings.AddKeyValue(
      QStringLiteral("再生位置"),
      FormatAliasFixed(0, 3) + u',' + FormatAliasFixed(length, 3) + QStringLiteral(",再生範囲,0"));
  Strings.AddKeyFloat(QStringLiteral("再生速度"), FSound.PlaySpeed(), 2);
  Strings.AddKeyValue(QStringLiteral("ファイル"), FSound.FileName());
  Strings.AddKeyValue(QStringLiteral("トラック"), FSound.Track());
  Strings.AddKeyValue(QStringLiteral("ループ再生"), FSound.PlayLoop());

  Strings.AddEffect(QStringLiteral("音声再生"));
  // Fade mode and volume go into this one value; the entry's FadeIn and FadeOut times are not
  // passed on.
  Strings.AddKeyValue(QStringLiteral("音量"), AliasFadeVolumeText(FSound.FadeMode(), FSound.Volume()));
  Strings.AddKeyFloat(QStringLiteral("左右"), FSound.Pan(), 2);
}

void TAliasManagerObjectPicture::SaveSectionsToAlias(TAliasStringList& Strings) const {
  Strings.AddEffect(QStringLiteral("画像ファイル"));
  Strings.AddKeyValue(QStringLiteral("ファイル"), FPicture.FileName());
  // The entry has no setting for this key or the next, so both are written as 0.
  Strings.AddKeyValue(QStringLiteral("表示番号"), 0);
  Strings.AddKeyValue(QStringLiteral("連番ファイル"), 0);

  Strings.AddEffect(QStringLiteral("映像再生"));
  Strings.AddKeyFloat(QStringLiteral("X"), FPicture.X(), 2);
  Strings.AddKeyFloat(QStringLiteral("Y"), FPicture.Y(), 2);
  Strings.AddKeyFloat(QStringLiteral("Z"), FPicture.Z(), 2);
  Strings.AddKeyValue(QStringLiteral("Group"), FPicture.Group());
  Strings.AddKeyFloat(QStringLiteral("中心X"), FPicture.CenterX(), 2);
  Strings.AddKeyFloat(QStringLiteral("中心Y"), FPicture.CenterY(), 2);
  Strings.AddKeyFloat(QStringLiteral("中心Z"), FPicture.CenterZ(), 2);
  Strings.AddKeyFloat(QStringLiteral("X軸回転"), FPicture.RotateX(), 2);
  Strings.AddKeyFloat(QStringLiteral("Y軸回転"), FPicture.RotateY(), 2);
  Strings.AddKeyFloat(QStringLiteral("Z軸回転"), FPicture.RotateZ(), 2);
  // Scale and aspect ratio are written with 3 decimals, the other fractional values with 2.
  Strings.AddKeyFloat(QStringLiteral("拡大率"), FPicture.Scale(), 3);
  Strings.AddKeyFloat(QStringLiteral("縦横比"), FPicture.AspectRatio(), 3);
  Strings.AddKeyFloat(QStringLiteral("透明度"), FPicture.Transparent(), 2);
  Strings.AddKeyValue(QStringLiteral("合成モード"), FPicture.BlendMode());
}

TAliasManagerObjectSound* AddSound(TAliasManager& Manager) { return Manager.Add<TAliasManagerObjectSound>(); }

// Until SetPicture is called the writer holds the defaults: no file name, scale 100, group 1.
TAliasManagerObjectPicture* AddPicture(TAliasManager& Manager) {
  return Manager.Add<TAliasManagerObjectPicture>();
}
