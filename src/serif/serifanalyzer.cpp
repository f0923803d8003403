#include "serif/serifanalyzer.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <algorithm>

#include "persistence/debugoutput.h"
#include "persistence/exception.h"
#include "persistence/projectmanager.h"
#include "persistence/soundduration.h"
#include "persistence/textfile.h"
#include "persistence/timestamp.h"
#include "serif/serifcharaitem.h"
#include "serif/serifconfigitem.h"
#include "serif/serifsceneitem.h"
#include "serif/serifscenemsgitem.h"
#include "serif/serifvoicetext.h"

namespace {

// Voice texts are a line or two; anything larger is not one, and is left
// in the watched folder rather than read whole into memory.
constexpr qint64 kMaxVoiceTextBytes = 1 << 20;

// Where the extension of a path's file name starts, or -1 when it has none.
qsizetype ExtensionStart(QStringView Path) {
  const qsizetype dot = Path.lastIndexOf(u'.');
  return dot > Path.lastIndexOf(u'/') ? dot : -1;
}

QString LowerExtension(const QString& Path) {
  const qsizetype dot = ExtensionStart(Path);
  return dot < 0 ? QString() : Path.mid(dot).toLower();
}

void Log(const QString& Text) { OutputDebugText(QStringLiteral("Voice import: ") + Text); }

// A name the system could not give as text (bytes of another code page, as
// a Windows program on a shared drive writes them): no file opens under it.
bool HasUnreadableName(const QString& Path) { return Path.contains(QChar::ReplacementCharacter); }

// The runs of decimal digits in a name, in order ("0001_太郎_2" → 0001, 2).
QStringList DigitRuns(QStringView Name) {
  QStringList runs;
  qsizetype start = -1;
  for (qsizetype i = 0; i <= Name.size(); ++i) {
    const bool digit = i < Name.size() && Name[i] >= u'0' && Name[i] <= u'9';
    if (digit && start < 0) start = i;
    if (!digit && start >= 0) {
      runs << Name.sliced(start, i - start).toString();
      start = -1;
    }
  }
  return runs;
}

int CompareDigitRuns(const QStringList& A, const QStringList& B) {
  for (qsizetype i = 0; i < A.size() && i < B.size(); ++i)
    if (const int order = CompareDecimalDigits(A[i], B[i])) return order;
  return A.size() == B.size() ? 0 : (A.size() < B.size() ? -1 : 1);
}

}  // namespace

int TSerifAnalyzerFileList::IndexOfTxtWav(const QString& FileName) const {
  const QString wanted = VoicePairPath(FileName);
  for (int i = 0; i < Count(); ++i) {
    const TSerifAnalyzerFileItem* pair = Items(i);
    if ((!pair->Txt().isEmpty() && VoicePairPath(pair->Txt()) == wanted) ||
        (!pair->Wav().isEmpty() && VoicePairPath(pair->Wav()) == wanted))
      return i;
  }
  return -1;
}

QSet<QString> NamedVoiceFiles(const TSerifSceneList& Scenes) {
  QSet<QString> named;
  for (const TSerifSceneItem* scene : Scenes)
    for (const TSerifSceneMsgItem* msg : scene->Msgs()) named << msg->FileNameWave() << msg->FileNameText();
  named.remove(QString());
  return named;
}

TSerifAnalyzer::TSerifAnalyzer() = default;

void TSerifAnalyzer::Problem(const QString& Kind, const QString& Path) {
  const QString name = QFileInfo(Path).fileName();
  for (auto& problem : FProblems)
    if (problem.first == Kind) {
      if (!problem.second.contains(name)) problem.second << name;
      return;
    }
  FProblems.append({Kind, {name}});
}

QStringList TSerifAnalyzer::Problems() const {
  QStringList texts;
  for (const auto& problem : FProblems)
    texts << problem.first + QStringLiteral(": ") + problem.second.join(u' ');
  return texts;
}

