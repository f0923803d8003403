#pragma once

#include <QImage>

// The pictures of the Explorer's tool bars and of its history rows, drawn in
// code at 32 by 32 pixels with transparency. The moving, deleting and
// opening buttons share the pictures of the standard action bar.
enum class TExplorerIcon {
  eiFolderOpen,
  eiDelete,
  eiUp,
  eiDown,
  eiNormal,
  eiPicture,
  eiSound,
  eiAlias,
  eiZoomIn,
  eiZoomOut,
  eiPaste
};

QImage DrawExplorerIcon(TExplorerIcon Icon);

// The icon of a list kind (1 picture, 2 sound, 3 alias) at 32 by 32; a null
// image for the plain kind and any other value, which have none.
QImage ExplorerStyleIcon(int Style);
