#pragma once

#include <QString>
#include <QStringView>
#include <optional>

// What a voice-synthesis program's text file, and the name it gave the file,
// say about one spoken line. Pure functions over texts: no file is touched.

struct TSerifVoiceText {
  QString Chara;
  QString Emotion;
  QString Voice;
  // Order number from the file name; 0 when the name gives none.
  int Index = 0;
};

// The speaker form: the part before the first "＞" names the speaker,
// optionally followed by an emotion in brackets ("太郎（怒り）＞やめて");
// the part after it is the line, without one trailing CR LF. Nothing when
// the text holds no "＞".
std::optional<TSerifVoiceText> ParseSpeakerText(QStringView Text);

// The file-name form: a text file named number "_" speaker ("（" emotion
// "）") "_" anything, whose whole text is the line. BaseName is the file's
// name without folder and extension. Nothing when the name does not follow
// the form, the speaker is empty or the number does not fit an Index.
std::optional<TSerifVoiceText> ParseVoiceFileName(QStringView BaseName, QStringView Text);

// A voice file's text as the import reads it: one trailing CR LF removed,
// then the speaker form, else the file-name form of OriginalPath (the path
// the text file had in the watched folder), else the whole text as the line
// with no speaker.
TSerifVoiceText ParseVoiceText(QStringView FileText, QStringView OriginalPath);

// Compares two strings of decimal digits by the numbers they write, of any
// length (leading zeros ignored): negative, zero or positive.
int CompareDecimalDigits(QStringView A, QStringView B);

// The name of a path without its folder and without its extension (from
// the last "." of the name, when there is one).
QString BaseNameOfPath(QStringView Path);
