#pragma once

#include <QString>

#include "host/editorinterface.h"

// The editor operations the dialogue tool uses, as one narrow interface: the
// tool's model stays free of the host library, and tests can stand in for
// the editor. THostSerifEditor (serifhosteditor.h) passes each call to the
// editor link; in the desktop program every call there gives its neutral
// result. User-interface thread only.
class TSerifEditor {
 public:
  virtual ~TSerifEditor() = default;

  // Seconds per frame; 1/30 when the editor reports none.
  virtual double GetFrameSec() = 0;
  virtual int GetCursorFrame() = 0;
  virtual double GetCursorSec() = 0;
  // Inserts the objects of an alias text; the editor's new object, or null.
  virtual TEditObjectHandle CreateAliasObject(int Frame, int Length, int Layer, const QString& AliasText) = 0;
  // Moves the cursor to Frame on the cursor's own layer.
  virtual void SetCursorFrame(int Frame) = 0;
  virtual TEditObjectHandle FindObjectAt(int Layer, int Frame) = 0;
  // True and the item's value when the editor has one; false and "" otherwise.
  virtual bool GetItemValue(TEditObjectHandle Object, const QString& Effect, const QString& Item,
                            QString& Value) = 0;
  virtual bool SetItemValue(TEditObjectHandle Object, const QString& Effect, const QString& Item,
                            const QString& Value) = 0;
};
