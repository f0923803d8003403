/*
 * Turns spoken lines into timeline objects and reads or rewrites their text once they are placed.
 * A send first picks the lines with a known speaker, then walks a running frame along them while
 * the shared alias writer collects an audio and a text object for each, and at last hands the
 * result to the editor or to a file. Seconds become frames through the helpers below, which bound
 * their results to 32-bit range. The layer and start frame recorded after an insert are the key by
 * which a placed line can be found again.
 */
#include "serif/aviutl2serif.h"

#include <cmath>
#include <limits>
#include <vector>

#include "host/alias/aliasformat.h"
#include "host/alias/aliasmanager.h"
#include "serif/serifcharaitem.h"
#include "serif/serifconfigitem.h"
#include "serif/serifeditor.h"
#include "serif/serifscenemsgitem.h"

namespace {

const QString kSerifEffect = QStringLiteral("セリフ入力@Plenvik_Script");
const QString kSerifItem = QStringLiteral("セリフ");

// Frames are the editor's 32-bit integers; sums of lengths taken from files
// saturate instead of wrapping.
int Frame(qint64 Value) { return TAliasManagerObjectItem::SaturateFrame(Value); }

// To the nearest frame, halves to even.
qint64 RoundFrames(double Frames) {
  // The bound comes before the cast, since converting an out-of-range double to an integer is
  // undefined. 2.5 gives 2 and 3.5 gives 4.
  if (!std::isfinite(Frames)) return 0;
  constexpr double kLimit = double(std::numeric_limits<int>::max());
  return qint64(std::nearbyint(qBound(-kLimit, Frames, kLimit)));
}

// Whole frames that cover Seconds; 0 for anything not above 0.
qint64 CeilFrames(double Seconds, double FrameSec) {
  // Written as a negated comparison so that NaN also ends here.
  if (!(Seconds > 0)) return 0;
  // Rounding up keeps the end of a wave from being cut: 1.01 seconds at 1/30 is 30.3 frames and
  // gives 31.
  const double frames = std::ceil(Seconds / FrameSec);
  constexpr double kLimit = double(std::numeric_limits<int>::max());
  return std::isfinite(frames) && frames < kLimit ? qint64(frames) : qint64(kLimit);
}

// The editor's seconds per frame, 1/30 when it reports nothing usable.
double FrameSec(TSerifEditor& Editor) {
  const double fs = Editor.GetFrameSec();
  // Callers divide by this value, so zero, negative and non-finite reports must not get through.
  return std::isfinite(fs) && fs > 0 ? fs : 1.0 / 30;
}

}  // namespace

QString TAviUtl2Serif::SendSerifMsgs(const QString& ProjectFolder, const TSerifSceneMsgListEx& Msgs,
                                     const TSerifCharaList& Charas, const TSerifConfigItem& Config,
                                     bool Insert) {
  FLowestLayer = -1;
  struct TSend {
    TSerifSceneMsgItem* Msg;
    const TSerifCharaItem* Chara;
  };
  std::vector<TSend> sends;
  for (int i = 0; i < Msgs.Count(); ++i) {
    TSerifSceneMsgItem* msg = Msgs.GetMsgs(i);
    const int chara = Charas.indexOfKeyword(msg->Chara());
    if (chara >= 0) sends.push_back({msg, Charas.GetCharas(chara)});
  }
  if (sends.empty()) return QString();

  const double fs = FrameSec(FEditor);
  FInsertFrame = Frame(qint64(FEditor.GetCursorFrame()) + 1);
  // Kept in 64 bits so that the sums below cannot wrap before Frame saturates them.
  qint64 t = RoundFrames(FEditor.GetCursorSec() / fs) + 1;
  const qint64 pre = CeilFrames(Config.SecStart(), fs);
  const qint64 post = CeilFrames(Config.SecEnd(), fs);

  // A name left by another tool would drop the layer and frame lines.
  FAlias.SetObjectName(QString());
  // The writer is shared and outlives this call, so each layout starts from an empty one.
  FAlias.Clear();
  std::vector<int> starts;
  for (const TSend& send : sends) {
    const qint64 len = CeilFrames(send.Msg->WaveLength(), fs);
    // With the cursor at 300, a lead of 15, a wave of 31 and a tail of 10 frames, t begins at 301,
    // the first line starts at 316, t moves to 358 and the second line starts at 373.
    t = Frame(t + pre);
    AddSerifAudio(ProjectFolder, *send.Msg, *send.Chara, int(t), int(len), 1);
    AddSerifInput(*send.Msg, *send.Chara, int(t), int(len), 1);
    // Runs parallel to sends; the starts reach the lines only after the editor has accepted the
    // objects.
    starts.push_back(int(t));
    t = Frame(t + len + post + 1);
  }

  if (!Insert) {
    // A drag only hands over the file: where the user drops it is unknown.
    FAlias.SaveToAlias();
    return FAlias.FileName();
  }
  const QString alias = FAlias.SaveToText();
  if (!FEditor.CreateAliasObject(FInsertFrame, FInsertFrame, FLowestLayer, alias)) return QString();
  FEditor.SetCursorFrame(int(t));
  for (size_t i = 0; i < sends.size(); ++i) {
    TSerifSceneMsgItem* msg = sends[i].Msg;
    msg->SetFrameStart(starts[i]);
    // The text object's layer, not the wave's, so that a lookup by the recorded position meets the
    // serif object.
    msg->SetLayer(sends[i].Chara->LayerSerif());
    msg->SetSceneId(0);
    msg->SetIsOutput(true);
  }
  return QString();
}

