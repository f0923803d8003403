// Alias text of a long dialogue: every line of it becomes an audio object and
// a serif-input object, as the dialogue tool sends them. Target: 1,000 lines
// (2,000 objects, about 40,000 lines of alias text) assembled and turned into
// UTF-8 within 10 ms.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "host/alias/aliasmanager.h"

namespace {

void FillDialogue(TAliasManager& Manager, int Lines) {
  qint64 frame = 0;
  for (int i = 0; i < Lines; ++i) {
    TAliasManagerNormalAudio* audio = Manager.AddAudio();
    audio->SetLayer(10);
    audio->SetFrameStart(frame);
    audio->SetFrameLength(95);
    audio->SetFileName(
        QStringLiteral("/home/user/Plenvik/Serif/20250101/20250101_120000_%1_ずんだもん.wav").arg(i));
    audio->SetEndPos(3.1415 + i * 0.01);
    TAliasManagerScriptSerifInput* serif = Manager.AddSerifIn();
    serif->SetLayer(11);
    serif->SetFrameStart(frame);
    serif->SetFrameLength(95);
    serif->SetSerif(QStringLiteral("こんにちは、今日もいい天気ですね。\r\n二行目のセリフ %1").arg(i));
    frame += 100;
  }
}

void BM_DialogueToUtf8(benchmark::State& State) {
  QTemporaryDir home;
  qputenv("HOME", home.path().toUtf8());
  qputenv("XDG_DATA_HOME", home.path().toUtf8());
  TAliasManager manager;
  qint64 bytes = 0, lines = 0;
  for (auto _ : State) {
    manager.Clear();
    FillDialogue(manager, int(State.range(0)));
    const QByteArray utf8 = manager.SaveToText().toUtf8();
    benchmark::DoNotOptimize(utf8.constData());
    bytes += utf8.size();
    lines += utf8.count('\n');
  }
  State.SetBytesProcessed(bytes);
  State.counters["alias_lines"] = benchmark::Counter(double(lines) / double(State.iterations()));
  State.SetLabel("per iteration: fill the writers, take the text, encode UTF-8");
}
BENCHMARK(BM_DialogueToUtf8)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
