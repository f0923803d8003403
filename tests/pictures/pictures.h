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