bool TSerifAnalyzer::Execute(TSerifSceneMsgList& Msgs, TSerifCharaList& Charas, const QString& SendFolder,
                             const QStringList& FileNames, const TSerifConfigItem& Config, int& ErrLine,
                             const TSerifFileListing* Listing) {
  FSendFolder = ProjectFolders::WithDelimiter(SendFolder);
  FFileNames.Clear();
  FPendingFiles.clear();
  FHalfFiles.clear();
  FNoSpaceFiles.clear();
  FProblems.clear();
  Msgs.Clear();
  if (!PairFiles(FileNames, ErrLine)) return false;
  SortInWriteOrder();
  // No project folder (no data folder could be had): the working folder
  // must not stand in for it.
  if (FSendFolder.isEmpty() || !FFiles->ForceFolder(FSendFolder)) {
    Log(QStringLiteral("cannot make the project folder \"%1\"").arg(FSendFolder));
    Problem(QStringLiteral("取り込めません"), FSendFolder);
    return false;
  }
  FJournal = LoadImportJournal(FSendFolder);

  // Every copy is recorded, on disk, before it is made: whatever moment a
  // kill comes at, the next import knows each copy this one may have left
  // and each source it took.
  const QString stamp = (FClock ? FClock() : QDateTime::currentDateTime()).toString(kVoiceTimeStampFormat);
  bool complete = true;
  QList<TPlanned> planned;
  QSet<QString> names;
  int number = 0;
  for (int i = 0; i < FFileNames.Count(); ++i) {
    TSerifAnalyzerFileItem& pair = *FFileNames.Items(i);
    if (!pair.Enabled()) continue;
    number = qMax(number, i);
    switch (PlanPair(pair, stamp, number, names, Listing, planned)) {
      case TPlan::Planned:
        ++number;
        break;
      case TPlan::Imported:
        break;
      case TPlan::Failed:
        complete = false;
        break;
    }
  }
  if (planned.isEmpty()) return complete;
  QList<TSerifImportRecord> records;
  QSet<QString> sources;
  for (const TPlanned& plan : std::as_const(planned)) {
    records << plan.Files[0] << plan.Files[1];
    sources << plan.Files[0].Source << plan.Files[1].Source;
  }
  // A rolled-back import taken up again: its copies' records stand in for it.
  FJournal.removeIf(
      [&](const TSerifImportRecord& R) { return R.RolledBack() && sources.contains(R.Source); });
  try {
    SaveImportJournal(FSendFolder, FJournal + records);
    FFiles->Step(QStringLiteral("save"), ImportJournalFile(FSendFolder));
  } catch (const Exception& e) {
    Log(e.Message() + QStringLiteral("; nothing is imported"));
    for (const TSerifImportRecord& record : std::as_const(records))
      Problem(QStringLiteral("取り込めません"), record.Source);
    return false;
  }

  QList<TSerifImportRecord> copied;
  for (const TPlanned& plan : std::as_const(planned))
    if (CopyPair(plan, Msgs)) {
      copied << plan.Files[0] << plan.Files[1];
    } else {
      complete = false;
      // Not copied (a full disk, a file still changing): the pair stays in
      // the watched folder, and the next start of the watch takes it up
      // instead of counting it among the pairs that were there before.
      for (const TSerifImportRecord& file : plan.Files)
        if (FFiles->Exists(file.Source)) FJournal.append({file.Source, file.State, QString()});
    }
  FJournal += copied;
  // The records of pairs that were not copied go (only their sources stay
  // named), so that those pairs are taken when they come again; were this
  // save lost, the next import would find their copies unnamed and remove
  // them.
  if (copied.size() != records.size()) try {
      SaveImportJournal(FSendFolder, FJournal);
      FFiles->Step(QStringLiteral("save"), ImportJournalFile(FSendFolder));
    } catch (const Exception& e) {
      Log(e.Message());
    }
  if (copied.isEmpty()) return complete;
  // The copies are on disk before the documents that name them.
  FFiles->Flush(FSendFolder);

  // Lines that carry an order number in their file name take that order;
  // lines of one number keep the write order (a stable insertion sort).
  bool numbered = false;
  for (const TSerifSceneMsgItem* msg : Msgs) numbered = numbered || msg->Index() != 0;
  if (numbered)
    for (int i = 1; i < Msgs.Count(); ++i)
      for (int j = i; j > 0 && Msgs.GetMsgs(j)->Index() < Msgs.GetMsgs(j - 1)->Index(); --j)
        Msgs.Exchange(j - 1, j);

  for (TSerifSceneMsgItem* msg : Msgs) {
    msg->SetWaveLength(GetWaveDuration(FSendFolder + msg->FileNameWave()));
    // A length of 0 would place objects of no length in the editor without
    // a word: the line is kept, and the user hears that its length is
    // missing.
    if (!(msg->WaveLength() > 0)) {
      QString source = msg->FileNameWave();
      for (const TSerifImportRecord& record : std::as_const(copied))
        if (record.Copy == source) source = record.Source;
      Log(QStringLiteral("the length of \"%1\" (from \"%2\") cannot be read")
              .arg(msg->FileNameWave(), source));
      Problem(QStringLiteral("長さの分からない音声"), source);
    }
    msg->SetLinePosition(Config.EnterPos());
  }
  for (const TSerifSceneMsgItem* msg : Msgs) {
    if (Charas.indexOfKeyword(msg->Chara()) >= 0) continue;
    TSerifCharaItem* chara = Charas.AddChara(msg->Chara());
    chara->SetEmotion(msg->Emotion());
    chara->SetColorBack(FColorCharas.GetCharaColor(msg->Chara()));
  }
  return complete;
}

