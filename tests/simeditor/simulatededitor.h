#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// The editor's own types, by name only: the tables below are raw slot arrays
// laid out at the editor's byte offsets, not our header's structs, so a wrong
// offset in our header shows as a wrong call.
extern "C" {
struct TEditObject;
struct TEditSection;
struct TEditHandle;
struct THostAppTable;
}

// A stand-in for the AviUtl2 editor in tests: it loads the plug-in (or hands
// its edit handle to the wrappers linked into a test), answers every entry
// the plug-in uses from an in-memory timeline, and records every call with
// its decoded arguments. One instance at a time, on the test's thread.
class TSimulatedEditor {
 public:
  struct TItem {
    QString Name, Value;
  };
  struct TSection {
    QString Effect;
    QList<TItem> Items;
    // The value of an item, or a null string when the section has none.
    QString Value(const QString& Name) const;
  };
  struct TObject {
    int Layer = 0, FrameStart = 0, FrameEnd = 0, Group = 0;
    QList<int> Mids;
    QList<TSection> Sections;
    // When set, GetObjectAlias answers exactly this text.
    std::optional<QByteArray> AliasText;
  };
  struct TCall {
    QString Entry;
    QStringList Args;
  };

  TSimulatedEditor();
  ~TSimulatedEditor();
  TSimulatedEditor(const TSimulatedEditor&) = delete;
  TSimulatedEditor& operator=(const TSimulatedEditor&) = delete;

  // Loads the plug-in library once per process (dlopen) and finds its four
  // exports; false with a message when that fails.
  bool Load(const QString& Library, QString* Error = nullptr);
  std::int32_t InitializePlugin(std::uint32_t Version);
  void RegisterPlugin();
  // RegisterPlugin with another table than this editor's (null, for instance).
  void RegisterPlugin(const void* Table);
  void UninitializePlugin();
  void InitializeLogger(void* Logger);

  // The raw function table handed to RegisterPlugin, and the edit handle
  // that CreateEditHandle returns (for wrappers linked into a test).
  const void* FunctionTable() const { return FHostSlots; }
  TEditHandle* EditHandle();

  // Project and cursor as the edit info reports them.
  void SetRateScale(int Rate, int Scale);
  void SetCursor(int Layer, int Frame);
  int CursorLayer() const;
  int CursorFrame() const;

  // Failures on request.
  bool NullEditInfo = false;      // the section's edit info is null
  bool NullResults = false;       // every entry answers null or false
  bool NoEditHandle = false;      // CreateEditHandle answers null
  bool CallSectionTwice = false;  // CallEditSection calls back twice
  // Calls the section procedure of the last CallEditSection again, after
  // that call returned (a late callback).
  void RepeatLastSectionCall();

  // The timeline.
  TObject* AddObject(int Layer, int FrameStart, int FrameEnd);
  // Objects still on the timeline, in creation order.
  std::vector<TObject*> Objects() const;
  TObject* Focus() const { return FFocus; }
  void SetFocus(TObject* Object) { FFocus = Object; }
  static TEditObject* Handle(TObject* Object) { return reinterpret_cast<TEditObject*>(Object); }
  static TObject* FromHandle(TEditObject* Object) { return reinterpret_cast<TObject*>(Object); }
  // Reads alias text into objects, placed so that the lowest layer lands on
  // Layer and the earliest frame on Frame; the first object, or null.
  TObject* PlaceAlias(const QByteArray& Alias, int Layer, int Frame);

  // What the plug-in registered.
  QStringList Information;
  QString WindowClientName;
  void* WindowClient = nullptr;
  QString EditMenuName;
  // Calls the registered edit-menu procedure with a section, or with null.
  void ClickEditMenu(bool NullSection = false);

  // Every entry called, in order, with decoded arguments.
  QList<TCall> Calls;
  QStringList CallNames() const;
  void ClearCalls() { Calls.clear(); }

  // The editor's entry points, at their offsets (public for the table setup).
  struct TEntries;

 private:
  void Record(const QString& Entry, const QStringList& Args);
  TEditSection* Section();
  TObject* Live(TEditObject* Handle) const;
  TSection* FindSection(TEditObject* Handle, const QString& Effect) const;

  void* FHostSlots[16] = {};
  void* FHandleSlots[2] = {};
  void* FSectionSlots[22] = {};
  std::int32_t FInfo[16] = {};
  std::vector<std::unique_ptr<TObject>> FObjects;
  std::vector<TObject*> FDeleted;
  TObject* FFocus = nullptr;
  QByteArray FAnswer;  // keeps the last UTF-8 answer alive for the caller
  void (*FEditMenuProc)(TEditSection*) = nullptr;
  void (*FLastSectionProc)(TEditSection*) = nullptr;

  friend struct TEntries;
};
