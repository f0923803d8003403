#pragma once

#include <QString>

#include "music/aviutl2render.h"

class TMusicLyricTelop;
class TMusicLyricTelopItem;

// The caption frames of a lyric telop document: for a song time, every
// visible line with its colour wipe (a line that follows no track still).
// User-interface thread only.
class TMusicLyricTelopRender : public TAviUtl2Render {
 public:
  // The document drawn (not owned; it must outlive every Render).
  TMusicLyricTelop* LyricTelop() const { return FLyricTelop; }
  void SetLyricTelop(TMusicLyricTelop* Value) { FLyricTelop = Value; }

  using TAviUtl2Render::LoadFromFile;
  // Sets the document's Filename to FileName and loads it; false when there
  // is no document or no such file.
  bool LoadFromFile(const QString& FileName);
  // Clears the picture and draws the captions at Sec, laying out first every
  // line whose pictures are not made. Without a document the picture stays black.
  void Render(double Sec) override;

 private:
  TMusicLyricTelop* FLyricTelop = nullptr;
};

// One sample line, still, as the lyric, style and row pages show it. The
// caller lays the line out before handing it over.
class TMusicLyricTelopTestRender : public TAviUtl2Render {
 public:
  TMusicLyricTelopItem* Lyric() const { return FLyric; }
  // Keeps Value (not owned) and draws it (RenderLyric).
  void SetLyric(TMusicLyricTelopItem* Value);
  // Clears the picture and draws the before pictures of the line's lyric
  // and ruby characters at their places.
  void RenderLyric();

 private:
  TMusicLyricTelopItem* FLyric = nullptr;
};
