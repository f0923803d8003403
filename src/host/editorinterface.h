#pragma once

// The editor's plug-in interface as this system uses it: the function table
// the editor hands to RegisterPlugin, the edit handle and the edit section
// its CallEditSection passes back. Only the entries we call are named; the
// slots between them belong to the editor and must keep their room, because
// the editor finds every entry by its byte offset (64-bit pointers).
// Wide texts are UTF-16, zero-terminated; alias text and item values UTF-8.

#include <cstddef>
#include <cstdint>

extern "C" {

// An object on the editor's timeline; only the editor looks inside.
typedef struct TEditObject* TEditObjectHandle;

// What the editor tells about the project and its cursor.
typedef struct TEditInfo {
  std::int32_t Size;
  std::int32_t Reserved04;
  std::int32_t Rate;  // frames per second = Rate / Scale
  std::int32_t Scale;
  std::int32_t Reserved10;
  std::int32_t Frame;  // cursor frame
  std::int32_t Layer;  // cursor layer
} TEditInfo;

typedef struct TEditSection {
  TEditInfo* Info;  // null: the section cannot be used
  TEditObjectHandle (*CreateObjectFromAlias)(const char* Alias, std::int32_t Layer, std::int32_t Frame,
                                             std::int32_t Length);
  TEditObjectHandle (*FindObject)(std::int32_t Layer, std::int32_t Frame);
  void* Reserved18[2];
  const char* (*GetObjectAlias)(TEditObjectHandle Object);
  const char* (*GetObjectItemValue)(TEditObjectHandle Object, const char16_t* Effect, const char16_t* Item);
  bool (*SetObjectItemValue)(TEditObjectHandle Object, const char16_t* Effect, const char16_t* Item,
                             const char* Value);
  void* Reserved40;
  void (*DeleteObject)(TEditObjectHandle Object);
  TEditObjectHandle (*GetFocusObject)();
  void (*SetFocusObject)(TEditObjectHandle Object);
  void* Reserved60[9];
  void (*SetCursorLayerFrame)(std::int32_t Layer, std::int32_t Frame);
} TEditSection;

// Called back by CallEditSection, synchronously, before it returns.
typedef void (*TEditSectionProc)(TEditSection* Section);

typedef struct TEditHandle {
  bool (*CallEditSection)(TEditSectionProc Proc);
} TEditHandle;

typedef struct THostAppTable {
  void (*SetPluginInformation)(const char16_t* Information);
  void* Reserved08[6];
  void (*RegisterWindowClient)(const char16_t* Name, void* Window);
  TEditHandle* (*CreateEditHandle)();
  void* Reserved48[5];
  void (*RegisterEditMenu)(const char16_t* Name, TEditSectionProc Proc);
} THostAppTable;

}  // extern "C"

static_assert(sizeof(void*) == 8, "the editor's tables are laid out for 64-bit pointers");
static_assert(offsetof(THostAppTable, SetPluginInformation) == 0x00);
static_assert(offsetof(THostAppTable, RegisterWindowClient) == 0x38);
static_assert(offsetof(THostAppTable, CreateEditHandle) == 0x40);
static_assert(offsetof(THostAppTable, RegisterEditMenu) == 0x70);
static_assert(offsetof(TEditHandle, CallEditSection) == 0x00);
static_assert(offsetof(TEditSection, Info) == 0x00);
static_assert(offsetof(TEditSection, CreateObjectFromAlias) == 0x08);
static_assert(offsetof(TEditSection, FindObject) == 0x10);
static_assert(offsetof(TEditSection, GetObjectAlias) == 0x28);
static_assert(offsetof(TEditSection, GetObjectItemValue) == 0x30);
static_assert(offsetof(TEditSection, SetObjectItemValue) == 0x38);
static_assert(offsetof(TEditSection, DeleteObject) == 0x48);
static_assert(offsetof(TEditSection, GetFocusObject) == 0x50);
static_assert(offsetof(TEditSection, SetFocusObject) == 0x58);
static_assert(offsetof(TEditSection, SetCursorLayerFrame) == 0xa8);
static_assert(offsetof(TEditInfo, Rate) == 0x08);
static_assert(offsetof(TEditInfo, Scale) == 0x0c);
static_assert(offsetof(TEditInfo, Frame) == 0x14);
static_assert(offsetof(TEditInfo, Layer) == 0x18);
