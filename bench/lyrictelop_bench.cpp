// Lyric captions of a whole song: 200 lines of Japanese text with ruby,
// timed from the song's notes. Laying the lines out (every character drawn
// in two colours and placed) and one caption frame after that (the render
// picture cleared and the visible lines copied in with their wipe).
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>

#include "benchmain.h"
#include "music/musiclyrictelop.h"
#include "music/musiclyrictelopnote.h"
#include "music/musiclyricteloprender.h"
#include "music/songdata.h"

namespace {

constexpr int kLines = 200;
constexpr double kNoteSec = 0.3;

// Lines of 10 to 16 characters, a bracketed word with ruby in each, as song
// lyrics go; every line a little different, as a song's mostly are.
QStringList SongLyrics() {
  const QStringList words = {"[世界](せかい)", "[夜空](よぞら)", "[未来](みらい)", "[言葉](ことば)",
                             "[約束](やくそく)"};
  const QStringList tails = {"は広い空の下で", "に響く歌声", "をいつまでも信じて", "が光る街角で",
                             "を胸に抱いて"};
  QStringList lines;
  for (int i = 0; i < kLines; ++i)
    lines.append(words[i % words.size()] + tails[(i / 5) % tails.size()] + QString::number(i % 37));
  return lines;
}

// One note per group, back to back.
void MakeSong(TSongData& Song, int Notes) {
  for (int i = 0; i < Notes; ++i) {
    Song.Notes().AddNoteOn(0, 60 + i % 12, 100, i * kNoteSec);
    Song.Notes().AddNoteOff(0, 60 + i % 12, (i + 1) * kNoteSec);
  }
  Song.Rebuild();
}

// The document as the sync page leaves it: merged, synced, lines on rows 0 and 1.
void MakeDocument(TMusicLyricTelop& Doc, const TSongData& Song) {
  Doc.UpdateFromLyrics(SongLyrics());
  Doc.Styles().AddNew();
  Doc.Rows().AddNew();
  for (int i = 0; i < Doc.Lines().Count(); ++i) Doc.Lines().GetLines(i)->SetRow(i % 2);
  TMusicLyricTelopNote note;
  note.SetLyricTelop(&Doc);
  note.SetSongData(&Song);
  note.SetTrackIndex(0);
  note.MakeLyricSync();
}

int GroupCount() {
  TMusicLyricTelop doc;
  doc.UpdateFromLyrics(SongLyrics());
  return doc.Syncs().Count();
}

void BM_LayoutLines(benchmark::State& State) {
  TSongData song;
  MakeSong(song, GroupCount());
  for (auto _ : State) {
    State.PauseTiming();
    TMusicLyricTelop doc;  // fresh styles: no character drawn yet
    MakeDocument(doc, song);
    State.ResumeTiming();
    for (TMusicLyricTelopItem* line : doc.Lines())
      line->LayoutAndRender(1920, 1080, doc.Styles(), doc.Rows());
    benchmark::DoNotOptimize(doc.Lines().Last()->MakedBitmap());
  }
  State.SetItemsProcessed(State.iterations() * kLines);
}
BENCHMARK(BM_LayoutLines)->Unit(benchmark::kMillisecond);

void BM_CaptionFrame(benchmark::State& State) {
  TSongData song;
  const int groups = GroupCount();
  MakeSong(song, groups);
  TMusicLyricTelop doc;
  MakeDocument(doc, song);
  TMusicLyricTelopRender render;
  render.SetLyricTelop(&doc);
  for (TMusicLyricTelopItem* line : doc.Lines())
    line->LayoutAndRender(render.Width(), render.Height(), doc.Styles(), doc.Rows());
  // Frames step through the whole song at 30 per second.
  const double length = groups * kNoteSec;
  double sec = 0;
  for (auto _ : State) {
    render.Render(sec);
    sec += 1.0 / 30;
    if (sec > length) sec = 0;
    benchmark::DoNotOptimize(render.Bitmap().constBits());
  }
  State.SetBytesProcessed(State.iterations() * render.Bitmap().sizeInBytes());
}
BENCHMARK(BM_CaptionFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return benchui::RunBenchmarksWith<QGuiApplication>(argc, argv); }
