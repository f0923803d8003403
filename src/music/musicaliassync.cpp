/*
 * Puts copies of one object on the beats of a song track and takes them out of the editor again.
 * Prepare checks the settings, loads the source object and turns the span between the track's
 * first and last note starts into frame ranges; Fill then clones the source once per range and
 * stretches it to fit. Place posts a filled list to the editor, and Clear later searches by that
 * same list, so Clear has to run before the list is refilled.
 */
#include "music/musicaliassync.h"

#include <QFileInfo>
#include <cmath>
#include <limits>

#include "music/musiceditor.h"
#include "music/songdata.h"
#include "persistence/debugoutput.h"

namespace {

// A millionth of a frame: far below any real position, far above the
// rounding error of t / TickSec for songs of any length.
constexpr double kFrameTolerance = 1e-6;

bool PositiveFinite(double Value) { return std::isfinite(Value) && Value > 0; }

}  // namespace

// With T0 = 0, TEnd = 1, BeatSec = 0.5 and TickSec = 0.25 there are floor(2) + 1 = 3 beats, with
// the frames 0-1, 2-3 and 4-5.
QList<TBeatFrames> BeatFrameRanges(double T0, double TEnd, double BeatSec, double TickSec, int MaxCount) {
  if (!PositiveFinite(BeatSec))
    throw EAliasSyncError(QStringLiteral("曲のテンポから拍の長さが求められません（%1 秒）。").arg(BeatSec));
  if (!PositiveFinite(TickSec))
    throw EAliasSyncError(QStringLiteral("AviUtl2 からフレームの長さが得られません（%1 秒）。").arg(TickSec));
  if (!std::isfinite(T0) || !std::isfinite(TEnd) || T0 < 0)
    throw EAliasSyncError(QStringLiteral("トラックのノートに使える開始時刻がありません。"));
  // With beats shorter than a frame, two of them could floor to the same frame, which would give a
  // copy whose End lies before its Start.
  if (BeatSec < TickSec)
    throw EAliasSyncError(
        QStringLiteral("1 拍（%1 秒）が 1 フレーム（%2 秒）より短いため、コピーが重なってしまいます。")
            .arg(BeatSec)
            .arg(TickSec));
  QList<TBeatFrames> beats;
  if (MaxCount <= 0 || TEnd < T0) return beats;
  // Beats run while their start is not past TEnd; the same tolerance keeps a
  // last note that sits on a beat.
  const double count = std::floor((TEnd - T0) / BeatSec + kFrameTolerance) + 1;
  // Compared as doubles, because a long span with short beats can give a count beyond int, and
  // casting that would be undefined.
  const int n = count < MaxCount ? int(count) : MaxCount;
  // The end of the last copy is the latest frame: it must fit the editor's frames.
  const double lastFrame = (T0 + double(n) * BeatSec) / TickSec;
  if (!(lastFrame < double(std::numeric_limits<int>::max())))
    throw EAliasSyncError(QStringLiteral("トラックが AviUtl2 で扱える最後のフレームを越えています。"));
  const auto frameAt = [&](int Beat) {
    return int(std::floor((T0 + Beat * BeatSec) / TickSec + kFrameTolerance));
  };
  beats.reserve(n);
  // Each boundary is computed once and shared by both neighbours, so copies neither overlap nor
  // leave a gap while their lengths vary. At 140 BPM and 30 fps a beat is 12.857 frames, which
  // gives 0-11, 12-24 and 25-37.
  int start = frameAt(0);
  for (int i = 0; i < n; ++i) {
    const int next = frameAt(i + 1);
    beats.append({start, next - 1});
    start = next;
  }
  return beats;
}

// Frames 0, 10, 40 placed on 100..120 become 100, 105, 120, as the middle one keeps its quarter of
// the length. The old ends are read before any frame is written, since every share is measured
// against them.
void PlaceFrames(TAliasFrameList& Frames, int Start, int End) {
  Q_ASSERT(Frames.Count() >= 2);
  const qint64 oldStart = Frames.First()->Frame(), oldEnd = Frames.Last()->Frame();
  const qint64 oldLength = oldEnd - oldStart, newLength = qint64(End) - Start;
  for (int i = 1; i + 1 < Frames.Count(); ++i) {
    TAliasFrameItem* mid = Frames[i];
    qint64 frame = Start;
    // A source without length has no shares to keep: its mid positions all go to Start, and the
    // division by zero is avoided.
    if (oldLength > 0)
      frame = Start + std::llround(double(mid->Frame() - oldStart) * double(newLength) / double(oldLength));
    mid->SetFrame(int(std::clamp<qint64>(frame, Start, std::max<qint64>(Start, End))));
  }
  Frames.First()->SetFrame(Start);
  Frames.Last()->SetFrame(End);
}

namespace {

// A track the beats cannot follow: the user is pointed at those they can,
// as the track choices name them.
QString NoBeatsMessage(const TSongData& Song, int TrackIndex) {
  QStringList tracks;
  for (const TSongTrackItem* track : Song.Tracks()) {
    if (track->Notes().Count() == 0) continue;
    QString name = QStringLiteral("トラック %1").arg(track->TrackIndex());
    if (!track->TrackName().isEmpty()) name += QStringLiteral("（%1）").arg(track->TrackName());
    tracks.append(name);
  }
  if (tracks.isEmpty()) return QStringLiteral("曲に音符がないため、拍を決められません。");
  return QStringLiteral("トラック %1 には音符がないため、拍を決められません。音符のあるトラック：%2")
      .arg(TrackIndex)
      .arg(tracks.join(u'、'));
}

}  // namespace

