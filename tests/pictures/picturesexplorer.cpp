/*
 * Fills four folders with generated material and shows each in the Explorer in the view that suits
 * it: plain, alias, sound and picture. The files are written before the window exists, so a folder
 * is complete when it is opened. For each page the folder is opened, the style set if needed, the
 * view waited for and the picture taken.
 */
#include <QAction>
#include <QDeadlineTimer>
#include <QDir>
#include <memory>

#include "explorer/explorerstyle.h"
#include "explorer/ui/explorerlistview.h"
#include "explorer/ui/formexplorer.h"
#include "explorer/ui/frameexplorerhist.h"
#include "explorer/ui/frameexplorerlistview.h"
#include "persistence/appfolder.h"
#include "pictures/pictures.h"
#include "pictures/picturesamples.h"
#include "pictures/pictureshooter.h"

namespace {

// mkpath also makes missing parents and accepts a folder that is already there.
QString MakeFolder(const QString& Parent, const QString& Name) {
  const QString folder = Parent + u'/' + Name;
  QDir().mkpath(folder);
  return folder;
}

// Until the shown folder's entries are listed and, in a picture view, their
// thumbnails drawn.
void WaitDrawn(TPictureShooter& Shooter, TFormExplorer& Window, const QString& Name) {
  QDeadlineTimer deadline(20000);
  while (!deadline.hasExpired()) {
    // The view is asked for again on each round, not kept, because the events run by Settle may
    // change which one is shown.
    TExplorerListViewBase* view = Window.FrameExplorer()->Explorer();
    // An empty folder never meets this and runs into the 20-second limit, so a folder shown here
    // needs at least one entry. Only the picture style also waits for thumbnails.
    if (view && view->Items()->Count() > 0 &&
        (view->Style() != TExplorerStyle::esPicture || view->DrawComplete()))
      return;
    TPictureShooter::Settle(50);
  }
  Shooter.Fail(Name + QStringLiteral(": the folder was not drawn in time"));
}

}  // namespace

void GrabExplorerWindow(TPictureShooter& Shooter, const QString& Scratch) {
  const QString scenes = MakeFolder(Scratch, QStringLiteral("背景素材"));
  const struct {
    const char16_t* Name;
    QColor Sky, Ground;
  } table[] = {{u"夕焼け", QColor(240, 120, 60), QColor(70, 60, 50)},
               {u"海", QColor(80, 160, 240), QColor(30, 90, 170)},
               {u"森", QColor(150, 200, 240), QColor(40, 120, 50)},
               {u"夜空", QColor(20, 30, 80), QColor(20, 20, 30)},
               {u"雪山", QColor(170, 200, 240), QColor(235, 240, 250)},
               {u"草原", QColor(120, 190, 250), QColor(110, 170, 60)}};
  for (const auto& scene : table)
    WriteScene(scenes + u'/' + QString::fromUtf16(scene.Name) + QStringLiteral(".png"), QSize(320, 240),
               scene.Sky, scene.Ground);
  const QString sounds = MakeFolder(Scratch, QStringLiteral("効果音"));
  for (const char16_t* name : {u"拍手", u"ドア", u"足音", u"チャイム"})
    WriteWave(sounds + u'/' + QString::fromUtf16(name) + QStringLiteral(".wav"), 1.2);
  // Aliases go into the program's own data folder, not Scratch. The returned path already ends in
  // a separator, so the names are appended directly.
  const QString aliases = GetAppSubFolder(QStringLiteral("Alias"));
  WriteAliasObject(aliases + QStringLiteral("20261212093000000.object"), QStringLiteral("タイトル"), 120);
  WriteAliasObject(aliases + QStringLiteral("20261212094500000.object"), QStringLiteral("おわり"), 90);
  // A mixed folder for the plain view: a subfolder, a picture and a sound.
  const QString plain = MakeFolder(Scratch, QStringLiteral("動画の素材"));
  QDir().mkpath(plain + QStringLiteral("/BGM"));
  WriteScene(plain + QStringLiteral("/サムネイル.png"), QSize(320, 180), QColor(240, 160, 200),
             QColor(90, 60, 120));
  WriteWave(plain + QStringLiteral("/ナレーション.wav"), 2.5);

  // The Explorer frees itself when closed; here it is freed at the end.
  std::unique_ptr<TFormExplorer> window(new TFormExplorer);
  // With the attribute left on, a close would delete the window and the unique_ptr would then
  // delete it a second time.
  window->setAttribute(Qt::WA_DeleteOnClose, false);
  window->OnRefuse = [&Shooter](const QString& Message, TExplorerNotice) {
    Shooter.Fail(QStringLiteral("explorer: ") + Message);
  };
  window->show();
  const struct {
    QString Folder;
    int Style;
    const char* Name;
  } pages[] = {{plain, int(TExplorerStyle::esNormal), "explorer-plain"},
               {aliases, int(TExplorerStyle::esAlias), "explorer-alias"},
               {sounds, int(TExplorerStyle::esSound), "explorer-sounds"},
               {scenes, int(TExplorerStyle::esPicture), "explorer-pictures"}};
  for (const auto& page : pages) {
    const QString name = QString::fromLatin1(page.Name);
    window->OpenOrAddFolder(page.Folder);
    // The button is pressed only when the folder did not already come up in the wanted style.
    if (window->FrameHist()->PressedStyle() != page.Style)
      window->FrameHist()->StyleButton(page.Style)->trigger();
    WaitDrawn(Shooter, *window, name);
    Shooter.Shoot(window.get(), name);
  }
}
