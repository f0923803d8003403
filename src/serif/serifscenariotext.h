#pragma once

#include <QChar>
#include <QString>

class TSerifAnalyzerCharaList;
class TSerifScenarioCharaList;
class TSerifScenarioMsgList;

// The scenario page's text work, apart from its views: a script taken from
// the clipboard, and the script given back in the voice program's form
// (speaker "＞" line), which the import reads back (TSerifVoiceText).

// Appends a speaker row for each speaker of Text that no row names yet
// (names compared with A-Z folded): the trimmed text of each non-empty line
// before its first ">" or "＞", or the whole line without either. A new row
// is enabled and takes the colour table's colour for its name. Existing rows
// and their keys stay. Returns the number of rows added.
int PasteScenarioCharas(TSerifScenarioCharaList& Charas, const QString& Text,
                        const TSerifAnalyzerCharaList& Colors);

// Replaces the lines by the lines of Text: each line trimmed, and of a line
// with "＞" only the trimmed text after the first one (an ASCII ">" does not
// split); empty results are skipped. New lines have no speaker and a white
// colour. When Text yields no line the script stays as it was and false is
// returned.
bool PasteScenarioMsgs(TSerifScenarioMsgList& Msgs, const QString& Text);

// Every line as Chara "＞" Serif ("＞" Serif without a speaker), each
// followed by CR LF.
QString ScenarioCopyText(const TSerifScenarioMsgList& Msgs);

// True for the keys a speaker can be given: 0-9 and A-Z (the key code's
// character, whatever the shift state).
bool IsScenarioKey(int Key);

// Gives row Index the key Key, taking it from every row that had it.
// Nothing for an index outside the rows.
void AssignScenarioKey(TSerifScenarioCharaList& Charas, int Index, const QString& Key);

// The first row whose Key equals Key without regard to letter case; -1 when
// none.
int IndexOfScenarioKey(const TSerifScenarioCharaList& Charas, const QString& Key);
