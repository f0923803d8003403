// Beat-synced copies of an editor object. Target: the copies for a 5-minute
// song at 180 BPM (900 beats) built within 20 ms, plus the editor's own time
// for its calls (measured here against an editor that does nothing, so only
// our side of each call counts).
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include "music/aliaslist.h"
#include "music/musicaliassync.h"
#include "music/musiceditor.h"
#include "music/songdata.h"
#include "persistence/appfolder.h"

namespace {

constexpr double kSongSec = 300;
constexpr double kTempo180 = 60.0 / 180 * 1000000;  // microseconds per beat

// An editor that accepts every call and keeps nothing.
class TNullEditor : public TMusicEditor {
 public:
  bool InEditor() override { return true; }
  double GetFrameSec() override { return 1.0 / 30; }
  TEditObjectHandle CreateAliasObject(int, int, int, const QString& AliasText) override {
    Bytes += AliasText.size();
    return reinterpret_cast<TEditObjectHandle>(this);
  }
  TEditObjectHandle FindObjectAt(int, int) override { return nullptr; }
  QString GetObjectAliasText(TEditObjectHandle) override { return QString(); }
  void DeleteEditorObject(TEditObjectHandle) override {}
  qint64 Bytes = 0;
};

// A data folder of its own for the temporary alias file, a source object as
// the editor saves it (a shape with its drawing settings), and a song of
// five minutes at 180 BPM with a note on every beat.
struct TSyncFixture {
  QTemporaryDir Home;
  TSongData Song;
  TMusicAliasSync Config;

  TSyncFixture() {
    qputenv("HOME", Home.path().toUtf8());
    qputenv("XDG_DATA_HOME", (Home.path() + QStringLiteral("/data")).toUtf8());
    SetAppFolderRoot(QStringLiteral("Plenvik"));
    const QString source = Home.filePath(QStringLiteral("star.object"));
    QFile file(source);
    if (file.open(QIODevice::WriteOnly))
      file.write(
          "[Object]\r\nlayer=3\r\nframe=0,10,20\r\n[Object.0]\r\neffect.name=図形\r\nサイズ=100\r\n"
          "縦横比=0.00\r\nライン幅=4000\r\n図形の種類=円\r\n色=ffffff\r\n[Object.1]\r\neffect.name="
          "標準描画\r\n"
          "X=0.00\r\nY=0.00\r\nZ=0.00\r\nGroup=1\r\n中心X=0.00\r\n中心Y=0.00\r\n中心Z=0.00\r\nX軸回転=0."
          "00\r\n"
          "Y軸回転=0.00\r\nZ軸回転=0.00\r\n拡大率=100.000\r\n透明度=0.00\r\n合成モード=通常\r\n");
    file.close();
    Config.SetAliasSyncFile(source);
    Config.SetTrackIndex(1);
    Song.Info().SetDivision(480);
    Song.Tempos().AddTempo(0, kTempo180, 480);
    for (int beat = 0; beat < 900; ++beat)
      Song.Notes().AddNoteOn(1, 60 + beat % 12, 100, beat * kSongSec / 900);
    Song.Rebuild();
  }
  ~TSyncFixture() { SetAppFolderRoot(QString()); }
};

// Reading the source file, the beats and the 900 copies.
void BM_Build900Copies(benchmark::State& State) {
  TSyncFixture fixture;
  TMusicAliasSyncBuilder builder;
  TALiasList copies;
  for (auto _ : State) {
    builder.Build(copies, fixture.Song, fixture.Config, 1.0 / 30);
    benchmark::DoNotOptimize(copies.Count());
  }
  State.SetItemsProcessed(State.iterations() * copies.Count());
  State.counters["copies"] = copies.Count();
}
BENCHMARK(BM_Build900Copies)->Unit(benchmark::kMillisecond);

// The same, then the copies written as the temporary alias file (the
// desktop program's way to the editor).
void BM_Build900CopiesToFile(benchmark::State& State) {
  TSyncFixture fixture;
  TMusicAliasSyncBuilder builder;
  TALiasList copies;
  for (auto _ : State) {
    builder.Build(copies, fixture.Song, fixture.Config, 1.0 / 30);
    copies.SaveToTempFile();
  }
  State.SetBytesProcessed(State.iterations() * QFile(copies.FileName()).size());
}
BENCHMARK(BM_Build900CopiesToFile)->Unit(benchmark::kMillisecond);

// The same, then every copy handed to an editor that does nothing, after the
// previous run's copies were looked up (found nowhere): our side of the
// 1,800 editor calls.
void BM_Build900CopiesIntoEditor(benchmark::State& State) {
  TSyncFixture fixture;
  TMusicAliasSyncBuilder builder;
  TALiasList copies;
  TNullEditor editor;
  TAliasControl control(editor);
  control.Alias = &copies;
  for (auto _ : State) {
    builder.Prepare(fixture.Song, fixture.Config, editor.GetFrameSec());
    control.Clear();
    builder.Fill(copies);
    benchmark::DoNotOptimize(control.Place());
  }
  State.SetBytesProcessed(editor.Bytes * 2);
}
BENCHMARK(BM_Build900CopiesIntoEditor)->Unit(benchmark::kMillisecond);

}  // namespace