bool TSerifAnalyzer::PairFiles(const QStringList& FileNames, int& ErrLine) {
  // First pair by the path without extension, as IndexOfTxtWav finds it: a
  // pair is entered once its text or wave is set, under that one name.
  QHash<QString, int> byName;
  for (const QString& path : FileNames) {
    if (HasUnreadableName(path) && !IsRegularFile(path)) {
      Log(QStringLiteral("the name of \"%1\" is not readable as text; the file stays").arg(path));
      Problem(QStringLiteral("名前を読めないファイル"), path);
      continue;
    }
    const QString name = VoicePairPath(path);
    int index = byName.value(name, -1);
    if (index < 0) {
      FFileNames.AddNew();
      index = FFileNames.Count() - 1;
    }
    // A file of any other extension joins the pair of its name without
    // taking part in it; when it comes first it makes a pair of its own
    // that never completes and is passed over.
    const QString extension = LowerExtension(path);
    if (extension == QStringLiteral(".txt"))
      FFileNames.Items(index)->SetTxt(path);
    else if (extension == QStringLiteral(".wav"))
      FFileNames.Items(index)->SetWav(path);
    else
      continue;
    byName.insert(name, index);
  }
  if (FFileNames.Count() == 0) {
    ErrLine = -1;
    return false;
  }
  // An incomplete pair waits for its partner; the complete ones go on.
  int lastIncomplete = -1;
  for (int i = FFileNames.Count() - 1; i >= 0; --i) {
    TSerifAnalyzerFileItem* pair = FFileNames.Items(i);
    pair->FileName = BaseNameOfPath(pair->Txt());
    if (pair->Enabled()) continue;
    if (lastIncomplete < 0) lastIncomplete = i;
    for (const QString& half : {pair->Txt(), pair->Wav()})
      if (!half.isEmpty()) FHalfFiles.prepend(half);
  }
  bool anyComplete = false;
  for (const TSerifAnalyzerFileItem* pair : FFileNames) anyComplete = anyComplete || pair->Enabled();
  if (anyComplete) return true;
  ErrLine = lastIncomplete;
  return false;
}

