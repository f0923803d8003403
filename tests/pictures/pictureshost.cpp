#include <memory>

#include "host/ui/formdebug.h"
#include "host/ui/formtoolbar.h"
#include "pictures/pictures.h"
#include "pictures/pictureshooter.h"
#include "plugin/launcherwindow.h"

void GrabHostWindows(TPictureShooter& Shooter) {
  // The tool bar frees itself when closed; here it is only shown.
  std::unique_ptr<TFormToolBar> bar(new TFormToolBar);
  bar->setAttribute(Qt::WA_DeleteOnClose, false);
  Shooter.Shoot(bar.get(), QStringLiteral("toolbar"));
  bar->hide();

  // Inside the editor the launcher is as wide as the editor's panel; here
  // it is as wide as its buttons.
  std::unique_ptr<TLauncherWindow> launcher(CreateLauncherWindow());
  launcher->resize(launcher->childrenRect().bottomRight().x() + 10,
                   launcher->childrenRect().bottomRight().y() + 10);
  Shooter.Shoot(launcher.get(), QStringLiteral("launcher"));

  TFormDebug debug;
  Shooter.Shoot(&debug, QStringLiteral("debug"));
}
