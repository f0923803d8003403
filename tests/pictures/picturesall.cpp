/*
 * Sets the fixed style and font, then runs the Grab functions one after another. The module
 * objects, editors, forms and tools are set up before the first window and the objects freed after
 * the last.
 */
#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QStyleFactory>

#include "controls/listvieweditplugin.h"
#include "host/ui/hostmodule.h"
#include "pictures/pictures.h"
#include "toolforms/toolformset.h"

const char* const kPictureFontFamily = "IPAGothic";

bool UsePictureLook() {
  if (!QFontDatabase::families().contains(QString::fromLatin1(kPictureFontFamily))) return false;
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  QFont font(QString::fromLatin1(kPictureFontFamily));
  // The platform's size is read here, before setFont replaces the font it comes from.
  font.setPointSizeF(QApplication::font().pointSizeF());
  QApplication::setFont(font);
  return true;
}

void GrabAllWindows(TPictureShooter& Shooter, const QString& Scratch) {
  CreateModuleObjects();
  RegisterLibraryEditors();
  InstallToolForms();
  RegisterStandardTools();
  GrabHostWindows(Shooter);
  GrabCharaWindows(Shooter, Scratch);
  GrabSerifWindow(Shooter);
  GrabMusicWindows(Shooter, Scratch);
  GrabExplorerWindow(Shooter, Scratch);
  FreeModuleObjects();
}
