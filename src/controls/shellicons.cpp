#include "controls/shellicons.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QPainter>
#include <QStandardPaths>
#include <QStyle>
#include <cmath>

namespace {

const QString kFolderType = QStringLiteral("inode/directory");
const QString kFolderIcon = QStringLiteral("folder");

bool ThemeInstalled(const QString& Name) {
  for (const QString& path : QIcon::themeSearchPaths())
    if (QFileInfo::exists(path + u'/' + Name + QStringLiteral("/index.theme"))) return true;
  return false;
}

}  // namespace

bool EnsureIconTheme() {
  if (QIcon::hasThemeIcon(kFolderIcon)) return true;
  QStringList paths = QIcon::themeSearchPaths();
  QStringList more = QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                               QStandardPaths::LocateDirectory);
  more.prepend(QDir::homePath() + QStringLiteral("/.icons"));
  for (const QString& path : more)
    if (!paths.contains(path) && QFileInfo(path).isDir()) paths.append(path);
  QIcon::setThemeSearchPaths(paths);
  if (QIcon::hasThemeIcon(kFolderIcon)) return true;
  for (const QString& theme : {QStringLiteral("Adwaita"), QStringLiteral("hicolor")}) {
    if (!ThemeInstalled(theme)) continue;
    QIcon::setThemeName(theme);
    if (QIcon::hasThemeIcon(kFolderIcon)) return true;
  }
  return false;
}

TShellIcons::TShellIcons() { EnsureIconTheme(); }

TShellIcons& ShellIcons() {
  static TShellIcons icons;
  return icons;
}

QString TShellIcons::TypeNameOf(const QString& Path) {
  if (QFileInfo(Path).isDir()) return kFolderType;
  static const QMimeDatabase database;
  return database.mimeTypeForFile(Path, QMimeDatabase::MatchExtension).name();
}

QIcon TShellIcons::IconOfType(const QString& TypeName) {
  const auto found = FIcons.constFind(TypeName);
  if (found != FIcons.constEnd()) return *found;
  static const QMimeDatabase database;
  const QMimeType type = database.mimeTypeForName(TypeName);
  QStringList names;
  if (TypeName == kFolderType) names << kFolderIcon;
  if (type.isValid()) names << type.iconName() << type.genericIconName();
  QIcon icon;
  for (const QString& name : names) {
    if (name.isEmpty() || !QIcon::hasThemeIcon(name)) continue;
    icon = QIcon::fromTheme(name);
    break;
  }
  if (icon.isNull())
    icon = QApplication::style()->standardIcon(TypeName == kFolderType ? QStyle::SP_DirIcon
                                                                       : QStyle::SP_FileIcon);
  FIcons.insert(TypeName, icon);
  return icon;
}

QIcon TShellIcons::OpenFolderIcon() {
  const QString key = QStringLiteral("folder-open");
  const auto found = FIcons.constFind(key);
  if (found != FIcons.constEnd()) return *found;
  const QIcon icon = QIcon::hasThemeIcon(key) ? QIcon::fromTheme(key)
                                              : QApplication::style()->standardIcon(QStyle::SP_DirOpenIcon);
  FIcons.insert(key, icon);
  return icon;
}

QImage TShellIcons::ImageOf(const QString& Path, int Side) {
  if (Side <= 0) return QImage();
  const QString type = TypeNameOf(Path);
  const QString key = type + u'@' + QString::number(Side);
  const auto found = FImages.constFind(key);
  if (found != FImages.constEnd()) return *found;
  const QImage image = IconOfType(type).pixmap(QSize(Side, Side), 1.0).toImage();
  FImages.insert(key, image);
  return image;
}

void DrawShellIcon(QPainter& Painter, const QRect& Target, const QString& Path) {
  if (Target.isEmpty()) return;
  const qreal ratio = Painter.device() ? Painter.device()->devicePixelRatioF() : 1.0;
  const int side = int(std::lround(std::min(Target.width(), Target.height()) * ratio));
  const QImage image = ShellIcons().ImageOf(Path, side);
  if (image.isNull()) return;
  // A theme without this size gives a smaller picture, which is enlarged.
  const qreal scale =
      std::min(qreal(Target.width()) / image.width(), qreal(Target.height()) / image.height());
  const QSizeF size(image.width() * scale, image.height() * scale);
  const QRectF rect(Target.left() + (Target.width() - size.width()) / 2,
                    Target.top() + (Target.height() - size.height()) / 2, size.width(), size.height());
  Painter.save();
  Painter.setRenderHint(QPainter::SmoothPixmapTransform);
  Painter.drawImage(rect, image);
  Painter.restore();
}
