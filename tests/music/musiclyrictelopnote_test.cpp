#include "music/musiclyrictelopnote.h"

#include <gtest/gtest.h>

#include <QDir>
#include <limits>

#include "music/musiclyrictelop.h"
#include "music/songdata.h"
#include "music/songmusicfile.h"

namespace {

constexpr int kTrack = 3;

// A song whose track kTrack has Count notes of six seconds each, back to back
// from 0: [0, 6], [6, 12], …, so halves and thirds are whole seconds.
void MakeSong(TSongData& Song, int Count) {
  for (int i = 0; i < Count; ++i) {
    Song.Notes().AddNoteOn(kTrack, 60, 100, i * 6.0);
    Song.Notes().AddNoteOff(kTrack, 60, i * 6.0 + 6);
  }
  Song.Notes().AddNoteOn(kTrack + 1, 70, 100, 1.0);  // another track's note, never used
  Song.Notes().AddNoteOff(kTrack + 1, 70, 2.0);
  Song.Rebuild();
}

// Group i of the document starts at 100 + i and lasts half a second, so a
// group the sync leaves alone shows it.
void SetOwnTimes(TMusicLyricTelop& Doc) {
  for (int i = 0; i < Doc.Syncs().Count(); ++i) {
    Doc.Syncs().GetGroups(i)->SetStartSec(100 + i);
    Doc.Syncs().GetGroups(i)->SetEndSec(100.5 + i);
  }
}

// "start-end" per group, "*" when Synced, joined by blanks.
QString DescribeTimes(const TMusicLyricTelop& Doc) {
  QStringList out;
  for (const TMusicLyricTelopGroupItem* g : Doc.Syncs())
    out.append(QStringLiteral("%1-%2%3").arg(g->StartSec()).arg(g->EndSec()).arg(g->Synced() ? "*" : ""));
  return out.join(u' ');
}

void Sync(TMusicLyricTelop& Doc, const TSongData& Song, int Track = kTrack) {
  TMusicLyricTelopNote note;
  note.SetLyricTelop(&Doc);
  note.SetSongData(&Song);
  note.SetTrackIndex(Track);
  note.MakeLyricSync();
}

struct TScaleCase {
  const char* Name;
  std::vector<int> Scales;  // one single-character group each
  int Notes;
  const char* Times;
};

const TScaleCase kScaleCases[] = {
    {"one note each", {1, 1, 1}, 5, "0-6* 6-12* 12-18*"},
    {"three notes, then the fourth", {3, 1}, 5, "0-18* 18-24*"},
    {"too few notes: the rest keep their times", {1, 1, 1}, 2, "0-6* 6-12* 102-102.5"},
    {"a group too wide for what is left stops", {2, 2}, 3, "0-12* 101-101.5"},
    {"no note for a shared group stops", {1, -1, 1}, 1, "0-6* 101-101.5 102-102.5"},
    {"zero sits at the end of the group before", {1, 0, 1}, 2, "0-6* 6-6 6-12*"},
    {"zeros in a row", {1, 0, 0, 1}, 2, "0-6* 6-6 6-6 6-12*"},
    {"a first group of zero keeps its times", {0, 1}, 2, "100-100.5 0-6*"},
    {"halves", {-1, 1, 1}, 3, "0-3* 3-6* 6-12*"},
    // The note after a shared one is the next note: none is skipped.
    {"thirds", {-2, 1, 1, 1}, 4, "0-2* 2-4* 4-6* 6-12*"},
    {"shared in the middle", {1, -1, 1, 1}, 3, "0-6* 6-9* 9-12* 12-18*"},
    {"zero before a shared note", {1, 0, -1, 1}, 3, "0-6* 6-6 6-9* 9-12*"},
    {"shared past the last group", {-3, 1}, 1, "0-1.5* 1.5-3*"},
    {"no notes at all", {-1, 1}, 0, "100-100.5 101-101.5"},
};

TEST(LyricSync, ScalesTakeNotesWithOneCounter) {
  for (const TScaleCase& c : kScaleCases) {
    SCOPED_TRACE(c.Name);
    TSongData song;
    MakeSong(song, c.Notes);
    TMusicLyricTelop doc;
    QString text;
    for (size_t i = 0; i < c.Scales.size(); ++i) text += QChar(u'a' + int(i));
    doc.UpdateFromLyrics({text});
    SetOwnTimes(doc);
    for (int i = 0; i < doc.Syncs().Count(); ++i) doc.Syncs().GetGroups(i)->SetSyncScale(c.Scales[size_t(i)]);
    doc.Syncs().GetGroups(0)->SetSynced(true);  // cleared by every run
    Sync(doc, song);
    EXPECT_EQ(DescribeTimes(doc), c.Times);
    // A group timed from notes holds exactly that one note interval; the
    // others hold none, as they had none.
    for (const TMusicLyricTelopGroupItem* g : doc.Syncs()) {
      if (!g->Synced()) {
        EXPECT_EQ(g->Syncs().Count(), 0);
        continue;
      }
      ASSERT_EQ(g->Syncs().Count(), 1);
      EXPECT_EQ(g->Syncs().First()->StartSec(), g->StartSec());
      EXPECT_EQ(g->Syncs().First()->EndSec(), g->EndSec());
    }
  }
}

TEST(LyricSync, GroupTimeIsSpreadOverCharactersAndRuby) {
  TSongData song;
  MakeSong(song, 2);
  TMusicLyricTelop doc;
  doc.UpdateFromLyrics({"[ab](xyz)[](r)"});
  TMusicLyricTelopGroupItem* rubyOnly = doc.Syncs().GetGroups(1);
  rubyOnly->Rubis().First()->SetStartSec(7);
  rubyOnly->Rubis().First()->SetEndSec(8);
  Sync(doc, song);
  const auto spans = [](const TMusicLyricTelopWordList& Words) {
    QStringList out;
    for (const TMusicLyricTelopWordItem* w : Words)
      out.append(QStringLiteral("%1-%2").arg(w->StartSec()).arg(w->EndSec()));
    return out.join(u' ');
  };
  const TMusicLyricTelopGroupItem* word = doc.Syncs().GetGroups(0);
  EXPECT_EQ(spans(word->Lyrics()), "0-3 3-6");
  EXPECT_EQ(spans(word->Rubis()), "0-2 2-4 4-6");
  // A group without lyric characters takes its note but leaves its ruby's times alone.
  EXPECT_EQ(rubyOnly->StartSec(), 6);
  EXPECT_EQ(spans(rubyOnly->Rubis()), "7-8");
}

TEST(LyricSync, ZeroLengthGroupGivesItsCharactersOneInstant) {
  TMusicLyricTelopGroupItem group;
  group.Lyrics().AddNew();
  group.Lyrics().AddNew();
  group.Rubis().AddNew();
  group.SetStartSec(4);
  group.SetEndSec(4);
  group.UpdateTime();
  for (const auto* list : {&group.Lyrics(), &group.Rubis()})
    for (const TMusicLyricTelopWordItem* w : *list) {
      EXPECT_EQ(w->StartSec(), 4);
      EXPECT_EQ(w->EndSec(), 4);
    }
}

TEST(LyricSync, MissingOrEmptyTrackOnlyClearsSyncedAndSpreads) {
  TSongData song;
  MakeSong(song, 3);
  TSongData empty;
  for (int track : {kTrack + 7, -1}) {
    for (const TSongData* s : {&song, &empty}) {
      TMusicLyricTelop doc;
      doc.UpdateFromLyrics({"[ab]c"});
      SetOwnTimes(doc);
      doc.Syncs().GetGroups(0)->SetSynced(true);
      Sync(doc, *s, track);
      EXPECT_EQ(DescribeTimes(doc), "100-100.5 101-101.5");
      EXPECT_EQ(doc.Syncs().GetGroups(0)->Lyrics().GetWords(1)->StartSec(), 100.25);
    }
  }
  // Without a song or a document nothing breaks.
  TMusicLyricTelop doc;
  doc.UpdateFromLyrics({"a"});
  TMusicLyricTelopNote note;
  note.MakeLyricSync();
  note.SetLyricTelop(&doc);
  note.MakeLyricSync();
  EXPECT_EQ(DescribeTimes(doc), "0-0");
}

TEST(LyricSync, LinesThatFollowNoTrackKeepTheirTimesAndUseNoNotes) {
  TSongData song;
  MakeSong(song, 4);
  TMusicLyricTelop doc;
  doc.UpdateFromLyrics({"a", "[xy]z", "b", "c"});
  SetOwnTimes(doc);
  doc.Lines().GetLines(1)->SetTrackIndex(TMusicLyricTelopItem::NoTrack);
  for (TMusicLyricTelopGroupItem* g : doc.Lines().GetLines(1)->Groups()) g->SetSyncScale(0);
  doc.Syncs().GetGroups(0)->SetSyncScale(-1);  // shares its note with "b", past the line between
  doc.Syncs().GetGroups(4)->SetSyncScale(0);   // "c" sits where "b" ends, not where "z" does
  for (int run = 0; run < 2; ++run) {
    Sync(doc, song);
    EXPECT_EQ(DescribeTimes(doc), "0-3* 101-101.5 102-102.5 3-6* 6-6");
  }
  // Its characters still get its own time spread over them.
  EXPECT_EQ(doc.Syncs().GetGroups(1)->Lyrics().GetWords(1)->StartSec(), 101.25);
}

TEST(LyricSync, ExtremeScalesNeitherHangNorOverflow) {
  TSongData song;
  MakeSong(song, 2);
  TMusicLyricTelop doc;
  doc.UpdateFromLyrics({"ab"});
  SetOwnTimes(doc);
  doc.Syncs().GetGroups(0)->SetSyncScale(std::numeric_limits<int>::max());
  Sync(doc, song);
  EXPECT_EQ(DescribeTimes(doc), "100-100.5 101-101.5");
  doc.Syncs().GetGroups(0)->SetSyncScale(std::numeric_limits<int>::min());
  Sync(doc, song);
  EXPECT_EQ(doc.Syncs().GetGroups(0)->StartSec(), 0);
  EXPECT_GT(doc.Syncs().GetGroups(1)->EndSec(), 0);
  EXPECT_LT(doc.Syncs().GetGroups(1)->EndSec(), 1e-6);
}

// Every UST of the fixtures, its lyric made into captions of four notes a
// line, one bracketed group per note, synced to its own notes: each group
// gets exactly its note's times.
TEST(LyricSync, RealUstSyncedToItsOwnNotes) {
  const QString folder = QStringLiteral(PLENVIK_FIXTURES_DIR "/songs/ust/");
  if (!QDir(folder).exists()) GTEST_SKIP() << "no fixtures at " << folder.toStdString();
  const QStringList files = QDir(folder).entryList({"*.ust"}, QDir::Files, QDir::Name);
  ASSERT_FALSE(files.isEmpty());
  int checked = 0;
  for (const QString& file : files) {
    SCOPED_TRACE(file.toStdString());
    TSongData song;
    ASSERT_TRUE(LoadFromMusicFile(folder + file, song));
    ASSERT_GT(song.Tracks().Count(), 0);
    const TSongTrackItem& track = *song.Tracks().GetTracks(0);
    QStringList lines;
    for (int i = 0; i < track.Notes().Count(); ++i) {
      const QString lyric = track.Notes().GetTracks(i)->Lyric();
      ASSERT_FALSE(lyric.contains(u']')) << lyric.toStdString();
      if (i % 4 == 0) lines.append(QString());
      lines.last() += '[' + lyric + ']';
    }
    TMusicLyricTelop doc;
    doc.UpdateFromLyrics(lines);
    ASSERT_EQ(doc.Syncs().Count(), track.Notes().Count());
    Sync(doc, song, track.TrackIndex());
    for (int i = 0; i < doc.Syncs().Count(); ++i) {
      const TMusicLyricTelopGroupItem& group = *doc.Syncs().GetGroups(i);
      const TSongNoteItem& note = *track.Notes().GetTracks(i);
      EXPECT_EQ(group.Lyric(), note.Lyric());
      EXPECT_EQ(group.StartSec(), note.StartSec()) << "group " << i;
      EXPECT_EQ(group.EndSec(), note.EndSec()) << "group " << i;
      EXPECT_TRUE(group.Synced());
      ++checked;
    }
  }
  EXPECT_GT(checked, 20);
}

}  // namespace
