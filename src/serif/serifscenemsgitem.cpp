/*
 * Splits a written line into speaker and voice, moves its line break, deletes its files and hands
 * out a selection's lines by checked index. Text keeps what was last passed to SetText, so a later
 * SetLinePosition changes Voice and leaves Text as it was.
 */
#include "serif/serifscenemsgitem.h"

#include <QFile>

#include "persistence/debugoutput.h"
#include "persistence/entryname.h"
#include "persistence/exception.h"
#include "serif/seriftext.h"
#include "serif/serifvoicefiles.h"

void TSerifSceneMsgItem::SetText(const QString& Value) {
  FText = Value;
  const qsizetype mark = Value.indexOf(u'＞');
  if (mark >= 0) {
    // Only the first mark splits: "A＞B＞C" gives Chara "A" and Voice "B＞C", while "＞B" sets Chara
    // to empty.
    SetChara(Value.left(mark));
    SetVoice(WithoutTrailingCrLf(QStringView(Value).mid(mark + 1)));
  } else {
    SetVoice(WithoutTrailingCrLf(Value));
  }
}

void TSerifSceneMsgItem::SetLinePosition(int LineIndex) {
  if (Voice().isEmpty()) return;
  SetVoice(PlaceLineBreak(Voice(), LineIndex));
}

bool TSerifSceneMsgItem::DeleteItemFile(const QString& ProjectFolder) const {
  bool removed = true;
  for (const QString& name : {FileNameWave(), FileNameText()}) {
    if (!IsPlainEntryName(name)) continue;
    const QString path = ProjectFolder + name;
    if (!IsRegularFile(path)) continue;
    if (!QFile::remove(path)) {
      OutputDebugText(QStringLiteral("Cannot delete \"%1\"").arg(path));
      // The loop goes on, so the second file is still tried after the first one fails.
      removed = false;
    }
  }
  return removed;
}

void TSerifSceneMsgList::SetLinePosition(int LineIndex) {
  for (TSerifSceneMsgItem* msg : *this) msg->SetLinePosition(LineIndex);
}

TSerifSceneMsgItem* TSerifSceneMsgListEx::GetMsgs(int Index) const {
  if (Index < 0 || Index >= Count())
    throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
  return FMsgs[Index];
}
