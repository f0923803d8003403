#include "serif/serifanalyzer.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include "persistence/debugoutput.h"
#include "persistence/exception.h"
#include "persistence/projectmanager.h"
#include "persistence/soundduration.h"
#include "persistence/textfile.h"
#include "persistence/timestamp.h"
#include "serif/serifcharaitem.h"
#include "serif/serifconfigitem.h"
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

QString WithoutExtension(const QString& Path) {
  const qsizetype dot = ExtensionStart(Path);
  return dot < 0 ? Path : Path.left(dot);
}

QString LowerExtension(const QString& Path) {
  const qsizetype dot = ExtensionStart(Path);
  return dot < 0 ? QString() : Path.mid(dot).toLower();
}

void Log(const QString& Text) { OutputDebugText(QStringLiteral("Voice import: ") + Text); }

}  // namespace

int TSerifAnalyzerFileList::IndexOfTxtWav(const QString& FileName) const {
  const QString wanted = WithoutExtension(FileName);
  for (int i = 0; i < Count(); ++i) {
    const TSerifAnalyzerFileItem* pair = Items(i);
    if ((!pair->Txt().isEmpty() && WithoutExtension(pair->Txt()) == wanted) ||
        (!pair->Wav().isEmpty() && WithoutExtension(pair->Wav()) == wanted))
      return i;
  }
  return -1;
}

TSerifAnalyzer::TSerifAnalyzer() = default;

bool TSerifAnalyzer::Execute(TSerifSceneMsgList& Msgs, TSerifCharaList& Charas, const QString& SendFolder,
                             const QStringList& FileNames, const TSerifConfigItem& Config, int& ErrLine,
                             const TSerifFileListing* Listing) {
  FSendFolder = ProjectFolders::WithDelimiter(SendFolder);
  FFileNames.Clear();
  FPendingFiles.clear();
  Msgs.Clear();
  if (!PairFiles(FileNames, ErrLine)) return false;
  SortByNumber();
  // No project folder (no data folder could be had): the working folder
  // must not stand in for it.
  if (FSendFolder.isEmpty() || !FFiles->ForceFolder(FSendFolder)) {
    Log(QStringLiteral("cannot make the project folder \"%1\"").arg(FSendFolder));
    return false;
  }

  const QString stamp = (FClock ? FClock() : QDateTime::currentDateTime()).toString(kVoiceTimeStampFormat);
  bool complete = true;
  QList<TCopied> copied;
  int number = 0;
  for (int i = 0; i < FFileNames.Count(); ++i) {
    number = qMax(number, i);
    if (ImportPair(*FFileNames.Items(i), stamp, number, Listing, Msgs, copied))
      ++number;
    else
      complete = false;
  }

  // Lines that carry an order number in their file name take that order;
  // the exchange sort is the order users know from earlier versions.
  bool numbered = false;
  for (const TSerifSceneMsgItem* msg : Msgs) numbered = numbered || msg->Index() != 0;
  if (numbered)
    for (int i = 0; i + 1 < Msgs.Count(); ++i)
      for (int j = i + 1; j < Msgs.Count(); ++j)
        if (Msgs.GetMsgs(j)->Index() < Msgs.GetMsgs(i)->Index()) Msgs.Exchange(i, j);

  for (TSerifSceneMsgItem* msg : Msgs) {
    msg->SetWaveLength(GetWaveDuration(FSendFolder + msg->FileNameWave()));
    msg->SetLinePosition(Config.EnterPos());
  }
  for (const TSerifSceneMsgItem* msg : Msgs) {
    if (Charas.indexOfKeyword(msg->Chara()) >= 0) continue;
    TSerifCharaItem* chara = Charas.AddChara(msg->Chara());
    chara->SetEmotion(msg->Emotion());
    chara->SetColorBack(FColorCharas.GetCharaColor(msg->Chara()));
  }

  if (!copied.isEmpty()) FFiles->Flush(FSendFolder);
  return DeleteSources(copied) && complete;
}

