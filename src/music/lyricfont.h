#pragma once

#include <QFont>
#include <QString>

// The face of an installed font that has Japanese glyphs ("IPAGothic" and the
// like), found once per process; empty when the machine has none. Needs a
// QGuiApplication. User-interface thread only.
QString LyricJapaneseFontFamily();

// A caption font: Face first (when not empty), then the installed Japanese
// face, so a face the machine lacks, or one without kana and kanji, never
// draws boxes in their place.
QFont LyricFont(const QString& Face);
