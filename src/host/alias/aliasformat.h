#pragma once

#include <QString>

// Value texts of alias text. The editor splits many values at "," and reads
// "." as the decimal point, so these never follow the user's locale.

// Fixed-point text with Decimals digits after ".", no group separator.
// Halves round away from zero, judged on the shortest decimal text that reads
// back as Value (2.675 -> "2.68", 0.125 -> "0.13"), so the result matches the
// number the user typed. A result of zero never carries a minus sign, and a
// value that is not finite is written as 0.
QString FormatAliasFixed(double Value, int Decimals);

// Escapes a text for a script item: backslash doubled, double quote preceded
// by a backslash, each line break (CR LF, CR or LF) as backslash and "n".
QString EscapeAliasText(QStringView Text);

// The reverse, in one left-to-right pass: backslash-backslash gives "\",
// backslash-quote gives """, backslash-"n" gives CR LF; any other backslash
// stays as it is. Unescape(Escape(s)) == s for every text whose line breaks
// are CR LF.
QString UnescapeAliasText(QStringView Text);

// Dialogue text for the serif script: each line break (CR LF, CR or LF)
// becomes backslash and "n"; nothing else is touched.
QString SerifLineBreaksToAlias(QStringView Text);

// "音量" of a sound object by its fade mode: 0 the volume alone; 1 fade in,
// 2 fade out, 3 both, as "%.3f" points followed by ",直線移動,0". Any other
// mode writes the text of mode 0.
QString AliasFadeVolumeText(int FadeMode, double Volume);

// "反転" text of a PSD view: 0 "標準", 1 "左右反転", 2 "上下反転",
// 3 "上下左右反転"; any other value writes the text of 0.
QString AliasFlipText(int Inversion);