bool TSerifAnalyzer::PairFiles(const QStringList& FileNames, int& ErrLine) {
  // First pair by the path without extension, as IndexOfTxtWav finds it: a
  // pair is entered once its text or wave is set, under that one name.
  QHash<QString, int> byName;
  for (const QString& path : FileNames) {
    const QString name = WithoutExtension(path);
    int index = byName.value(name, -1);
    if (index < 0) {
      FFileNames.AddNew();
      index = FFileNames.Count() - 1;
    }
    // A file of any other extension joins the pair of its name without
    // taking part in it; when it comes first it makes a pair that stays
    // incomplete, and the batch waits.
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
  for (int i = FFileNames.Count() - 1; i >= 0; --i) {
    TSerifAnalyzerFileItem* pair = FFileNames.Items(i);
    pair->FileName = BaseNameOfPath(pair->Txt());
    if (!pair->Enabled()) {
      ErrLine = i;
      return false;
    }
  }
  return true;
}

void TSerifAnalyzer::SortByNumber() {
  QStringList numbers;
  for (const TSerifAnalyzerFileItem* pair : FFileNames) {
    const std::optional<QString> digits = NumberOrderDigits(pair->FileName);
    if (!digits) return;  // one name without a number keeps the batch order
    numbers.append(*digits);
  }
  for (int i = 0; i + 1 < FFileNames.Count(); ++i)
    for (int j = i + 1; j < FFileNames.Count(); ++j)
      if (CompareDecimalDigits(numbers[j], numbers[i]) < 0) {
        FFileNames.Exchange(i, j);
        numbers.swapItemsAt(i, j);
      }
}

bool TSerifAnalyzer::ImportPair(TSerifAnalyzerFileItem& Pair, const QString& Stamp, int& Number,
                                const TSerifFileListing* Listing, TSerifSceneMsgList& Msgs,
                                QList<TCopied>& Copied) {
  const QString sources[2] = {Pair.Txt(), Pair.Wav()};
  // A file of the project itself is no voice output: taking it would delete
  // a copy that a line already names (a watcher set to the project folder).
  for (const QString& source : sources)
    if (QFileInfo(source).canonicalPath() == QDir(FSendFolder).canonicalPath()) {
      Log(QStringLiteral("\"%1\" lies in the project folder; its pair stays").arg(source));
      return false;
    }
  std::optional<TSerifFileState> states[2] = {FFiles->Stat(sources[0]), FFiles->Stat(sources[1])};
  for (int k = 0; k < 2; ++k)
    if (!states[k]) {
      Log(QStringLiteral("\"%1\" is gone or not a plain file; its pair stays").arg(sources[k]));
      return false;
    }
  auto pending = [&](const QString& Why) {
    Log(Why + QStringLiteral("; the pair waits for the next pass"));
    FPendingFiles << sources[0] << sources[1];
    return false;
  };
  if (Listing)
    for (int k = 0; k < 2; ++k)
      if (Listing->value(sources[k]) != *states[k])
        return pending(QStringLiteral("\"%1\" changed since it was listed").arg(sources[k]));
  if (states[0]->Size > kMaxVoiceTextBytes) {
    Log(QStringLiteral("\"%1\" is too large for a voice text; its pair stays").arg(sources[0]));
    return false;
  }

  // A name is taken when either half of it exists: never write over a file.
  auto name = [&](const QString& Extension) {
    return Stamp + u'_' + QStringLiteral("%1").arg(Number, 3, 10, QChar(u'0')) + Extension;
  };
  while (FFiles->Exists(FSendFolder + name(QStringLiteral(".txt"))) ||
         FFiles->Exists(FSendFolder + name(QStringLiteral(".wav"))))
    ++Number;
  const QString targets[2] = {name(QStringLiteral(".txt")), name(QStringLiteral(".wav"))};

  int made = 0;
  auto rollBack = [&] {
    for (int k = 0; k < made; ++k) {
      QString error;
      if (!FFiles->Remove(FSendFolder + targets[k], error)) Log(error);
    }
  };
  for (; made < 2; ++made) {
    QString error;
    if (!FFiles->CopyNew(sources[made], FSendFolder + targets[made], states[made]->Size, error)) {
      rollBack();
      if (FFiles->Stat(sources[made]) != states[made]) return pending(error);
      Log(error + QStringLiteral("; the pair stays"));
      return false;
    }
  }
  for (int k = 0; k < 2; ++k)
    if (FFiles->Stat(sources[k]) != states[k] ||
        FFiles->Stat(FSendFolder + targets[k]).value_or(TSerifFileState()).Size != states[k]->Size) {
      rollBack();
      return pending(QStringLiteral("\"%1\" changed while it was copied").arg(sources[k]));
    }

  QString text;
  try {
    text = LoadTextFileDetectEncoding(FSendFolder + targets[0]);
  } catch (const Exception& e) {
    rollBack();
    Log(e.Message() + QStringLiteral("; the pair stays"));
    return false;
  }
  const TSerifVoiceText parsed = ParseVoiceText(text, sources[0]);
  TSerifSceneMsgItem* msg = Msgs.AddNew();
  msg->SetFileNameText(targets[0]);
  msg->SetFileNameWave(targets[1]);
  msg->SetChara(parsed.Chara);
  msg->SetEmotion(parsed.Emotion);
  msg->SetVoice(parsed.Voice);
  msg->SetIndex(parsed.Index);
  Pair.TextOrg = sources[0];
  Pair.SetTxt(targets[0]);
  Pair.SetWav(targets[1]);
  for (int k = 0; k < 2; ++k) Copied.append({sources[k], *states[k], FSendFolder + targets[k]});
  return true;
}

bool TSerifAnalyzer::DeleteSources(const QList<TCopied>& Copied) {
  bool deleted = true;
  for (const TCopied& file : Copied) {
    const std::optional<TSerifFileState> source = FFiles->Stat(file.Source);
    if (!source) continue;  // already gone
    // Written again since it was copied, or its copy is gone: the watched
    // file is now the only one of its kind, so it stays.
    if (*source != file.State ||
        FFiles->Stat(file.Copy).value_or(TSerifFileState()).Size != file.State.Size) {
      Log(QStringLiteral("\"%1\" is kept: it no longer matches its copy").arg(file.Source));
      deleted = false;
      continue;
    }
    QString error;
    if (!FFiles->Remove(file.Source, error)) {
      Log(error);
      deleted = false;
    }
  }
  return deleted;
}
