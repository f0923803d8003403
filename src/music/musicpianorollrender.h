#pragma once

#include "music/aviutl2render.h"
#include "music/musicpianorollrenderpasses.h"

class TMusicPianoRoll;

// The vertical layout: keyboard across the bottom, notes falling onto it.
class TMusicPianoRollRenderV {
 public:
  TMusicPianoRollVKeyList& KeyList() { return FKeyList; }
  const TMusicPianoRollVKeyList& KeyList() const { return FKeyList; }
  // Beat pass, piano pass, note pass, strike pass, onto Bitmap.
  void Render(QImage& Bitmap, const TMusicPianoRoll& Data, double Sec) const;

 private:
  // Made in this order.
  TMusicPianoRollRenderVPiano FPiano;
  TMusicPianoRollRenderVNote FNote;
  TMusicPianoRollVKeyList FKeyList;
  TMusicPianoRollRenderVBeat FBeat;
  TMusicPianoRollRenderVKeyStrike FKeyStrike;
};

// The horizontal layout: keyboard down the left edge, notes moving left.
class TMusicPianoRollRenderH {
 public:
  TMusicPianoRollHKeyList& KeyList() { return FKeyList; }
  const TMusicPianoRollHKeyList& KeyList() const { return FKeyList; }
  void Render(QImage& Bitmap, const TMusicPianoRoll& Data, double Sec) const;

 private:
  TMusicPianoRollRenderHPiano FPiano;
  TMusicPianoRollRenderHNote FNote;
  TMusicPianoRollHKeyList FKeyList;
  TMusicPianoRollRenderHBeat FBeat;
  TMusicPianoRollRenderHKeyStrike FKeyStrike;
};

// Draws one frame of a piano-roll document: keys, lanes, beat lines, notes
// and the marks of the sounding keys, in the layout its settings choose.
// Colours and the key layout are worked out afresh for every frame, so a
// change of the settings shows in the next one.
class TMusicPianoRollRender : public TAviUtl2Render {
 public:
  TMusicPianoRollRender();
  ~TMusicPianoRollRender() override;

  // The document, not owned; null draws black frames. The caller keeps it
  // alive while it is set.
  const TMusicPianoRoll* PianoRoll() const { return FPianoRoll; }
  void SetPianoRoll(TMusicPianoRoll* Value) { FPianoRoll = Value; }

  // The document's colours (BuildColor), then the key layout of its style.
  void BuildLayout();
  // Clear, BuildLayout, then the frame at song time Sec (seconds).
  void Render(double Sec) override;

  const TMusicPianoRollRenderV& RenderV() const { return FRenderV; }
  const TMusicPianoRollRenderH& RenderH() const { return FRenderH; }

 private:
  TMusicPianoRoll* FPianoRoll = nullptr;
  TMusicPianoRollRenderV FRenderV;
  TMusicPianoRollRenderH FRenderH;
};
