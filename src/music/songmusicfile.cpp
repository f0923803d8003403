#include "music/songmusicfile.h"

#include <algorithm>

#include "music/songdata.h"
#include "music/songreadersmf.h"
#include "music/songreaderust.h"
#include "music/songreadervsqx.h"

namespace {

QString LowerExtension(const QString& FileName) {
  const qsizetype slash = std::max(FileName.lastIndexOf(u'/'), FileName.lastIndexOf(u'\\'));
  const qsizetype dot = FileName.lastIndexOf(u'.');
  return dot > slash ? FileName.mid(dot).toLower() : QString();
}

}  // namespace

QString SongTextFileName(const QString& MusicFileName) {
  const QString extension = LowerExtension(MusicFileName);
  return MusicFileName.left(MusicFileName.size() - extension.size()) + QStringLiteral(".ini");
}

bool LoadFromMusicFile(const QString& FileName, TSongData& SongData) {
  const QString extension = LowerExtension(FileName);
  // The reader fills a model of its own, which replaces SongData's contents
  // only when the whole file was read: a bad file changes nothing.
  TSongData read;
  read.Info().SetDivision(SongData.Info().Division());
  read.Info().SetTimeSigNumerator(SongData.Info().TimeSigNumerator());
  read.Info().SetTimeSigDenominator(SongData.Info().TimeSigDenominator());
  if (extension == u".mid" || extension == u".midi") {
    TSongReaderSMF().LoadFromFile(FileName, read);
  } else if (extension == u".ust") {
    TSongReaderUST().LoadFromFile(FileName, read);
  } else if (extension == u".vsq" || extension == u".vsqx") {
    TSongReaderVSQX().LoadFromFile(FileName, read);
  } else {
    SongData.Clear();
    return false;
  }
  SongData.TakeContentsFrom(read);
  return true;
}