void TSerifAnalyzer::SortInWriteOrder() {
  // Voice programs number their output; the lines go in as the program
  // wrote them whatever order the folder listed them in: by the numbers in
  // the names when every name has one ("many_0003", "0001_太郎_…", a date,
  // "x-10"), else by the time of the last write, and the same way every
  // time (ties by write time, then by name).
  struct TKey {
    QStringList Numbers;
    qint64 Written = 0;
    QString Name;
  };
  QList<TKey> keys;
  bool numbered = true;
  for (const TSerifAnalyzerFileItem* pair : FFileNames) {
    TKey key;
    key.Name = VoicePairPath(pair->Txt().isEmpty() ? pair->Wav() : pair->Txt());
    for (const QString& half : {pair->Txt(), pair->Wav()})
      if (!half.isEmpty())
        key.Written = qMax(key.Written, FFiles->Stat(half).value_or(TSerifFileState()).Modified);
    key.Numbers = DigitRuns(BaseNameOfPath(key.Name));
    numbered = numbered && !key.Numbers.isEmpty();
    keys.append(key);
  }
  if (!numbered)
    for (TKey& key : keys) key.Numbers.clear();
  auto before = [](const TKey& A, const TKey& B) {
    if (const int order = CompareDigitRuns(A.Numbers, B.Numbers)) return order < 0;
    if (A.Written != B.Written) return A.Written < B.Written;
    return A.Name < B.Name;
  };
  // An insertion sort: the list moves its items by exchange only.
  for (int i = 1; i < FFileNames.Count(); ++i)
    for (int j = i; j > 0 && before(keys[j], keys[j - 1]); --j) {
      FFileNames.Exchange(j - 1, j);
      keys.swapItemsAt(j - 1, j);
    }
}

bool TSerifAnalyzer::IsJournaled(const QString& Source, const TSerifFileState& State) const {
  return std::any_of(FJournal.begin(), FJournal.end(), [&](const TSerifImportRecord& Record) {
    return !Record.RolledBack() && Record.Source == Source && Record.State == State;
  });
}

void TSerifAnalyzer::RemoveCopies(const QList<TSerifImportRecord>& Copied) {
  for (const TSerifImportRecord& record : Copied) {
    QString error;
    if (FFiles->Exists(FSendFolder + record.Copy) && !FFiles->Remove(FSendFolder + record.Copy, error))
      Log(error);
  }
}

TSerifAnalyzer::TPlan TSerifAnalyzer::PlanPair(TSerifAnalyzerFileItem& Pair, const QString& Stamp,
                                               int& Number, QSet<QString>& Names,
                                               const TSerifFileListing* Listing, QList<TPlanned>& Planned) {
  const QString sources[2] = {Pair.Txt(), Pair.Wav()};
  // A file of the project itself is no voice output: taking it would delete
  // a copy that a line already names (a watcher set to the project folder).
  for (const QString& source : sources)
    if (QFileInfo(source).canonicalPath() == QDir(FSendFolder).canonicalPath()) {
      Log(QStringLiteral("\"%1\" lies in the project folder; its pair stays").arg(source));
      return TPlan::Failed;
    }
  std::optional<TSerifFileState> states[2] = {FFiles->Stat(sources[0]), FFiles->Stat(sources[1])};
  for (int k = 0; k < 2; ++k)
    if (!states[k]) {
      Log(QStringLiteral("\"%1\" is gone or not a plain file; its pair stays").arg(sources[k]));
      return TPlan::Failed;
    }
  // Copied by an earlier import whose sources were not deleted yet: its
  // line exists, or will be dropped with its copies; it is never taken twice.
  if (IsJournaled(sources[0], *states[0]) && IsJournaled(sources[1], *states[1])) {
    Log(QStringLiteral("\"%1\" was imported already; its sources go once the scene is saved")
            .arg(sources[0]));
    return TPlan::Imported;
  }
  if (Listing)
    for (int k = 0; k < 2; ++k)
      if (Listing->value(sources[k]) != *states[k]) {
        Log(QStringLiteral("\"%1\" changed since it was listed; the pair waits for the next pass")
                .arg(sources[k]));
        FPendingFiles << sources[0] << sources[1];
        return TPlan::Failed;
      }
  const qint64 bounds[2] = {kMaxVoiceTextBytes, kMaxVoiceWaveBytes};
  for (int k = 0; k < 2; ++k)
    if (states[k]->Size > bounds[k]) {
      Log(QStringLiteral("\"%1\" holds %2 bytes, more than a voice line's (%3); its pair stays")
              .arg(sources[k])
              .arg(states[k]->Size)
              .arg(bounds[k]));
      Problem(QStringLiteral("大きすぎるファイル"), sources[k]);
      return TPlan::Failed;
    }
  // A wave file that holds no wave yet (made empty, or with the first bytes
  // of its header, to be filled seconds later) would go in as a line of no
  // length and be deleted under its writer: the pair waits as a half pair
  // does, until the wave changes again. A wave with its header goes in as
  // its bytes give it: the watcher hands over only files that their writer
  // has closed or that stopped changing, so a wave of no samples or one
  // that states more than it holds is finished as it is.
  FUnfinished.remove(BaseNameOfPath(sources[1]));
  if (IsWaveUnfinished(sources[1])) {
    Log(QStringLiteral("\"%1\" is still being written; its pair waits").arg(sources[1]));
    FUnfinished.insert(BaseNameOfPath(sources[1]));
    FHalfFiles << sources[0] << sources[1];
    return TPlan::Failed;
  }

  // A name is taken when either half of it exists or is planned: never
  // write over a file.
  auto name = [&](const QString& Extension) {
    return Stamp + u'_' + QStringLiteral("%1").arg(Number, 3, 10, QChar(u'0')) + Extension;
  };
  auto taken = [&](const QString& Name) {
    return Names.contains(Name) || FFiles->Exists(FSendFolder + Name);
  };
  while (taken(name(QStringLiteral(".txt"))) || taken(name(QStringLiteral(".wav")))) ++Number;
  TPlanned plan{&Pair,
                {{sources[0], *states[0], name(QStringLiteral(".txt"))},
                 {sources[1], *states[1], name(QStringLiteral(".wav"))}}};
  Names << plan.Files[0].Copy << plan.Files[1].Copy;
  Planned.append(plan);
  return TPlan::Planned;
}

