#include "serif/serifsceneitem.h"

#include <QFileInfo>
#include <QThread>
#include <optional>

#include "persistence/exception.h"
#include "persistence/sectionfilemanager.h"
#include "persistence/textencoding.h"
#include "persistence/textfile.h"

namespace {

const QString kRoot = QStringLiteral("Root");

// A-Z without case, as the section reader looks names up.
bool IsRoot(QStringView Name) { return LowerAsciiLetters(Name.toString()) == QLatin1String("root"); }

bool IsNumber(QStringView Name) {
  if (Name.isEmpty()) return false;
  for (QChar c : Name)
    if (c < u'0' || c > u'9') return false;
  return true;
}

// The name between the brackets when Trimmed is a section line of that pair,
// as the section reader takes it.
std::optional<QStringView> SectionName(QStringView Trimmed, QChar Left, QChar Right) {
  if (Trimmed.size() < 2 || Trimmed.front() != Left || Trimmed.back() != Right) return std::nullopt;
  return Trimmed.sliced(1, Trimmed.size() - 2);
}

// The reader takes a file only when the next save writes back every line it
// holds: a line the reader would pass over (a section whose name is neither
// Root nor a number, a line outside every section, keys in the outer Root, a
// second Root of a scene) or a file without a recognisable Root whose lines
// are not the old form would be gone after one save. Such a file is refused,
// as a file with damaged bytes is, and stays as it is. Returns why, with the
// line's number from 1, or nothing for a file read whole.
std::optional<QString> LineNotReadWhole(const QStringList& Lines, bool Nested) {
  const auto refuse = [&](qsizetype Index, const char* Why) {
    return QStringLiteral("%1 行目（「%2」）は%3")
        .arg(Index + 1)
        .arg(Lines[Index].left(80), QString::fromUtf8(Why));
  };
  enum class TWhere { BeforeAll, Root, Scene } where = TWhere::BeforeAll;
  bool sceneStarted = false, sceneHasRoot = false;
  for (qsizetype i = 0; i < Lines.size(); ++i) {
    const QStringView trimmed = TrimControlView(Lines[i]);
    if (trimmed.isEmpty()) continue;
    if (!Nested) {
      // The old form: "[n]" headers and "key=value" lines only.
      if (!trimmed.startsWith(u'[') && !trimmed.contains(u'='))
        return refuse(i, "セクションでも値でもなく、ファイルに [Root] の行がありません");
      continue;
    }
    if (const std::optional<QStringView> name = SectionName(trimmed, u'[', u']')) {
      if (IsRoot(*name)) {
        where = TWhere::Root;
      } else if (IsNumber(*name)) {
        where = TWhere::Scene;
        sceneStarted = sceneHasRoot = false;
      } else {
        return refuse(i, "Root でもシーン番号でもないセクションです");
      }
      continue;
    }
    if (where == TWhere::BeforeAll) return refuse(i, "最初のセクションより前にあります");
    if (where == TWhere::Root) return refuse(i, "何も置けない Root の中にあります");
    if (const std::optional<QStringView> name = SectionName(trimmed, u'{', u'}')) {
      if (IsRoot(*name) && sceneHasRoot) return refuse(i, "一つのシーンの二つ目の Root です");
      if (!IsRoot(*name) && !IsNumber(*name))
        return refuse(i, "Root でもセリフ番号でもない、シーンの中のセクションです");
      sceneHasRoot = sceneHasRoot || IsRoot(*name);
      sceneStarted = true;
      continue;
    }
    if (!sceneStarted) return refuse(i, "シーンの最初のセクションより前にあります");
  }
  return std::nullopt;
}

}  // namespace

QString TSerifSceneItem::MsgsStr() const { return FVersion == 0 ? FMsgs.SerializeToText() : QString(); }

void TSerifSceneItem::SetMsgsStr(const QString& Value) {
  if (FVersion == 0) FMsgs.DeserializeFromText(Value);
}

