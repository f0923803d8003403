/*
 * Writes the sample song, imports it into the music window and visits the window's pages in turn,
 * taking a picture of each page and its preview. Everything after the import needs the song open,
 * so a song that does not open ends the run here with one failure.
 */
#include <QAction>
#include <QToolBar>
#include <QToolButton>

#include "music/ui/formmusic.h"
#include "music/ui/formmusiclyricteloppreview.h"
#include "music/ui/formmusicpreview.h"
#include "music/ui/framemusiclipsync.h"
#include "music/ui/framemusiclyrictelop.h"
#include "music/ui/framemusiclyricteloplyric.h"
#include "music/ui/framemusiclyrictelopsync.h"
#include "music/ui/framemusicpianoroll.h"
#include "music/ui/framemusicproject.h"
#include "pictures/pictures.h"
#include "pictures/picturesamples.h"
#include "pictures/pictureshooter.h"

void GrabMusicWindows(TPictureShooter& Shooter, const QString& Scratch) {
  const QString song = Scratch + QStringLiteral("/かえるのうた.ust");
  WriteSong(song);
  // The music window frees itself when closed; here it is freed at the end.
  auto* form = new TFormMusic;
  form->setAttribute(Qt::WA_DeleteOnClose, false);
  form->OnMessage = [&Shooter](const QString& Text) { Shooter.Fail(QStringLiteral("music: ") + Text); };
  form->show();
  form->AddProjectFromFile(song);
  form->FrameProject()->ShowList();
  Shooter.Shoot(form, QStringLiteral("music-projects"));
  // Index 0 is the song just added, as long as the project list was empty before.
  if (!form->OpenProject(0)) {
    Shooter.Fail(QStringLiteral("music: the sample song does not open"));
    delete form;
    return;
  }

  form->TbLipSync()->trigger();
  // A new entry gives the page something to show.
  form->FrameLipSync()->FrameList()->TbNew()->click();
  Shooter.Shoot(form, QStringLiteral("music-lipsync"));
  form->TbAliasSync()->trigger();
  Shooter.Shoot(form, QStringLiteral("music-beatsync"));

  form->TbLyricTelop()->trigger();
  TFrameMusicLyricTelop* lyric = form->FrameLyricTelop();
  lyric->FrameLyric()->SetLyric(QStringLiteral("[蛙](かえる)の[歌](うた)が\r\n[聞](き)こえてくるよ"));
  Shooter.Shoot(form, QStringLiteral("music-lyric"));
  const char* subPages[] = {"lyric", "sync", "style", "rows", "send"};
  const QList<QAction*> buttons = lyric->ToolBar1()->actions();
  // Starts at 1 because the lyric page was taken above. Both limits matter: a button without a
  // name is skipped, and missing buttons end the loop early.
  for (int i = 1; i < buttons.size() && i < int(std::size(subPages)); ++i) {
    buttons[i]->trigger();
    Shooter.Shoot(form, QStringLiteral("music-lyric-") + QString::fromLatin1(subPages[i]));
    if (i == 1) Shooter.Shoot(lyric->FrameSync()->FormPiano(), QStringLiteral("music-lyric-sync-preview"));
  }
  // Back on the lyric page, whose preview shows the line under the caret.
  buttons[0]->trigger();
  lyric->FrameLyric()->PreviewLine(0);
  Shooter.Shoot(lyric->FrameLyric()->FormPreview(), QStringLiteral("music-lyric-preview"));

  form->TbPianoRoll()->trigger();
  Shooter.Shoot(form, QStringLiteral("music-pianoroll"));
  // At tempo 120, 2.2 seconds is tick 2112, inside the fifth note (1920 to 2400). Without a
  // preview window the Shoot below records the failure.
  if (TFormMusicPreview* preview = form->FramePianoRoll()->FormPreview()) preview->SetPositionSec(2.2);
  Shooter.Shoot(form->FramePianoRoll()->FormPreview(), QStringLiteral("music-pianoroll-preview"));
  form->FramePianoRoll()->PreviewHide();
  delete form;
}
