#pragma once

#include <QString>

#include "host/editorinterface.h"

// The thin wrappers through which every tool reaches the editor. Without an
// edit handle (the desktop program, or before RegisterPlugin) each returns
// its neutral result at once; so does a call while the editor gives no edit
// info. User-interface thread only; a wrapper called while another one waits
// for the editor gets its neutral result.

// True only inside the editor, from RegisterPlugin on.
extern bool GAviUtl2Plugin;
// The editor's edit handle; null in the desktop program.
extern TEditHandle* GEditHandle;
// The editor's function table as RegisterPlugin received it.
extern const THostAppTable* HostRef;

// Inserts the objects of an alias text at Layer and Frame; the editor's new
// object, or null. The editor takes the arguments as (text, layer, frame,
// Length).
TEditObjectHandle CreateAliasObject(int Frame, int Length, int Layer, const QString& AliasText);
TEditObjectHandle FindObjectAt(int Layer, int Frame);
TEditObjectHandle GetFocusedObject();
void FocusObject(TEditObjectHandle Object);
void DeleteEditorObject(TEditObjectHandle Object);
// The object's alias text; empty when the editor gives none.
QString GetObjectAliasText(TEditObjectHandle Object);
// True and the item's value when the editor has one; false and "" otherwise.
bool GetItemValue(TEditObjectHandle Object, const QString& Effect, const QString& Item, QString& Value);
bool SetItemValue(TEditObjectHandle Object, const QString& Effect, const QString& Item, const QString& Value);
int GetCursorFrame();
// Cursor frame × scale / rate, the product in 64 bits; frame / 30 while the
// editor reports no usable rate or scale.
double GetCursorSec();
// Moves the cursor to Frame on the cursor's own layer.
void SetCursorFrame(int Frame);
// Moves the cursor to Frame on its own layer, then focuses the object found
// at Layer and Frame, if any.
void SelectObjectAt(int Layer, int Frame);
// Scale / rate; 1/30 without a usable rate and scale.
double GetFrameSec();