bool TSerifAnalyzer::CopyPair(const TPlanned& Plan, TSerifSceneMsgList& Msgs) {
  const TSerifImportRecord* files = Plan.Files;
  auto pending = [&](const QString& Why) {
    Log(Why + QStringLiteral("; the pair waits for the next pass"));
    FPendingFiles << files[0].Source << files[1].Source;
    return false;
  };
  QList<TSerifImportRecord> made;
  for (int k = 0; k < 2; ++k) {
    QString error;
    if (!FFiles->CopyNew(files[k].Source, FSendFolder + files[k].Copy, files[k].State.Size, error)) {
      const bool outOfSpace = FFiles->LastCopyOutOfSpace();
      RemoveCopies(made);
      if (!outOfSpace && FFiles->Stat(files[k].Source) != files[k].State) return pending(error);
      Log(error + QStringLiteral("; the pair stays"));
      Problem(outOfSpace ? QStringLiteral("ディスクの空きがありません") : QStringLiteral("取り込めません"),
              files[k].Source);
      if (outOfSpace) FNoSpaceFiles << files[0].Source << files[1].Source;
      return false;
    }
    made.append(files[k]);
  }
  for (int k = 0; k < 2; ++k)
    if (FFiles->Stat(files[k].Source) != files[k].State ||
        FFiles->Stat(FSendFolder + files[k].Copy).value_or(TSerifFileState()).Size != files[k].State.Size) {
      RemoveCopies(made);
      return pending(QStringLiteral("\"%1\" changed while it was copied").arg(files[k].Source));
    }

  QString text;
  try {
    text = LoadTextFileDetectEncoding(FSendFolder + files[0].Copy);
  } catch (const Exception& e) {
    RemoveCopies(made);
    Log(e.Message() + QStringLiteral("; the pair stays"));
    Problem(QStringLiteral("取り込めません"), files[0].Source);
    return false;
  }
  const TSerifVoiceText parsed = ParseVoiceText(text, files[0].Source);
  TSerifSceneMsgItem* msg = Msgs.AddNew();
  msg->SetFileNameText(files[0].Copy);
  msg->SetFileNameWave(files[1].Copy);
  msg->SetChara(parsed.Chara);
  msg->SetEmotion(parsed.Emotion);
  msg->SetVoice(parsed.Voice);
  msg->SetIndex(parsed.Index);
  Plan.Pair->TextOrg = files[0].Source;
  Plan.Pair->SetTxt(files[0].Copy);
  Plan.Pair->SetWav(files[1].Copy);
  return true;
}

