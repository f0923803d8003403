#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

#include "persistence/rttipersistentinilist.h"
#include "serif/serifanalyzerchara.h"
#include "serif/serifvoicefiles.h"

class TSerifCharaList;
class TSerifConfigItem;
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

// Turns a settled batch of files that a voice-synthesis program wrote into
// dialogue lines: pairs each ".txt" with its ".wav", copies both into the
// project folder under time-stamped names, reads speaker, emotion and line,
// measures the wave, adds new speakers to the cast and deletes the watched
// files. Every pair is imported on its own: a source is deleted only after
// its copy exists with the same size and its line is made, and a pair that
// fails leaves its files where they are. One per tool window; user-interface
// thread only.
class TSerifAnalyzer {
 public:
  TSerifAnalyzer();
  TSerifAnalyzer(const TSerifAnalyzer&) = delete;
  TSerifAnalyzer& operator=(const TSerifAnalyzer&) = delete;

  // Imports the batch FileNames (full paths, in the watcher's order) into
  // the project folder SendFolder.
  //
  // Msgs is emptied and receives one line per imported pair, also when the
  // result is false: those lines' copies exist and their sources may be gone,
  // so the caller appends them to the scene and saves it in every case.
  // Charas receives an entry for every new speaker; Config gives EnterPos.
  //
  // Listing is the watcher's listing of the folder that the batch came from:
  // a file whose size or last write differs from it, or changes during the
  // copy, is still being written and its pair is left for the next pass
  // (PendingFiles). Without a listing only changes during the import count.
  //
  // ErrLine is set only when the pairing fails: to the index of the last
  // incomplete pair, or -1 for an empty batch; nothing is touched then. The
  // result is true only when every pair was imported and every source
  // deleted. A failure is written to the debug output with the file's name.
  bool Execute(TSerifSceneMsgList& Msgs, TSerifCharaList& Charas, const QString& SendFolder,
               const QStringList& FileNames, const TSerifConfigItem& Config, int& ErrLine,
               const TSerifFileListing* Listing = nullptr);

  // The pairs of the last run; the imported ones name their copies.
  const TSerifAnalyzerFileList& FileNames() const { return FFileNames; }
  // The colour table that new cast entries take their colour from.
  const TSerifAnalyzerCharaList& ColorCharas() const { return FColorCharas; }
  // The project folder of the last run, with a trailing "/".
  QString SendFolder() const { return FSendFolder; }
  // Paths of the pairs of the last run that were still being written.
  QStringList PendingFiles() const { return FPendingFiles; }

  // The file operations; the analyzer does not own them. Null restores the
  // real ones.
  void SetFiles(TSerifVoiceFiles* Files) { FFiles = Files ? Files : &FRealFiles; }
  // The clock of the copies' time stamps (local time by default).
  void SetClock(std::function<QDateTime()> Clock) { FClock = std::move(Clock); }

 private:
  bool PairFiles(const QStringList& FileNames, int& ErrLine);
  void SortByNumber();
  struct TCopied {
    QString Source;
    TSerifFileState State;  // of the source when it was copied
    QString Copy;
  };
  bool ImportPair(TSerifAnalyzerFileItem& Pair, const QString& Stamp, int& Number,
                  const TSerifFileListing* Listing, TSerifSceneMsgList& Msgs, QList<TCopied>& Copied);
  bool DeleteSources(const QList<TCopied>& Copied);

  TSerifAnalyzerFileList FFileNames;
  TSerifAnalyzerCharaList FColorCharas;
  QString FSendFolder;
  QStringList FPendingFiles;
  TSerifVoiceFiles FRealFiles;
  TSerifVoiceFiles* FFiles = &FRealFiles;
  std::function<QDateTime()> FClock;
};
