#pragma once

#include "host/editorlink.h"
#include "music/musiceditor.h"

// The music tool's editor operations over the editor link of the host
// library. The beat-synced copies see only TMusicEditor, so tests can stand
// in for the editor; this passes each call to the link.
class TMusicHostEditor : public TMusicEditor {
 public:
  bool InEditor() override { return GAviUtl2Plugin && GEditHandle; }
  double GetFrameSec() override { return ::GetFrameSec(); }
  TEditObjectHandle CreateAliasObject(int Frame, int Length, int Layer, const QString& AliasText) override {
    return ::CreateAliasObject(Frame, Length, Layer, AliasText);
  }
  TEditObjectHandle FindObjectAt(int Layer, int Frame) override { return ::FindObjectAt(Layer, Frame); }
  QString GetObjectAliasText(TEditObjectHandle Object) override { return ::GetObjectAliasText(Object); }
  void DeleteEditorObject(TEditObjectHandle Object) override { ::DeleteEditorObject(Object); }
};