bool TSerifSceneList::LoadFromFile() {
  if (!QFileInfo::exists(Filename())) {
    Clear();
    FKnown.Read(QByteArray());
    return false;
  }
  // Read and checked whole before the list is touched: a file that cannot
  // be read leaves the scenes as they were. Strict UTF-8 only: unlike the
  // other stored files it has no fallback to the ANSI code page, so a file
  // that is not UTF-8 is reported rather than read (and later saved) as
  // something else.
  const TStoredItemBudget budget(Filename());  // every level of the file together
  QByteArray bytes = ReadWholeFile(Filename());
  const QString text = DecodeStrictUtf8(bytes, Filename());
  CheckStoredText(text);
  try {
    LoadFromSceneLines(SplitTextLines(text));
  } catch (const EFileError& e) {
    throw EFileError(
        QStringLiteral(
            "「%1」は全体を読み込めないため、そのままにしました。ファイルを直すか移してください：%2")
            .arg(Filename(), e.Message()));
  }
  // A file as this program writes it is not written again until the scenes
  // change; one in the old form, or numbered with gaps, differs from what a
  // save writes and is put in the current form by the next save.
  FKnown.Read(std::move(bytes));
  return true;
}

QStringList TSerifSceneFileSnapshot::Lines() const {
  // The nested section file written out in one pass: a long scene has a
  // hundred thousand lines, and every copy of them through a section
  // manager costs.
  QStringList lines;
  qsizetype count = 1;
  for (const TScene& scene : FScenes) count += 2 + 13 * qsizetype(scene.Msgs.size() + 1);
  lines.reserve(count);
  lines.append(QStringLiteral("[") + kRoot + QStringLiteral("]"));
  for (size_t i = 0; i < FScenes.size(); ++i) {
    lines.append(QStringLiteral("[%1]").arg(i));
    lines.append(QStringLiteral("{") + kRoot + QStringLiteral("}"));
    FScenes[i].Keys.WriteLines(lines);
    for (size_t j = 0; j < FScenes[i].Msgs.size(); ++j) {
      lines.append(QStringLiteral("{%1}").arg(j));
      FScenes[i].Msgs[j].WriteLines(lines);
    }
  }
  return lines;
}

QByteArray TSerifSceneFileSnapshot::Bytes() const {
  return QByteArrayLiteral("\xEF\xBB\xBF") + JoinTextLines(Lines()).toUtf8();
}

TSerifSceneFileSnapshot TSerifSceneList::Snapshot() const {
  TSerifSceneFileSnapshot snapshot;
  snapshot.FScenes.reserve(size_t(Count()));
  const QList<QMetaProperty> msgKeys = StoredProperties(TSerifSceneMsgItem::staticMetaObject);
  for (int i = 0; i < Count(); ++i) {
    const TSerifSceneItem* scene = GetScenes(i);
    TSerifSceneFileSnapshot::TScene& taken = snapshot.FScenes.emplace_back();
    taken.Keys = TStoredValues::Of(*scene);
    taken.Msgs.reserve(size_t(scene->Msgs().Count()));
    for (const TSerifSceneMsgItem* msg : scene->Msgs()) {
      // A line of a class of its own keeps its own keys.
      taken.Msgs.push_back(msg->metaObject() == &TSerifSceneMsgItem::staticMetaObject
                               ? TStoredValues::Of(*msg, msgKeys)
                               : TStoredValues::Of(*msg));
    }
  }
  return snapshot;
}

void TSerifSceneList::SaveToFile() {
  if (Filename().isEmpty()) return;
  QByteArray bytes = Snapshot().Bytes();
  if (!FRefusal.isEmpty()) {
    // The file may hold what the owner imported since it was read here:
    // no save, and no retry of one, may write these older scenes over it.
    if (bytes == FKnown.Bytes()) return;
    throw EFileError(FRefusal);
  }
  FKnown.SaveHere(Filename(), std::move(bytes));
}

void TSerifSceneList::MoveToThread(QThread* Target) {
  for (int i = 0; i < Count(); ++i) {
    TSerifSceneItem* scene = GetScenes(i);
    scene->moveToThread(Target);
    for (TSerifSceneMsgItem* msg : scene->Msgs()) msg->moveToThread(Target);
  }
}

QStringList TSerifSceneList::SaveToSceneLines() const { return Snapshot().Lines(); }

void TSerifSceneList::LoadFromSceneLines(const QStringList& Lines) {
  TSectionFileManager outer;
  outer.LoadFromStrings(Lines);
  const bool nested = outer.GetSection(kRoot).has_value();
  if (const std::optional<QString> why = LineNotReadWhole(Lines, nested)) throw EFileError(*why);
  Clear();
  if (!nested) {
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
