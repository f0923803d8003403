#include "music/songmusicfile.h"

#include <QFileInfo>
#include <algorithm>

#include "music/songdata.h"
#include "music/songreaderror.h"
#include "music/songreadersmf.h"
#include "music/songreaderust.h"
#include "music/songreadervsqx.h"

namespace {

// Real song files stay far below: a long orchestral MIDI file or a VOCALOID
// project of a whole album is a few megabytes.
constexpr qint64 kMaxSongFileBytes = 64 * 1024 * 1024;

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
  void (*read)(const QString&, TSongData&) = nullptr;
  if (extension == u".mid" || extension == u".midi" || extension == u".smf")
    read = [](const QString& Name, TSongData& Song) { TSongReaderSMF().LoadFromFile(Name, Song); };
  else if (extension == u".ust")
    read = [](const QString& Name, TSongData& Song) { TSongReaderUST().LoadFromFile(Name, Song); };
  else if (extension == u".vsq" || extension == u".vsqx")
    read = [](const QString& Name, TSongData& Song) { TSongReaderVSQX().LoadFromFile(Name, Song); };
  if (!read) {
    SongData.Clear();
    return false;
  }
  const qint64 size = QFileInfo(FileName).size();
  if (size > kMaxSongFileBytes)
    throw ESongReadError(QStringLiteral("曲のファイルが大きすぎます：%1 バイトです（%2 バイトまで）")
                             .arg(size)
                             .arg(kMaxSongFileBytes));

  // The reader fills a model of its own, which replaces SongData's contents
  // only when the whole file was read: a bad file changes nothing.
  TSongData song;
  song.Info().SetDivision(SongData.Info().Division());
  song.Info().SetTimeSigNumerator(SongData.Info().TimeSigNumerator());
  song.Info().SetTimeSigDenominator(SongData.Info().TimeSigDenominator());
  read(FileName, song);
  // Every sung character becomes a lyric entry of the rebuild.
  qint64 lyricCharacters = 0;
  for (const TSongNoteItem* note : song.Notes()) lyricCharacters += note->Lyric().size();
  if (lyricCharacters > TSongData::kMaxLyricCharacters)
    throw ESongReadError(QStringLiteral("歌詞が長すぎます：曲の中に %1 文字あります（%2 文字まで）")
                             .arg(lyricCharacters)
                             .arg(TSongData::kMaxLyricCharacters));
  SongData.TakeContentsFrom(song);
  return true;
}
