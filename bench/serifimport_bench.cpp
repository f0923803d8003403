// The dialogue tool's two bulk paths. Targets: importing 1,000 voice pairs
// (10 MB of wave) within 2 s plus the time the plain copy of those bytes
// takes (BM_CopyBaseline, the same files copied and deleted with nothing
// else); sending 1,000 lines builds its alias text within 10 ms.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QtEndian>

#include "host/alias/aliasmanager.h"
#include "serif/aviutl2serif.h"
#include "serif/serifanalyzer.h"
#include "serif/serifcharaitem.h"
#include "serif/serifconfigitem.h"
#include "serif/serifeditor.h"
#include "serif/serifscenemsgitem.h"

namespace {

constexpr int kWaveBytes = 10 * 1024;

// A PCM wave of 16-bit mono at 24 kHz, kWaveBytes long in all.
QByteArray MakeWave(int Seed) {
  QByteArray wave(kWaveBytes, char(Seed));
  auto le32 = [&](int At, quint32 Value) { qToLittleEndian(Value, wave.data() + At); };
  auto le16 = [&](int At, quint16 Value) { qToLittleEndian(Value, wave.data() + At); };
  memcpy(wave.data(), "RIFF", 4);
  le32(4, kWaveBytes - 8);
  memcpy(wave.data() + 8, "WAVEfmt ", 8);
  le32(16, 16);
  le16(20, 1);
  le16(22, 1);
  le32(24, 24000);
  le32(28, 48000);
  le16(32, 2);
  le16(34, 16);
  memcpy(wave.data() + 36, "data", 4);
  le32(40, kWaveBytes - 44);
  return wave;
}

void Write(const QString& Path, const QByteArray& Bytes) {
  QFile file(Path);
  if (file.open(QIODevice::WriteOnly)) file.write(Bytes);
}

// 1,000 pairs as a voice-synthesis program leaves them; returns the batch.
QStringList MakePairs(const QString& Watch, int Pairs, qint64& Bytes) {
  QDir().mkpath(Watch);
  QStringList batch;
  Bytes = 0;
  for (int i = 0; i < Pairs; ++i) {
    const QString base = Watch + QStringLiteral("/voice-%1").arg(i);
    const QByteArray text =
        QStringLiteral("ずんだもん（元気）＞今日もいい天気なのだ。その%1").arg(i).toUtf8();
    const QByteArray wave = MakeWave(i);
    Write(base + QStringLiteral(".txt"), text);
    Write(base + QStringLiteral(".wav"), wave);
    batch << base + QStringLiteral(".txt") << base + QStringLiteral(".wav");
    Bytes += text.size() + wave.size();
  }
  return batch;
}

void BM_ImportPairs(benchmark::State& State) {
  QTemporaryDir dir;
  TSerifAnalyzer analyzer;

  TSerifCharaList cast;
  TSerifConfigItem config;
  TSerifSceneMsgList msgs;
  qint64 bytes = 0, total = 0;
  for (auto _ : State) {
    State.PauseTiming();
    const QString watch = dir.filePath(QStringLiteral("watch"));
    const QString project = dir.filePath(QStringLiteral("project"));
    QDir(project).removeRecursively();
    const QStringList batch = MakePairs(watch, int(State.range(0)), bytes);
    const TSerifFileListing listing = ListVoiceFolder(watch);
    cast.Clear();
    State.ResumeTiming();
    int errLine = 0;
    if (!analyzer.Execute(msgs, cast, project, batch, config, errLine, &listing) ||
        msgs.Count() != State.range(0))
      State.SkipWithError("the import failed");
    // The scene's save lies between (measured by the stored-list benchmark);
    // the lines stand for it here.
    QSet<QString> named;
    for (const TSerifSceneMsgItem* msg : msgs) named << msg->FileNameText() << msg->FileNameWave();
    if (!analyzer.Settle(project, named)) State.SkipWithError("the sources were not deleted");
    total += bytes;
  }
  State.SetBytesProcessed(total);
  State.SetItemsProcessed(State.iterations() * State.range(0));
  State.SetLabel("pairs: list, copy, check, read, measure, journal, delete");
}
BENCHMARK(BM_ImportPairs)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(5);

// The plain copy of the same files put on disk the way the import does it
// (one flush before the sources go), and the deletion of the sources: what
// the import cannot do faster.
void BM_CopyBaseline(benchmark::State& State) {
  QTemporaryDir dir;
  qint64 bytes = 0, total = 0;
  for (auto _ : State) {
    State.PauseTiming();
    const QString watch = dir.filePath(QStringLiteral("watch"));
    const QString project = dir.filePath(QStringLiteral("project"));
    QDir(project).removeRecursively();
    QDir().mkpath(project);
    const QStringList batch = MakePairs(watch, int(State.range(0)), bytes);
    State.ResumeTiming();
    for (const QString& path : batch) {
      QFile in(path), out(project + u'/' + QFileInfo(path).fileName());
      if (in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly)) out.write(in.readAll());
      out.close();
    }
    TSerifVoiceFiles().Flush(project);
    for (const QString& path : batch) QFile::remove(path);
    total += bytes;
  }
  State.SetBytesProcessed(total);
  State.SetItemsProcessed(State.iterations() * State.range(0));
}
BENCHMARK(BM_CopyBaseline)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(5);

