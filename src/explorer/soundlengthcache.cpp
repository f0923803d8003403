/*
 * Looks a sound's length up by its path and measures again only when the stored size or last-write
 * time no longer matches the file's.
 */
#include "explorer/soundlengthcache.h"

#include <QFileInfo>

#include "persistence/soundduration.h"

TSoundLengthCache::TSoundLengthCache(TMeasure Measure)
    : FMeasure(Measure ? std::move(Measure) : TMeasure(&GetSoundDuration)) {}

double TSoundLengthCache::Duration(const QString& FileName) {
  const QFileInfo info(FileName);
  if (!info.isFile()) return 0;
  const qint64 size = info.size();
  const QDateTime modified = info.lastModified();
  const auto found = FEntries.constFind(FileName);
  if (found != FEntries.cend() && found->Size == size && found->Modified == modified) return found->Duration;
  const double duration = FMeasure(FileName);
  // Emptied before the insert, so the new entry stays; with 1024 entries held, measuring a known
  // but changed file empties it too.
  if (FEntries.size() >= kMaxEntries) FEntries.clear();
  FEntries.insert(FileName, {size, modified, duration});
  return duration;
}

TSoundLengthCache& SoundLengthCache() {
  static TSoundLengthCache cache;
  return cache;
}
