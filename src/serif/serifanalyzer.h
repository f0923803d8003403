#pragma once

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

#include "persistence/rttipersistentinilist.h"
#include "serif/serifanalyzerchara.h"
#include "serif/serifimportjournal.h"
#include "serif/serifvoicefiles.h"

class TSerifCharaList;
class TSerifConfigItem;
class TSerifSceneList;
class TSerifSceneMsgList;

// One pair of a batch: a voice text and its wave. Never written to a file.
class TSerifAnalyzerFileItem : public TRTTIPersistentIni {
  Q_OBJECT
  // Paths in the watched folder; once imported, the names of the copies in
  // the project folder.
  Q_PROPERTY(QString Wav READ Wav WRITE SetWav)
  Q_PROPERTY(QString Txt READ Txt WRITE SetTxt)
  RTTI_FIELD(QString, Wav, QString())
  RTTI_FIELD(QString, Txt, QString())

 public:
  using TRTTIPersistentIni::TRTTIPersistentIni;

  // The text file's name without folder and extension, set when pairing ends.
  QString FileName;
  // The path the text file had in the watched folder, set when it is copied.
  QString TextOrg;

  // Both halves of the pair are known.
  bool Enabled() const { return !Wav().isEmpty() && !Txt().isEmpty(); }
};

class TSerifAnalyzerFileList : public TRTTIPersistentIniList<TSerifAnalyzerFileItem> {
 public:
  // Index of the first pair whose Txt or Wav equals FileName once the
  // extensions are removed from both (whole paths, exact), -1 when none.
  int IndexOfTxtWav(const QString& FileName) const;
};

// The most a voice wave may hold: a spoken line is seconds long, and the
// copy runs on the user-interface thread, so a file far beyond any line
// (128 MiB is minutes even at 96 kHz, 24 bits, stereo) is refused with a
// message instead of freezing the window while it is copied.
inline constexpr qint64 kMaxVoiceWaveBytes = qint64(128) << 20;

// Every file name that a line of Scenes names (wave and text copies).
QSet<QString> NamedVoiceFiles(const TSerifSceneList& Scenes);

// Turns a settled batch of files that a voice-synthesis program wrote into
// dialogue lines: pairs each ".txt" with its ".wav", copies both into the
// project folder under time-stamped names, reads speaker, emotion and line,
// measures the wave and adds new speakers to the cast.
//
// An import is a transaction in three steps, so that a kill or a full disk
// at any moment leaves every pair exactly once, in the watched folder or
// named by a saved line: Execute records the sources and the names of
// their copies in the project's import journal, then copies (each copy
// complete under a temporary name before it takes its own); the caller then
// saves the documents that name the copies; only after that does Settle
// delete the sources. Settle also finishes what a killed import left:
// sources whose copies are named go, journaled copies that no line names go,
// temporaries go; the journal then names only the sources of the rolled-back
// pairs, until they are imported.
//
// The pairs of a batch go in the order the voice program wrote them (the
// numbers in their names, else their write times). Pairs are imported one
// by one: a pair that is incomplete or whose wave is unfinished (HalfFiles),
// still changing (PendingFiles) or fails leaves its files where they
// are and does not hold back the others. One per tool window;
// user-interface thread only.
class TSerifAnalyzer {
 public:
  TSerifAnalyzer();
  TSerifAnalyzer(const TSerifAnalyzer&) = delete;
  TSerifAnalyzer& operator=(const TSerifAnalyzer&) = delete;

  // Imports the complete pairs of the batch FileNames (full paths, in the
  // watcher's order) into the project folder SendFolder. Deletes nothing in
  // the watched folder.
  //
  // Msgs is emptied and receives one line per imported pair; Charas an entry
  // for every new speaker; Config gives EnterPos.
  //
  // Listing is the watcher's listing of the folder that the batch came from:
  // a file whose size or last write differs from it, or changes during the
  // copy, is still being written and its pair is left for the next pass
  // (PendingFiles). Without a listing only changes during the import count.
  //
  // ErrLine is set only when the batch holds no complete pair: to the index
  // of the last incomplete pair, or -1 for an empty batch. The result is
  // true when every complete pair was imported. Failures are written to the
  // debug output with the file's name, and the ones the user must hear of
  // are in Problems.
  bool Execute(TSerifSceneMsgList& Msgs, TSerifCharaList& Charas, const QString& SendFolder,
               const QStringList& FileNames, const TSerifConfigItem& Config, int& ErrLine,
               const TSerifFileListing* Listing = nullptr);