bool TSerifAnalyzer::IsUnfinishedPair(const QString& FileName) const {
  return FUnfinished.contains(BaseNameOfPath(FileName));
}

bool TSerifAnalyzer::HasJournal(const QString& ProjectFolder) const {
  const QList<TSerifImportRecord> records = LoadImportJournal(ProjectFolders::WithDelimiter(ProjectFolder));
  return std::any_of(records.begin(), records.end(),
                     [](const TSerifImportRecord& R) { return !R.RolledBack(); });
}

QStringList TSerifAnalyzer::RolledBackSources(const QString& ProjectFolder) const {
  QStringList sources;
  for (const TSerifImportRecord& record : LoadImportJournal(ProjectFolders::WithDelimiter(ProjectFolder)))
    if (record.RolledBack() && !sources.contains(record.Source)) sources << record.Source;
  return sources;
}

bool TSerifAnalyzer::Settle(const QString& ProjectFolder, const QSet<QString>& Named) {
  const QString folder = ProjectFolders::WithDelimiter(ProjectFolder);
  if (folder.isEmpty()) return true;
  bool settled = true;
  QList<TSerifImportRecord> kept;
  const bool journaled = QFileInfo::exists(ImportJournalFile(folder));
  auto rollBack = [&](const TSerifImportRecord& Record) {
    const bool known = std::any_of(kept.begin(), kept.end(), [&](const TSerifImportRecord& K) {
      return K.RolledBack() && K.Source == Record.Source;
    });
    if (!known && FFiles->Exists(Record.Source)) kept.append({Record.Source, Record.State, QString()});
  };
  for (const TSerifImportRecord& record : LoadImportJournal(folder)) {
    // Kept for the next start of the watch while its source waits.
    if (record.RolledBack()) {
      rollBack(record);
      continue;
    }
    // A copy no line names was never imported: it goes (with the temporary
    // a kill may have left in its place), and its source is the only one of
    // its kind and stays in the watched folder, to be imported when
    // watching resumes.
    if (!Named.contains(record.Copy)) {
      for (const QString& leftover : {record.Copy, record.Copy + QStringLiteral(".part")}) {
        QString error;
        if (FFiles->Exists(folder + leftover) && !FFiles->Remove(folder + leftover, error)) {
          Log(error);
          settled = false;
        }
      }
      rollBack(record);
      continue;
    }
    const std::optional<TSerifFileState> source = FFiles->Stat(record.Source);
    if (!source) continue;  // already gone
    // Written again since it was copied, or its copy is gone: the watched
    // file is now the only one of its kind, so it stays.
    if (*source != record.State ||
        FFiles->Stat(folder + record.Copy).value_or(TSerifFileState()).Size != record.State.Size) {
      Log(QStringLiteral("\"%1\" is kept: it no longer matches its copy").arg(record.Source));
      continue;
    }
    QString error;
    if (!FFiles->Remove(record.Source, error)) {
      Log(error);
      Problem(QStringLiteral("削除できません"), record.Source);
      kept.append(record);
      settled = false;
    }
  }

  // Temporaries of copies are never named by a line: any that an import
  // left (also from before the journal was kept) go. Whole copies that no
  // line names go only when the journal lists them, since a line the
  // scene file failed to give back must not lose its voice.
  static const QRegularExpression partName(
      QStringLiteral("^\\d{8}_\\d{6}_\\d{3}_\\d{3,}\\.(txt|wav)\\.part$"),
      QRegularExpression::CaseInsensitiveOption);
  const QStringList entries = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
  for (const QString& entry : entries) {
    if (!partName.match(entry).hasMatch()) continue;
    QString error;
    if (!FFiles->Remove(folder + entry, error)) {
      Log(error);
      settled = false;
    }
  }

  if (journaled) try {
      SaveImportJournal(folder, kept);
      FFiles->Step(QStringLiteral("save"), ImportJournalFile(folder));
    } catch (const Exception& e) {
      Log(e.Message());
      settled = false;
    }
  FJournal = kept;
  return settled;
}