void TAviUtl2Serif::AddSerifAudio(const QString& ProjectFolder, const TSerifSceneMsgItem& Msg,
                                  const TSerifCharaItem& Chara, int FrameStart, int FrameLength, int Group) {
  TAliasManagerNormalAudio* audio = FAlias.AddAudio();
  // Joined without a separator, so ProjectFolder must end with its delimiter.
  audio->SetFileName(ProjectFolder + Msg.FileNameWave());
  audio->SetLayer(Chara.LayerWave());
  audio->SetStartPos(0);
  // The end position takes the wave's own length in seconds, while the object's length is in whole
  // frames.
  audio->SetEndPos(Msg.WaveLength());
  audio->SetFrameStart(FrameStart);
  audio->SetFrameLength(FrameLength);
  audio->SetGroup(Group);
  audio->SetVolume(Chara.Volume());
  audio->SetPan(Chara.Pan());
  KeepLowestLayer(Chara.LayerWave());
}

void TAviUtl2Serif::AddSerifInput(const TSerifSceneMsgItem& Msg, const TSerifCharaItem& Chara, int FrameStart,
                                  int FrameLength, int Group) {
  TAliasManagerScriptSerifInput* input = FAlias.AddSerifIn();
  // Escaped here, so the writer's own line-break pass finds nothing left to
  // change and the correction page's unescape gives the text back.
  input->SetSerif(EscapeAliasText(Msg.Voice()));
  input->SetLayer(Chara.LayerSerif());
  input->SetFrameStart(FrameStart);
  input->SetFrameLength(FrameLength);
  input->SetGroup(Group);
  KeepLowestLayer(Chara.LayerSerif());
}

void TAviUtl2Serif::KeepLowestLayer(int Layer) {
  // -1 stands for no layer yet; without that test no real layer would ever replace it.
  if (FLowestLayer == -1 || FLowestLayer > Layer) FLowestLayer = Layer;
}

QString TAviUtl2Serif::SaveSerifViewAlias(int LayerView) {
  const double fs = FrameSec(FEditor);
  FAlias.SetObjectName(QString());
  FAlias.Clear();
  TAliasManagerScriptSerifOutput* view = FAlias.AddSerifOut();
  view->SetLayerView(LayerView);
  view->SetFrameStart(int(RoundFrames(0 / fs)));
  // Five seconds at 1/30 per frame make 150 frames.
  view->SetFrameLength(int(RoundFrames(5 / fs)));
  FAlias.SaveToAlias();
  return FAlias.FileName();
}

bool TAviUtl2Serif::SerifObjectExists(const TSerifSceneMsgItem& Msg) {
  // Only the position is compared: whatever object lies there counts, whatever its text.
  return FEditor.FindObjectAt(Msg.Layer(), Msg.FrameStart()) != nullptr;
}

QString TAviUtl2Serif::GetSerifText(int Layer, int Frame) {
  const TEditObjectHandle object = FEditor.FindObjectAt(Layer, Frame);
  QString value;
  if (!object || !FEditor.GetItemValue(object, kSerifEffect, kSerifItem, value)) return QString();
  return UnescapeAliasText(value);
}

bool TAviUtl2Serif::SetSerifText(int Layer, int Frame, const QString& Text) {
  const TEditObjectHandle object = FEditor.FindObjectAt(Layer, Frame);
  if (!object) return false;
  FEditor.SetItemValue(object, kSerifEffect, kSerifItem, EscapeAliasText(Text));
  return true;
}
