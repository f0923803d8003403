#pragma once

#include <QString>
#include <QStringView>

// Small text rules of the dialogue tool, kept apart from the stored classes
// so that they can be tested and fuzzed on their own.

// Speaker names match when they are equal after removing every blank " "
// and ideographic blank "　" and folding A-Z to a-z (other letters keep
// their case, so full-width letters of different case differ).
QString FoldSpeakerName(QStringView Name);
bool SameSpeakerName(QStringView A, QStringView B);

// Text without any CR LF pair, also none that removing another one made.
QString WithoutCrLfPairs(QStringView Text);

// The line with its break moved to after the first LineIndex code points:
// every CR LF pair is removed first; LineIndex 0 or less leaves the text
// without a break; a break that would fall at the very end is no break. A
// surrogate pair is never split. An empty text stays empty.
QString PlaceLineBreak(QStringView Text, int LineIndex);

// Text without one trailing CR LF pair (when it ends with one).
QString WithoutTrailingCrLf(QStringView Text);
