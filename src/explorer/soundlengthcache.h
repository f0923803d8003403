#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>
#include <functional>

// Sound lengths by file: a length is measured once per path, size and
// last-write time, so dragging the same long file again costs no second
// read. A file that changed is measured afresh. User-interface thread only.
class TSoundLengthCache {
 public:
  using TMeasure = std::function<double(const QString& FileName)>;

  // Measures with GetSoundDuration unless told otherwise.
  explicit TSoundLengthCache(TMeasure Measure = TMeasure());

  // The length in seconds; 0 for a missing file (not remembered).
  double Duration(const QString& FileName);
  void Clear() { FEntries.clear(); }
  int Count() const { return int(FEntries.size()); }

  // The lengths are forgotten all at once past this many files.
  static constexpr int kMaxEntries = 1024;

 private:
  struct TEntry {
    qint64 Size = 0;
    QDateTime Modified;
    double Duration = 0;
  };
  TMeasure FMeasure;
  QHash<QString, TEntry> FEntries;
};

// The process's one cache, which the sound object writer measures through.
TSoundLengthCache& SoundLengthCache();