TMusicAliasSyncBuilder::TMusicAliasSyncBuilder() = default;
TMusicAliasSyncBuilder::~TMusicAliasSyncBuilder() = default;

void TMusicAliasSyncBuilder::Prepare(const TSongData& Song, const TMusicAliasSync& Config, double TickSec) {
  // Dropped first, so that after a Prepare that raises, Fill yields an empty list and not the
  // copies of an earlier run.
  FSource.reset();
  FBeats.clear();
  const QString file = Config.AliasSyncFile();
  if (file.isEmpty())
    throw EAliasSyncError(QStringLiteral(
        "拍に並べるオブジェクトが選ばれていません。「オブジェクト」でファイルを選んでください。"));
  auto source = std::make_unique<TALiasList>();
  source->LoadFromAlias(file);
  if (source->Count() == 0)
    throw EAliasSyncError(
        QStringLiteral("「%1」にはオブジェクトがありません。").arg(QFileInfo(file).fileName()));
  if (source->First()->Frames().Count() < 2)
    throw EAliasSyncError(
        QStringLiteral("「%1」のオブジェクトには開始と終了のフレームがないため、配置できません。")
            .arg(QFileInfo(file).fileName()));
  // For any other style the file must still load and hold a usable object, but FBeats stays empty
  // and Fill makes no copies.
  if (Config.SyncStyle() != TMusicAliasSync::kSyncStyleTempo) {
    FSource = std::move(source);
    return;
  }
  if (Song.Tempos().Count() == 0)
    throw EAliasSyncError(QStringLiteral("曲にテンポがないため、拍を決められません。"));
  // The first tempo alone sets the beat: later tempo changes are not followed.
  const double tempo = Song.Tempos().GetTempos(0)->Tempo();
  if (!PositiveFinite(tempo))
    throw EAliasSyncError(
        QStringLiteral("曲のテンポが %1 です。0 より大きくなければなりません。").arg(tempo));
  // The setting holds the song's own track number, which is turned into a list position here. A
  // number the song does not have raises the same error as a track without notes.
  const int track = Song.Tracks().IndexOfTrack(Config.TrackIndex());
  if (track < 0 || Song.Tracks().GetTracks(track)->Notes().Count() == 0)
    throw EAliasSyncError(NoBeatsMessage(Song, Config.TrackIndex()));
  const TSongNoteListEx& notes = Song.Tracks().GetTracks(track)->Notes();
  // The tempo is in microseconds per beat: 500000 gives 0.5 s. Both limits are note starts, so the
  // length of the last note adds no beats.
  QList<TBeatFrames> beats =
      BeatFrameRanges(notes.GetTracks(0)->StartSec(), notes.GetTracks(notes.Count() - 1)->StartSec(),
                      tempo / 1000000.0, TickSec, kMaxCopies);
  // Stored only now because BeatFrameRanges can raise: the source and its beats change together or
  // not at all.
  FSource = std::move(source);
  FBeats = std::move(beats);
}

void TMusicAliasSyncBuilder::Fill(TALiasList& Copies) const {
  Copies.Clear();
  if (!FSource) return;
  const TALiasItem* source = FSource->First();
  for (const TBeatFrames& beat : FBeats) {
    TALiasItem* copy = Copies.AddNew();
    // Assign has to come first: PlaceFrames rescales the frames taken from the source, and Prepare
    // has checked that there are at least two.
    copy->Assign(source);
    PlaceFrames(copy->Frames(), beat.Start, beat.End);
    copy->SetGroup(1);
  }
}

int TAliasControl::Clear() {
  int removed = 0;
  if (!Alias) return removed;
  if (FEditor.InEditor()) {
    for (const TALiasItem* copy : *Alias) {
      const int start = copy->Frames().GetStartFrame();
      TEditObjectHandle object = FEditor.FindObjectAt(copy->Layer(), start);
      if (!object) continue;
      // FindObjectAt answers any object covering the frame: only one that
      // starts and ends exactly as the copy did is taken for ours.
      TALiasList found;
      found.LoadFromAliasText(FEditor.GetObjectAliasText(object));
      // A copy that was moved or resized in the editor fails this comparison and stays there; once
      // the list is emptied, nothing here remembers it.
      if (found.Count() == 0 || found.First()->Frames().Count() < 2 ||
          found.First()->Frames().GetStartFrame() != start ||
          found.First()->Frames().GetEndFrame() != copy->Frames().GetEndFrame())
        continue;
      OutputDebugText(QStringLiteral("Delete Obj: Layer=%1 Start=%2").arg(copy->Layer()).arg(start));
      FEditor.DeleteEditorObject(object);
      ++removed;
    }
  }
  Alias->Clear();
  return removed;
}

int TAliasControl::Place() {
  int placed = 0;
  if (!Alias || !FEditor.InEditor()) return placed;
  QStringList lines;
  for (TALiasItem* copy : *Alias) {
    // Without this, each text would also carry the objects of the copies before it.
    lines.clear();
    copy->AppendAliasLines(lines, 0);
    const int start = copy->Frames().GetStartFrame();
    const bool posted =
        FEditor.CreateAliasObject(start, start, copy->Layer(), JoinTextLines(lines)) != nullptr;
    // A refused copy does not stop the loop. Its layer and frame are recorded all the same, so
    // only Posted tells whether the editor took it.
    copy->SetPosted(posted);
    copy->SetPostLayer(copy->Layer());
    copy->SetPostFrame(start);
    if (posted) ++placed;
  }
  return placed;
}
