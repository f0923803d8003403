#pragma once

#include <QHash>
#include <QIcon>
#include <QImage>
#include <QString>

class QPainter;
class QRect;

// The desktop's icons of files and folders: the freedesktop icon theme's
// icon for a file's MIME type, as a file manager shows it. Icons are made
// once per type, not per file, and pictures of them once per type and size.
// Where no theme has the icon, folders and files get the style's own folder
// and file pictures. User-interface thread only.
class TShellIcons {
 public:
  // Sets up an icon theme when the platform gives none (see EnsureIconTheme).
  TShellIcons();

  // The MIME type Path's icon is looked up by: "inode/directory" for a
  // folder, otherwise the type of its file name's extension
  // ("application/octet-stream" when none matches). Reads no file content,
  // so that a folder on a slow share draws as fast as a local one.
  static QString TypeNameOf(const QString& Path);
  // The icon for the type TypeName: the type's own icon name, its generic
  // one, and for folders "folder" first; the style's fallback when the
  // theme has none of them. Never null.
  QIcon IconOfType(const QString& TypeName);
  QIcon IconOf(const QString& Path) { return IconOfType(TypeNameOf(Path)); }
  // The open (selected) folder's icon.
  QIcon OpenFolderIcon();
  // A picture of the icon of Path at most Side device pixels square (the
  // theme may hold only smaller ones); cached per type and side.
  QImage ImageOf(const QString& Path, int Side);
  // Types whose icon was made so far.
  int TypeCount() const { return int(FIcons.size()); }

 private:
  QHash<QString, QIcon> FIcons;
  QHash<QString, QImage> FImages;
};

// The process-wide icons, made at first use.
TShellIcons& ShellIcons();

// Makes sure an icon theme with folder icons is in effect. Qt asks the
// platform for the theme; without a desktop session (a bare X server, the
// offscreen platform) it names none, or one without icons, and searches no
// system folder. Then the data folders' "icons" folders are searched too and
// "Adwaita", else "hicolor", is taken when installed. A theme that has a
// folder icon is left as it is. Returns whether a theme has one now.
bool EnsureIconTheme();

// Draws the shell icon of Path into Target, as large as fits with its
// proportions, centred.
void DrawShellIcon(QPainter& Painter, const QRect& Target, const QString& Path);
