#pragma once

#include <QColor>
#include <QSize>
#include <QString>

#include "support/scenepicture.h"

// Believable material for the pictures, all generated, so that every run
// draws the same windows whether or not anything else is on the machine.

// A 400 × 600 character PSD with eyes, mouths and brows to choose from, a
// face, hair and clothes; written as Folder/Name, the path returned.
QString WriteCharacterPsd(const QString& Folder, const QString& Name);

// A short song with a lyric (UTF-8 UST), written as Path.
void WriteSong(const QString& Path);

// Seconds of a quiet tone as 16-bit mono PCM WAVE.
void WriteWave(const QString& Path, double Seconds);

// A timeline object as the editor's alias text (a text object).
void WriteAliasObject(const QString& Path, const QString& Text, int Frames);