  // Call once the documents naming the copies are saved (or when the
  // project was just read), with the names the saved lines hold: deletes the
  // journaled sources whose copies are named and are unchanged, the
  // journaled copies that no line names, and every temporary of a copy in
  // ProjectFolder. False when something could not be deleted (a source that
  // stays is kept in the journal and tried again next time).
  bool Settle(const QString& ProjectFolder, const QSet<QString>& Named);
  // True when an earlier import's sources still wait for Settle.
  bool HasJournal(const QString& ProjectFolder) const;
  // The sources (full paths) whose import was rolled back, by a kill before
  // the scene was saved or by a copy that failed: they wait in the watched
  // folder and are to be imported when watching resumes.
  QStringList RolledBackSources(const QString& ProjectFolder) const;

  // The pairs of the last run; the imported ones name their copies.
  const TSerifAnalyzerFileList& FileNames() const { return FFileNames; }
  // The colour table that new cast entries take their colour from.
  const TSerifAnalyzerCharaList& ColorCharas() const { return FColorCharas; }
  // The project folder of the last run, with a trailing "/".
  QString SendFolder() const { return FSendFolder; }
  // Paths of the pairs of the last run that were still being written.
  QStringList PendingFiles() const { return FPendingFiles; }
  // Paths of the pairs of the last run that a full disk held back.
  QStringList NoSpaceFiles() const { return FNoSpaceFiles; }
  // Paths of the ".txt" or ".wav" files of the last run whose partner was
  // missing from the batch, or whose wave was still being written.
  QStringList HalfFiles() const { return FHalfFiles; }
  // True when FileName (without folder) is the text or the wave of a pair
  // whose wave was still being written when it was last looked at (the pair
  // waits among the half pairs).
  bool IsUnfinishedPair(const QString& FileName) const;
  // What the user must be told about the last run and the Settle calls
  // since, one short text per kind of problem naming the files; empty when
  // all went well.
  QStringList Problems() const;

  // The file operations; the analyzer does not own them. Null restores the
  // real ones.
  void SetFiles(TSerifVoiceFiles* Files) { FFiles = Files ? Files : &FRealFiles; }
  TSerifVoiceFiles& Files() const { return *FFiles; }
  // The clock of the copies' time stamps (local time by default).
  void SetClock(std::function<QDateTime()> Clock) { FClock = std::move(Clock); }

 private:
  bool PairFiles(const QStringList& FileNames, int& ErrLine);
  void SortInWriteOrder();
  struct TPlanned {
    TSerifAnalyzerFileItem* Pair;
    TSerifImportRecord Files[2];  // text, wave
  };
  enum class TPlan { Planned, Imported, Failed };
  TPlan PlanPair(TSerifAnalyzerFileItem& Pair, const QString& Stamp, int& Number, QSet<QString>& Names,
                 const TSerifFileListing* Listing, QList<TPlanned>& Planned);
  bool CopyPair(const TPlanned& Plan, TSerifSceneMsgList& Msgs);
  bool IsJournaled(const QString& Source, const TSerifFileState& State) const;
  void RemoveCopies(const QList<TSerifImportRecord>& Copied);
  void Problem(const QString& Kind, const QString& Path);

  TSerifAnalyzerFileList FFileNames;
  TSerifAnalyzerCharaList FColorCharas;
  QString FSendFolder;
  QStringList FPendingFiles;
  QStringList FHalfFiles;
  QStringList FNoSpaceFiles;
  QSet<QString> FUnfinished;                     // base names of pairs whose wave is still being written
  QList<QPair<QString, QStringList>> FProblems;  // kind, file names
  QList<TSerifImportRecord> FJournal;
  TSerifVoiceFiles FRealFiles;
  TSerifVoiceFiles* FFiles = &FRealFiles;
  std::function<QDateTime()> FClock;
};
