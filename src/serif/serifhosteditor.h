#pragma once

#include "host/editorlink.h"
#include "serif/serifeditor.h"

// The dialogue tool's editor operations over the editor link of the host
// library. Header only, so that the dialogue model does not link the host
// library: include it only where plenvik_host is linked (the tool's window,
// the deliverables, tests that drive the simulated editor).
class THostSerifEditor : public TSerifEditor {
 public:
  double GetFrameSec() override { return ::GetFrameSec(); }
  int GetCursorFrame() override { return ::GetCursorFrame(); }
  double GetCursorSec() override { return ::GetCursorSec(); }
  TEditObjectHandle CreateAliasObject(int Frame, int Length, int Layer, const QString& AliasText) override {
    return ::CreateAliasObject(Frame, Length, Layer, AliasText);
  }
  void SetCursorFrame(int Frame) override { ::SetCursorFrame(Frame); }
  TEditObjectHandle FindObjectAt(int Layer, int Frame) override { return ::FindObjectAt(Layer, Frame); }
  bool GetItemValue(TEditObjectHandle Object, const QString& Effect, const QString& Item,
                    QString& Value) override {
    return ::GetItemValue(Object, Effect, Item, Value);
  }
  bool SetItemValue(TEditObjectHandle Object, const QString& Effect, const QString& Item,
                    const QString& Value) override {
    return ::SetItemValue(Object, Effect, Item, Value);
  }
};
