#pragma once

#include <QIcon>
#include <QImage>

// The program's icon: the tool bar's figure of its first tool, the character
// tool, so the program looks the same in a desktop's menus as on its own tool
// bar. The desktop program's application object and the plug-in's windows
// carry it; the build renders the same picture for the installed icon files.

// The square sizes desktops look an application icon up by, in pixels.
inline constexpr int kProgramIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

// The icon drawn Size by Size pixels on a transparent ground (32-bit, alpha
// premultiplied); a null picture for a size below 1.
QImage RenderProgramIcon(int Size);

// The icon at every size above, for windows and the application object.
QIcon ProgramIcon();