// An editor that takes everything and places nothing: the send's own work.
class TIdleEditor : public TSerifEditor {
 public:
  double GetFrameSec() override { return 1.0 / 30; }
  int GetCursorFrame() override { return 0; }
  double GetCursorSec() override { return 0; }
  TEditObjectHandle CreateAliasObject(int, int, int, const QString& AliasText) override {
    benchmark::DoNotOptimize(AliasText.constData());
    return nullptr;
  }
  void SetCursorFrame(int) override {}
  TEditObjectHandle FindObjectAt(int, int) override { return nullptr; }
  bool GetItemValue(TEditObjectHandle, const QString&, const QString&, QString&) override { return false; }
  bool SetItemValue(TEditObjectHandle, const QString&, const QString&, const QString&) override {
    return false;
  }
};

void BM_SendLines(benchmark::State& State) {
  QTemporaryDir home;
  qputenv("HOME", home.path().toUtf8());
  qputenv("XDG_DATA_HOME", home.path().toUtf8());
  TAliasManager alias;
  TIdleEditor editor;
  TAviUtl2Serif serif(alias, editor);
  TSerifCharaList cast;
  cast.AddChara(QStringLiteral("ずんだもん"))->SetLayerWave(2);
  cast.AddChara(QStringLiteral("四国めたん"))->SetLayerSerif(3);
  TSerifConfigItem config;
  TSerifSceneMsgList lines;
  TSerifSceneMsgListEx selection;
  for (int i = 0; i < State.range(0); ++i) {
    TSerifSceneMsgItem* msg = lines.AddNew();
    msg->SetChara(i % 2 ? QStringLiteral("ずんだもん") : QStringLiteral("四国めたん"));
    msg->SetVoice(QStringLiteral("こんにちは、今日もいい天気ですね。\r\n二行目のセリフ %1").arg(i));
    msg->SetFileNameWave(QStringLiteral("20250101_120000_000_%1.wav").arg(i, 3, 10, QChar(u'0')));
    msg->SetWaveLength(2.5);
    selection.Add(msg);
  }
  for (auto _ : State)
    serif.SendSerifMsgs(QStringLiteral("/home/user/Plenvik/Serif/20250101120000000/"), selection, cast,
                        config, true);
  State.SetItemsProcessed(State.iterations() * State.range(0));
  State.SetLabel("per iteration: lay out, fill the writers, take the alias text");
}
BENCHMARK(BM_SendLines)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
