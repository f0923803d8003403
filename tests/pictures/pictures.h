#pragma once

#include <QString>

class TPictureShooter;

// Each tool's windows and pages, with sample content made in Scratch (a
// folder that lives while the program runs). The data folder is a private
// one, chosen by the caller.
void GrabHostWindows(TPictureShooter& Shooter);
void GrabCharaWindows(TPictureShooter& Shooter, const QString& Scratch);
void GrabSerifWindow(TPictureShooter& Shooter);
void GrabMusicWindows(TPictureShooter& Shooter, const QString& Scratch);
void GrabExplorerWindow(TPictureShooter& Shooter, const QString& Scratch);

// The pictures' look: the Fusion style and the IPAGothic font at the
// platform's size. Without that font the offscreen platform draws kanji as
// empty boxes, so false (and nothing changed) when it is not installed.
bool UsePictureLook();
extern const char* const kPictureFontFamily;

// Every window and page of every tool, in the order above, with the module
// objects made and freed around them; Scratch and the data folder as above.
void GrabAllWindows(TPictureShooter& Shooter, const QString& Scratch);
