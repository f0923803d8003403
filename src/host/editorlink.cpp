/*
 * Wraps the editor's edit section in plain functions that take and return Qt types. They pass a
 * closure to InEditSection, which leaves it in GCurrentCall for SectionProc to run. The editor
 * calls back before CallEditSection returns, so the closures can capture locals by reference.
 * Results start at a neutral value and keep it when the section does not run or the table entry is
 * null. GCurrentCall is shared without a lock, so calls must not overlap between threads.
 */
#include "host/editorlink.h"

#include <functional>

bool GAviUtl2Plugin = false;
TEditHandle* GEditHandle = nullptr;
const THostAppTable* HostRef = nullptr;

namespace {

// Frame length assumed when the editor gives no usable rate.
constexpr double kDefaultFrameSec = 1.0 / 30.0;

// The editor's section procedure receives only the section, so the call in
// progress is handed over here: set before CallEditSection, cleared after.
struct TSectionCall {
  std::function<void(TEditSection&)> Body;
  bool Done = false;
};
TSectionCall* GCurrentCall = nullptr;

void SectionProc(TEditSection* Section) {
  TSectionCall* call = GCurrentCall;
  // A callback after the call returned, a second one for the same call, or a
  // section without edit info is ignored.
  if (!call || call->Done || !Section || !Section->Info) return;
  // Set before Body runs, so a repeated callback is refused even when Body throws.
  call->Done = true;
  try {
    call->Body(*Section);
  } catch (...) {
    // Nothing may unwind into the editor; the caller sees its neutral result.
  }
}

// Runs Body inside the editor's edit section; false when it did not run.
bool InEditSection(const std::function<void(TEditSection&)>& Body) {
  // A call in progress also refuses a new one, so a Body must not use the functions below: they
  // would return their neutral results.
  if (!GEditHandle || !GEditHandle->CallEditSection || GCurrentCall) return false;
  TSectionCall call{Body};
  GCurrentCall = &call;
  // The editor's own return value is not used; Done tells whether Body was started.
  GEditHandle->CallEditSection(&SectionProc);
  // The call object is a local, so the pointer must be cleared before it goes out of scope.
  GCurrentCall = nullptr;
  return call.Done;
}

QString FromUtf8(const char* Text) { return Text ? QString::fromUtf8(Text) : QString(); }

struct TRateScale {
  int Rate = 0, Scale = 0, Frame = 0;
};

// All fields stay 0 when the section does not run, and the callers take a Rate or Scale of 0 as
// unknown.
TRateScale ReadEditInfo() {
  TRateScale info;
  InEditSection([&](TEditSection& Section) {
    info.Rate = Section.Info->Rate;
    info.Scale = Section.Info->Scale;
    info.Frame = Section.Info->Frame;
  });
  return info;
}

}  // namespace

TEditObjectHandle CreateAliasObject(int Frame, int Length, int Layer, const QString& AliasText) {
  TEditObjectHandle result = nullptr;
  // The named array keeps the UTF-8 bytes alive during the editor's call. Note that the editor's
  // entry takes layer, frame, length, in another order than this function.
  const QByteArray alias = AliasText.toUtf8();
  InEditSection([&](TEditSection& Section) {
    if (Section.CreateObjectFromAlias)
      result = Section.CreateObjectFromAlias(alias.constData(), Layer, Frame, Length);
  });
  return result;
}

TEditObjectHandle FindObjectAt(int Layer, int Frame) {
  TEditObjectHandle result = nullptr;
  InEditSection([&](TEditSection& Section) {
    if (Section.FindObject) result = Section.FindObject(Layer, Frame);
  });
  return result;
}

TEditObjectHandle GetFocusedObject() {
  TEditObjectHandle result = nullptr;
  InEditSection([&](TEditSection& Section) {
    if (Section.GetFocusObject) result = Section.GetFocusObject();
  });
  return result;
}

void FocusObject(TEditObjectHandle Object) {
  InEditSection([&](TEditSection& Section) {
    if (Section.SetFocusObject) Section.SetFocusObject(Object);
  });
}

void DeleteEditorObject(TEditObjectHandle Object) {
  InEditSection([&](TEditSection& Section) {
    if (Section.DeleteObject) Section.DeleteObject(Object);
  });
}

QString GetObjectAliasText(TEditObjectHandle Object) {
  QString result;
  InEditSection([&](TEditSection& Section) {
    // The text is copied while the section is still open, so no pointer into the editor's memory
    // gets out.
    if (Section.GetObjectAlias) result = FromUtf8(Section.GetObjectAlias(Object));
  });
  return result;
}

bool GetItemValue(TEditObjectHandle Object, const QString& Effect, const QString& Item, QString& Value) {
  bool found = false;
  // Cleared first, so a caller that gets false finds an empty Value and not its old one.
  Value.clear();
  InEditSection([&](TEditSection& Section) {
    if (!Section.GetObjectItemValue) return;
    // utf16() gives zero-terminated text, as the editor expects; the cast only changes the name of
    // the 16-bit unit type.
    const char* text = Section.GetObjectItemValue(Object, reinterpret_cast<const char16_t*>(Effect.utf16()),
                                                  reinterpret_cast<const char16_t*>(Item.utf16()));
    // Null means that there is no value, whereas an empty text is a found value.
    if (text) {
      found = true;
      Value = QString::fromUtf8(text);
    }
  });
  return found;
}

bool SetItemValue(TEditObjectHandle Object, const QString& Effect, const QString& Item,
                  const QString& Value) {
  bool done = false;
  const QByteArray value = Value.toUtf8();
  InEditSection([&](TEditSection& Section) {
    if (Section.SetObjectItemValue)
      done = Section.SetObjectItemValue(Object, reinterpret_cast<const char16_t*>(Effect.utf16()),
                                        reinterpret_cast<const char16_t*>(Item.utf16()), value.constData());
  });
  return done;
}

int GetCursorFrame() { return ReadEditInfo().Frame; }

double GetCursorSec() {
  const TRateScale info = ReadEditInfo();
  if (info.Rate <= 0 || info.Scale <= 0) return info.Frame * kDefaultFrameSec;
  // Frame 300 at Rate 30000 and Scale 1001 gives 300300 / 30000 = 10.01 seconds. The product is
  // taken in 64 bits because frame 3000000 would already exceed an int at that scale.
  return double(qint64(info.Frame) * info.Scale) / info.Rate;
}

void SetCursorFrame(int Frame) {
  InEditSection([&](TEditSection& Section) {
    // The cursor's present layer is passed back, so only the frame changes.
    if (Section.SetCursorLayerFrame) Section.SetCursorLayerFrame(Section.Info->Layer, Frame);
  });
}

void SelectObjectAt(int Layer, int Frame) {
  // Three edit sections run one after the other, since they cannot be nested. The cursor moves
  // even when no object is found there.
  SetCursorFrame(Frame);
  if (TEditObjectHandle object = FindObjectAt(Layer, Frame)) FocusObject(object);
}

double GetFrameSec() {
  const TRateScale info = ReadEditInfo();
  if (info.Rate <= 0 || info.Scale <= 0) return kDefaultFrameSec;
  // The inverse of the frame rate: 1001 / 30000 is about 0.03337 seconds.
  return double(info.Scale) / info.Rate;
}
