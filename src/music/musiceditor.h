#pragma once

#include <QString>

#include "host/editorinterface.h"

// The editor operations of the music tool's beat-synced copies, as one
// narrow interface: the model stays free of the host library and tests can
// stand in for the editor. TMusicHostEditor (musichosteditor.h) passes each
// call to the editor link. User-interface thread only.
class TMusicEditor {
 public:
  virtual ~TMusicEditor() = default;

  // True inside the editor: objects can be placed and found there. False in
  // the desktop program, where copies go to the editor as a file to drag.
  virtual bool InEditor() = 0;
  // Seconds per frame; 1/30 when the editor reports none.
  virtual double GetFrameSec() = 0;
  // Inserts the objects of an alias text; the editor's new object, or null.
  virtual TEditObjectHandle CreateAliasObject(int Frame, int Length, int Layer, const QString& AliasText) = 0;
  virtual TEditObjectHandle FindObjectAt(int Layer, int Frame) = 0;
  // The object's alias text; empty when the editor gives none.
  virtual QString GetObjectAliasText(TEditObjectHandle Object) = 0;
  virtual void DeleteEditorObject(TEditObjectHandle Object) = 0;
};
