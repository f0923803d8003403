#include "serif/serifsceneitem.h"

#include <QFileInfo>
#include <optional>

#include "persistence/exception.h"
#include "persistence/sectionfilemanager.h"
#include "persistence/textencoding.h"
#include "persistence/textfile.h"

namespace {

const QString kRoot = QStringLiteral("Root");

}  // namespace

QString TSerifSceneItem::MsgsStr() const { return FVersion == 0 ? FMsgs.SerializeToText() : QString(); }

void TSerifSceneItem::SetMsgsStr(const QString& Value) {
  if (FVersion == 0) FMsgs.DeserializeFromText(Value);
}

bool TSerifSceneList::LoadFromFile() {
  if (!QFileInfo::exists(Filename())) {
    Clear();
    return false;
  }
  // Read and checked whole before the list is touched: a file that cannot
  // be read leaves the scenes as they were. Strict UTF-8 only: unlike the
  // other stored files it has no fallback to the ANSI code page, so a file
  // that is not UTF-8 is reported rather than read (and later saved) as
  // something else.
  const TStoredItemBudget budget(Filename());  // every level of the file together
  const QString text = LoadTextStrictUtf8(Filename());
  CheckStoredText(text);
  LoadFromSceneLines(SplitTextLines(text));
  return true;
}

void TSerifSceneList::SaveToFile() {
  if (Filename().isEmpty()) return;
  SaveTextFileUtf8(Filename(), SaveToSceneLines(), TByteOrderMark::With);
}

QStringList TSerifSceneList::SaveToSceneLines() const {
  TSectionFileManager outer;
  outer.AddSection(kRoot, {});
  for (int i = 0; i < Count(); ++i) {
    const TSerifSceneItem* scene = GetScenes(i);
    TSectionFileManager inner;
    inner.SetBrackets(QStringLiteral("{"), QStringLiteral("}"));
    QStringList keys;
    scene->SerializeToStrings(keys);
    inner.AddSection(kRoot, keys);
    QStringList sceneLines;
    inner.SaveToStrings(sceneLines);
    SaveListToSections(scene->Msgs(), sceneLines, QStringLiteral("{"), QStringLiteral("}"));
    outer.AddSection(QString::number(i), sceneLines);
  }
  QStringList lines;
  outer.SaveToStrings(lines);
  return lines;
}

void TSerifSceneList::LoadFromSceneLines(const QStringList& Lines) {
  Clear();
  TSectionFileManager outer;
  outer.LoadFromStrings(Lines);
  if (!outer.GetSection(kRoot)) {
    FVersion = 0;
    // Every scene made here has Version 0, so its MsgsStr fills its lines.
    LoadFromStrings(Lines);
    return;
  }
  FVersion = 1;
  TSectionFileManager inner;
  inner.SetBrackets(QStringLiteral("{"), QStringLiteral("}"));
  // Every numbered scene and line, past gaps: a save writes back all it read.
  for (const TSectionFileManager::TNumbered& sceneSection : outer.NumberedSections()) {
    inner.LoadFromStrings(*sceneSection.Lines);
    TSerifSceneItem* scene = AddNew();
    // Set before any key is read, so that a MsgsStr in the file is ignored.
    scene->SetVersion(1);
    if (const std::optional<QStringList> root = inner.GetSection(kRoot)) scene->DeserializeFromStrings(*root);
    for (const TSectionFileManager::TNumbered& msg : inner.NumberedSections())
      scene->Msgs().AddNew()->DeserializeFromStrings(*msg.Lines);
  }
}
