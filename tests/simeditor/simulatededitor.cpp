/*
 * Answers a plug-in's calls out of an in-memory timeline and logs them. The constructor fills
 * three slot arrays with the static functions of TEntries: the host table leads to the edit
 * handle, the handle's first slot runs a procedure with a section, and the section's slots reach
 * the timeline's objects. Those functions get no context argument, so they find the instance
 * through GEditor, and each logs its call before it checks anything. Load must have returned true
 * before the calls that forward to the plug-in's exports are used.
 */
#include "simeditor/simulatededitor.h"

#include <dlfcn.h>

#include <QRegularExpression>
#include <algorithm>

namespace {

// Set by the constructor. Apart from ReservedSlot the entries use it unchecked, so the plug-in may
// call them only while an instance lives.
TSimulatedEditor* GEditor = nullptr;

using TSectionProc = void (*)(TEditSection*);

// The plug-in's exports, looked up once: the library stays loaded for the
// whole test program, since Qt keeps pointers into it.
struct TExports {
  // Null until a dlopen succeeds; Load also reads it as the sign that the exports were already
  // looked up.
  void* Library = nullptr;
  std::int32_t (*InitializePlugin)(std::uint32_t) = nullptr;
  void (*RegisterPlugin)(const THostAppTable*) = nullptr;
  void (*UninitializePlugin)() = nullptr;
  void (*InitializeLogger)(void*) = nullptr;
} GExports;

// A null argument is logged as "<null>", so a test can tell it from an empty text.
QString Wide(const char16_t* Text) { return Text ? QString::fromUtf16(Text) : QStringLiteral("<null>"); }
QString Utf8(const char* Text) { return Text ? QString::fromUtf8(Text) : QStringLiteral("<null>"); }
QString Pointer(const void* Value) {
  return Value ? QStringLiteral("0x%1").arg(quintptr(Value), 0, 16) : QStringLiteral("null");
}

// Slot numbers (byte offset / 8) of the entries the plug-in uses.
constexpr int kSetPluginInformation = 0x00 / 8, kRegisterWindowClient = 0x38 / 8,
              kCreateEditHandle = 0x40 / 8, kRegisterEditMenu = 0x70 / 8;
// Slots of the section table. The highest, 0xa8 / 8 = 21, is the last of the 22 in FSectionSlots,
// so a higher offset needs a larger array. kInfo holds a data pointer, the others functions.
constexpr int kInfo = 0x00 / 8, kCreateObjectFromAlias = 0x08 / 8, kFindObject = 0x10 / 8,
              kGetObjectAlias = 0x28 / 8, kGetObjectItemValue = 0x30 / 8, kSetObjectItemValue = 0x38 / 8,
              kDeleteObject = 0x48 / 8, kGetFocusObject = 0x50 / 8, kSetFocusObject = 0x58 / 8,
              kSetCursorLayerFrame = 0xa8 / 8;
// Edit-info fields as 32-bit words (byte offset / 4).
constexpr int kInfoSize = 0, kInfoRate = 0x08 / 4, kInfoScale = 0x0c / 4, kInfoFrame = 0x14 / 4,
              kInfoLayer = 0x18 / 4;

// A reserved slot: reached only through a wrong offset.
void ReservedSlot() {
  // Appends to Calls directly because Record is private to the class. The arguments stay empty:
  // nothing is known of what the caller passed.
  if (GEditor) GEditor->Calls.append({QStringLiteral("ReservedSlot"), {}});
}

template <size_t N>
void FillReserved(void* (&Slots)[N]) {
  // Overwrites every slot, so it has to run before the real entries are put in.
  for (void*& slot : Slots) slot = reinterpret_cast<void*>(&ReservedSlot);
}

// Writes the form that PlaceAlias reads. An object from 10 to 40 with a mid point at 25 gives
// "frame=10,25,40"; layer and frames are the absolute ones of the timeline, and group 0 leaves its
// line out.
QString ObjectAliasText(const TSimulatedEditor::TObject& Object) {
  QStringList lines = {QStringLiteral("[0]"), QStringLiteral("layer=%1").arg(Object.Layer)};
  QString frame = QStringLiteral("frame=%1").arg(Object.FrameStart);
  for (int mid : Object.Mids) frame += QStringLiteral(",%1").arg(mid);
  lines << frame + QStringLiteral(",%1").arg(Object.FrameEnd);
  if (Object.Group != 0) lines << QStringLiteral("group=%1").arg(Object.Group);
  for (int i = 0; i < Object.Sections.size(); ++i) {
    lines << QStringLiteral("[0.%1]").arg(i) << QStringLiteral("effect.name=") + Object.Sections[i].Effect;
    for (const TSimulatedEditor::TItem& item : Object.Sections[i].Items)
      lines << item.Name + u'=' + item.Value;
  }
  return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

}  // namespace

// The editor's entry points; each records its call and answers from the
// timeline, or null when told to fail.
struct TSimulatedEditor::TEntries {
  static void SetPluginInformation(const char16_t* Information) {
    GEditor->Record(QStringLiteral("SetPluginInformation"), {Wide(Information)});
    GEditor->Information << Wide(Information);
  }
  static void RegisterWindowClient(const char16_t* Name, void* Window) {
    GEditor->Record(QStringLiteral("RegisterWindowClient"), {Wide(Name), Pointer(Window)});
    GEditor->WindowClientName = Wide(Name);
    GEditor->WindowClient = Window;
  }
  static TEditHandle* CreateEditHandle() {
    GEditor->Record(QStringLiteral("CreateEditHandle"), {});
    // The handle points into the instance itself, so it is good only as long as the instance
    // lives.
    return GEditor->NoEditHandle ? nullptr : GEditor->EditHandle();
  }
  static void RegisterEditMenu(const char16_t* Name, TSectionProc Proc) {
    GEditor->Record(QStringLiteral("RegisterEditMenu"), {Wide(Name), Pointer(reinterpret_cast<void*>(Proc))});
    GEditor->EditMenuName = Wide(Name);
    GEditor->FEditMenuProc = Proc;
  }
  static bool CallEditSection(TSectionProc Proc) {
    GEditor->Record(QStringLiteral("CallEditSection"), {});
    // Stored before the null check: a null Proc also replaces the earlier one, and
    // RepeatLastSectionCall then does nothing.
    GEditor->FLastSectionProc = Proc;
    if (!Proc) return false;
    Proc(GEditor->Section());
    // Section() is evaluated again, so a change of NullEditInfo made during the first callback
    // shows in the second.
    if (GEditor->CallSectionTwice) Proc(GEditor->Section());
    return true;
  }
  static TEditObject* CreateObjectFromAlias(const char* Alias, std::int32_t Layer, std::int32_t Frame,
                                            std::int32_t Length) {
    // Length is only logged. The placed object keeps the length that its alias text gives.
    GEditor->Record(QStringLiteral("CreateObjectFromAlias"),
                    {Utf8(Alias), QString::number(Layer), QString::number(Frame), QString::number(Length)});
    if (GEditor->NullResults || !Alias) return nullptr;
    return Handle(GEditor->PlaceAlias(QByteArray(Alias), Layer, Frame));
  }
  static TEditObject* FindObject(std::int32_t Layer, std::int32_t Frame) {
    GEditor->Record(QStringLiteral("FindObject"), {QString::number(Layer), QString::number(Frame)});
    if (GEditor->NullResults) return nullptr;
    // Both ends count as inside: an object from 0 to 29 is found at frame 29 but not at 30. Where
    // objects overlap, the one created first wins.
    for (TObject* object : GEditor->Objects())
      if (object->Layer == Layer && object->FrameStart <= Frame && Frame <= object->FrameEnd)
        return Handle(object);
    return nullptr;
  }
  static const char* GetObjectAlias(TEditObject* Object) {
    GEditor->Record(QStringLiteral("GetObjectAlias"), {Pointer(Object)});
    // Looked up before use, so a deleted or unknown handle answers null and is never dereferenced.
    TObject* object = GEditor->Live(Object);
    if (GEditor->NullResults || !object) return nullptr;
    // GetObjectItemValue writes to the same buffer, so the returned pointer holds only until the
    // next answer of either entry; a caller must copy the text before it asks again.
    GEditor->FAnswer = object->AliasText ? *object->AliasText : ObjectAliasText(*object).toUtf8();
    return GEditor->FAnswer.constData();
  }
  static const char* GetObjectItemValue(TEditObject* Object, const char16_t* Effect, const char16_t* Item) {
    GEditor->Record(QStringLiteral("GetObjectItemValue"), {Pointer(Object), Wide(Effect), Wide(Item)});
    TSection* section = GEditor->FindSection(Object, Wide(Effect));
    if (GEditor->NullResults || !section) return nullptr;
    for (const TItem& item : section->Items)
      if (item.Name == Wide(Item)) {
        GEditor->FAnswer = item.Value.toUtf8();
        return GEditor->FAnswer.constData();
      }
    return nullptr;
  }
  static bool SetObjectItemValue(TEditObject* Object, const char16_t* Effect, const char16_t* Item,
                                 const char* Value) {
    GEditor->Record(QStringLiteral("SetObjectItemValue"),
                    {Pointer(Object), Wide(Effect), Wide(Item), Utf8(Value)});
    // Changes only an item the section already has. An unknown effect or item answers false and
    // adds nothing.
    TSection* section = GEditor->FindSection(Object, Wide(Effect));
    if (GEditor->NullResults || !section || !Value) return false;
    for (TItem& item : section->Items)
      if (item.Name == Wide(Item)) {
        item.Value = QString::fromUtf8(Value);
        return true;
      }
    return false;
  }
  static void DeleteObject(TEditObject* Object) {
    GEditor->Record(QStringLiteral("DeleteObject"), {Pointer(Object)});
    if (TObject* object = GEditor->Live(Object)) {
      // The object is only marked, while FObjects goes on owning it. A test can still read it
      // through its pointer, and its address can't be reused by a new object, so an old handle
      // stays recognisably dead.
      GEditor->FDeleted.push_back(object);
      // Otherwise GetFocusObject would go on answering the handle of a deleted object.
      if (GEditor->FFocus == object) GEditor->FFocus = nullptr;
    }
  }
  static TEditObject* GetFocusObject() {
    GEditor->Record(QStringLiteral("GetFocusObject"), {});
    return GEditor->NullResults ? nullptr : Handle(GEditor->FFocus);
  }
  static void SetFocusObject(TEditObject* Object) {
    GEditor->Record(QStringLiteral("SetFocusObject"), {Pointer(Object)});
    // A null, deleted or unknown handle leaves the focus where it was.
    if (TObject* object = GEditor->Live(Object)) GEditor->FFocus = object;
  }
  static void SetCursorLayerFrame(std::int32_t Layer, std::int32_t Frame) {
    GEditor->Record(QStringLiteral("SetCursorLayerFrame"), {QString::number(Layer), QString::number(Frame)});
    // Writes into FInfo, the very array a section points to, so the plug-in sees the new cursor
    // within the same section.
    GEditor->SetCursor(Layer, Frame);
  }
};

QString TSimulatedEditor::TSection::Value(const QString& Name) const {
  for (const TItem& item : Items)
    if (item.Name == Name) return item.Value;
  return QString();
}

TSimulatedEditor::TSimulatedEditor() {
  // The newest instance takes over all entries, including calls made through an older instance's
  // tables.
  GEditor = this;
  FillReserved(FHostSlots);
  FillReserved(FHandleSlots);
  FillReserved(FSectionSlots);
  FHostSlots[kSetPluginInformation] = reinterpret_cast<void*>(&TEntries::SetPluginInformation);
  FHostSlots[kRegisterWindowClient] = reinterpret_cast<void*>(&TEntries::RegisterWindowClient);
  FHostSlots[kCreateEditHandle] = reinterpret_cast<void*>(&TEntries::CreateEditHandle);
  FHostSlots[kRegisterEditMenu] = reinterpret_cast<void*>(&TEntries::RegisterEditMenu);
  FHandleSlots[0] = reinterpret_cast<void*>(&TEntries::CallEditSection);
  FSectionSlots[kCreateObjectFromAlias] = reinterpret_cast<void*>(&TEntries::CreateObjectFromAlias);
  FSectionSlots[kFindObject] = reinterpret_cast<void*>(&TEntries::FindObject);
  FSectionSlots[kGetObjectAlias] = reinterpret_cast<void*>(&TEntries::GetObjectAlias);
  FSectionSlots[kGetObjectItemValue] = reinterpret_cast<void*>(&TEntries::GetObjectItemValue);
  FSectionSlots[kSetObjectItemValue] = reinterpret_cast<void*>(&TEntries::SetObjectItemValue);
  FSectionSlots[kDeleteObject] = reinterpret_cast<void*>(&TEntries::DeleteObject);
  FSectionSlots[kGetFocusObject] = reinterpret_cast<void*>(&TEntries::GetFocusObject);
  FSectionSlots[kSetFocusObject] = reinterpret_cast<void*>(&TEntries::SetFocusObject);
  FSectionSlots[kSetCursorLayerFrame] = reinterpret_cast<void*>(&TEntries::SetCursorLayerFrame);
  // Words the plug-in must not read carry values no project has.
  std::fill(std::begin(FInfo), std::end(FInfo), -77777);
  // 0x1c is 28 bytes, that is words 0 to 6, which ends with the layer word at 0x18 / 4 = 6. This
  // and the two setters below must follow the fill, which would overwrite them.
  FInfo[kInfoSize] = 0x1c;
  SetRateScale(30, 1);
  SetCursor(0, 0);
}

TSimulatedEditor::~TSimulatedEditor() {
  // Leaves the pointer alone when a newer instance has already taken it over.
  if (GEditor == this) GEditor = nullptr;
}

bool TSimulatedEditor::Load(const QString& Library, QString* Error) {
  // Once a library is loaded, later calls ignore the path and only check the exports again. A
  // failed dlopen leaves Library null, so the next call tries anew.
  if (!GExports.Library) {
    // RTLD_NOW makes unresolved functions fail here instead of in the middle of a test; RTLD_LOCAL
    // keeps the plug-in's symbols from resolving those of libraries loaded later.
    void* library = dlopen(Library.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
      if (Error) *Error = QString::fromLocal8Bit(dlerror());
      return false;
    }
    GExports.Library = library;
    GExports.InitializePlugin =
        reinterpret_cast<decltype(GExports.InitializePlugin)>(dlsym(library, "InitializePlugin"));
    GExports.RegisterPlugin =
        reinterpret_cast<decltype(GExports.RegisterPlugin)>(dlsym(library, "RegisterPlugin"));
    GExports.UninitializePlugin =
        reinterpret_cast<decltype(GExports.UninitializePlugin)>(dlsym(library, "UninitializePlugin"));
    GExports.InitializeLogger =
        reinterpret_cast<decltype(GExports.InitializeLogger)>(dlsym(library, "InitializeLogger"));
  }
  const bool complete = GExports.InitializePlugin && GExports.RegisterPlugin && GExports.UninitializePlugin &&
                        GExports.InitializeLogger;
  if (!complete && Error) *Error = QStringLiteral("the plug-in lacks one of its four exports");
  return complete;
}

std::int32_t TSimulatedEditor::InitializePlugin(std::uint32_t Version) {
  return GExports.InitializePlugin(Version);
}
void TSimulatedEditor::RegisterPlugin() { RegisterPlugin(FHostSlots); }
// Passes the pointer on unchanged and unchecked, which is what lets a test hand over null.
void TSimulatedEditor::RegisterPlugin(const void* Table) {
  GExports.RegisterPlugin(static_cast<const THostAppTable*>(Table));
}
void TSimulatedEditor::UninitializePlugin() { GExports.UninitializePlugin(); }
void TSimulatedEditor::InitializeLogger(void* Logger) { GExports.InitializeLogger(Logger); }

TEditHandle* TSimulatedEditor::EditHandle() { return reinterpret_cast<TEditHandle*>(FHandleSlots); }

TEditSection* TSimulatedEditor::Section() {
  // Set anew for each section, so switching NullEditInfo takes effect from the next one.
  FSectionSlots[kInfo] = NullEditInfo ? nullptr : static_cast<void*>(FInfo);
  return reinterpret_cast<TEditSection*>(FSectionSlots);
}

void TSimulatedEditor::SetRateScale(int Rate, int Scale) {
  FInfo[kInfoRate] = Rate;
  FInfo[kInfoScale] = Scale;
}

void TSimulatedEditor::SetCursor(int Layer, int Frame) {
  FInfo[kInfoLayer] = Layer;
  FInfo[kInfoFrame] = Frame;
}

int TSimulatedEditor::CursorLayer() const { return FInfo[kInfoLayer]; }
int TSimulatedEditor::CursorFrame() const { return FInfo[kInfoFrame]; }

// Calls the procedure directly, so no CallEditSection is added to the log.
void TSimulatedEditor::RepeatLastSectionCall() {
  if (FLastSectionProc) FLastSectionProc(Section());
}

void TSimulatedEditor::ClickEditMenu(bool NullSection) {
  if (FEditMenuProc) FEditMenuProc(NullSection ? nullptr : Section());
}

TSimulatedEditor::TObject* TSimulatedEditor::AddObject(int Layer, int FrameStart, int FrameEnd) {
  auto object = std::make_unique<TObject>();
  object->Layer = Layer;
  object->FrameStart = FrameStart;
  object->FrameEnd = FrameEnd;
  // Held by unique_ptr so that the returned pointer, which also serves as the handle, survives
  // growth of the vector.
  FObjects.push_back(std::move(object));
  return FObjects.back().get();
}

std::vector<TSimulatedEditor::TObject*> TSimulatedEditor::Objects() const {
  std::vector<TObject*> live;
  for (const auto& object : FObjects)
    if (std::find(FDeleted.begin(), FDeleted.end(), object.get()) == FDeleted.end())
      live.push_back(object.get());
  return live;
}

TSimulatedEditor::TObject* TSimulatedEditor::Live(TEditObject* Handle) const {
  // Compares addresses only, so any handle value may be passed.
  for (TObject* object : Objects())
    if (TSimulatedEditor::Handle(object) == Handle) return object;
  return nullptr;
}

TSimulatedEditor::TSection* TSimulatedEditor::FindSection(TEditObject* Handle, const QString& Effect) const {
  TObject* object = Live(Handle);
  if (!object) return nullptr;
  // The first section with that effect name wins; a second one of the same name can't be reached
  // through the entries.
  for (TSection& section : object->Sections)
    if (section.Effect == Effect) return &section;
  return nullptr;
}

// Works in two passes: it parses all objects with the positions in the text, then shifts them
// together, so their distances to each other stay. The shift needs the lowest layer and earliest
// frame, known only once everything is read.
TSimulatedEditor::TObject* TSimulatedEditor::PlaceAlias(const QByteArray& Alias, int Layer, int Frame) {
  static const QRegularExpression objectHeader(QStringLiteral("^\\[([^.\\]]+)\\]$"));
  // "[0.1]" opens a section and "[0]" an object. The numbers themselves are not used: sections are
  // kept in the order in which they appear.
  static const QRegularExpression sectionHeader(QStringLiteral("^\\[(.+)\\.(\\d+)\\]$"));
  std::vector<std::unique_ptr<TObject>> parsed;
  TSection* section = nullptr;
  for (const QString& raw :
       QString::fromUtf8(Alias).split(QRegularExpression(QStringLiteral("\r\n|\n|\r")))) {
    const QString line = raw.trimmed();
    if (line.isEmpty()) continue;
    if (sectionHeader.match(line).hasMatch() && !parsed.empty()) {
      parsed.back()->Sections.append(TSection());
      // Taken again after each append, since appending may move the list's elements.
      section = &parsed.back()->Sections.back();
      continue;
    }
    if (objectHeader.match(line).hasMatch()) {
      parsed.push_back(std::make_unique<TObject>());
      // Keys that follow belong to the new object itself until its first section; a pointer kept
      // here would send them to the previous object.
      section = nullptr;
      continue;
    }
    // Splits at the first equals sign, so "a=b=c" gives key "a" and value "b=c". Lines without
    // one, or before the first object, are skipped.
    const qsizetype equals = line.indexOf(u'=');
    if (parsed.empty() || equals < 0) continue;
    const QString key = line.left(equals), value = line.mid(equals + 1);
    TObject& object = *parsed.back();
    // Tested first, so a key such as "layer" inside a section is an ordinary item and doesn't move
    // the object.
    if (section) {
      if (key == QStringLiteral("effect.name"))
        section->Effect = value;
      else
        section->Items.append({key, value});
    } else if (key == QStringLiteral("layer")) {
      object.Layer = value.toInt();
    } else if (key == QStringLiteral("group")) {
      object.Group = value.toInt();
    } else if (key == QStringLiteral("frame")) {
      // "10,25,40" gives start 10, end 40 and mid point 25; "10,40" has no mid points, and a lone
      // "10" is both start and end.
      const QStringList frames = value.split(u',');
      object.FrameStart = frames.first().toInt();
      object.FrameEnd = frames.last().toInt();
      for (qsizetype i = 1; i + 1 < frames.size(); ++i) object.Mids.append(frames[i].toInt());
    }
  }
  if (parsed.empty()) return nullptr;
  int lowestLayer = parsed.front()->Layer, earliestFrame = parsed.front()->FrameStart;
  for (const auto& object : parsed) {
    lowestLayer = std::min(lowestLayer, object->Layer);
    earliestFrame = std::min(earliestFrame, object->FrameStart);
  }
  // Taken before the loop moves the pointers out, after which parsed.front() is null. The object
  // itself stays where it is.
  TObject* first = parsed.front().get();
  for (auto& object : parsed) {
    // With objects on layers 3 and 5 and Layer 1, they land on 1 and 3. Likewise starts of 20 and
    // 50 with Frame 100 shift by 80, to 100 and 130.
    object->Layer += Layer - lowestLayer;
    const int shift = Frame - earliestFrame;
    object->FrameStart += shift;
    object->FrameEnd += shift;
    for (int& mid : object->Mids) mid += shift;
    FObjects.push_back(std::move(object));
  }
  return first;
}

void TSimulatedEditor::Record(const QString& Entry, const QStringList& Args) { Calls.append({Entry, Args}); }

QStringList TSimulatedEditor::CallNames() const {
  QStringList names;
  for (const TCall& call : Calls) names << call.Entry;
  return names;
}
