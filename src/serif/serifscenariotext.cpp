/*
 * Turns pasted script text into the scenario lists and back, and handles the speakers' shortcut
 * keys. Pasting speakers adds to the cast, while pasting lines replaces the whole script.
 */
#include "serif/serifscenariotext.h"

#include "persistence/textfile.h"
#include "serif/serifanalyzerchara.h"
#include "serif/serifscenario.h"

namespace {

const QChar kWideGreater(0xFF1E);

bool HasName(const TSerifScenarioCharaList& Charas, const QString& Name) {
  const QString folded = LowerAsciiLetters(Name);
  for (const TSerifScenarioCharaItem* chara : Charas)
    if (LowerAsciiLetters(chara->Name()) == folded) return true;
  return false;
}

}  // namespace

int PasteScenarioCharas(TSerifScenarioCharaList& Charas, const QString& Text,
                        const TSerifAnalyzerCharaList& Colors) {
  int added = 0;
  for (const QString& raw : SplitTextLines(Text)) {
    const QString line = TrimControl(raw);
    if (line.isEmpty()) continue;
    // The first mark of either width ends the name: "Aoi>Hi>" cuts at 3 and gives "Aoi". Without a
    // mark the whole line is the name.
    qsizetype cut = -1;
    for (qsizetype i = 0; i < line.size() && cut < 0; ++i)
      if (line[i] == u'>' || line[i] == kWideGreater) cut = i;
    const QString speaker = cut < 0 ? line : TrimControl(QStringView(line).left(cut));
    // Rows added earlier in this paste count too, so a speaker with many lines is added once.
    if (speaker.isEmpty() || HasName(Charas, speaker)) continue;
    TSerifScenarioCharaItem* chara = Charas.AddNew();
    chara->SetName(speaker);
    chara->SetEnabled(true);
    chara->SetColor(Colors.GetCharaColor(speaker));
    ++added;
  }
  return added;
}

bool PasteScenarioMsgs(TSerifScenarioMsgList& Msgs, const QString& Text) {
  QStringList serifs;
  for (const QString& raw : SplitTextLines(Text)) {
    QString line = TrimControl(raw);
    // Only the wide mark splits here; an ASCII ">" stays in the spoken text.
    const qsizetype mark = line.indexOf(kWideGreater);
    if (mark >= 0) line = TrimControl(QStringView(line).mid(mark + 1));
    if (!line.isEmpty()) serifs << line;
  }
  // Tested before Clear, so a blank paste keeps the existing script.
  if (serifs.isEmpty()) return false;
  Msgs.Clear();
  for (const QString& serif : serifs) {
    TSerifScenarioMsgItem* msg = Msgs.AddNew();
    msg->SetSerif(serif);
    msg->SetChara(QString());
    msg->SetColor(0xFFFFFF);
  }
  return true;
}

QString ScenarioCopyText(const TSerifScenarioMsgList& Msgs) {
  QStringList lines;
  for (const TSerifScenarioMsgItem* msg : Msgs) lines << msg->Chara() + kWideGreater + msg->Serif();
  return JoinTextLines(lines);
}

bool IsScenarioKey(int Key) { return (Key >= '0' && Key <= '9') || (Key >= 'A' && Key <= 'Z'); }

void AssignScenarioKey(TSerifScenarioCharaList& Charas, int Index, const QString& Key) {
  if (Index < 0 || Index >= Charas.Count()) return;
  // Must precede SetKey: in the other order it would also wipe the key just given to this row.
  Charas.DeleteValueKey(Key);
  Charas.GetCharas(Index)->SetKey(Key);
}

int IndexOfScenarioKey(const TSerifScenarioCharaList& Charas, const QString& Key) {
  // Rows without a shortcut hold an empty Key, so an empty search must match nothing.
  for (int i = 0; i < Charas.Count(); ++i)
    if (Charas.GetCharas(i)->Key().compare(Key, Qt::CaseInsensitive) == 0 && !Key.isEmpty()) return i;
  return -1;
}
