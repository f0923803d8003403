#pragma once

// The caption frame a document should show at a song time when only one of
// its lines is due: that line drawn alone, with the times it has in the
// document, on a black picture of Like's size and format. Tests compare the
// whole frame with it: line, characters, ruby and wipe in one.
#include <QImage>

#include "music/lyrictelopdraw.h"
#include "music/musiclyrictelop.h"

inline QImage CaptionFrameOfLineAlone(const TMusicLyricTelop& Doc, int Line, double Sec, const QImage& Like) {
  TMusicLyricTelop alone;
  alone.LoadFromStrings({});
  alone.UpdateFromLyrics({Doc.Lines().GetLines(Line)->Lyric()});
  const TMusicLyricTelopGroupList& source = Doc.Lines().GetLines(Line)->Groups();
  for (int i = 0; i < source.Count(); ++i) {
    alone.Syncs().GetGroups(i)->SetStartSec(source.GetGroups(i)->StartSec());
    alone.Syncs().GetGroups(i)->SetEndSec(source.GetGroups(i)->EndSec());
  }
  alone.UpdateTime();
  QImage frame(Like.size(), Like.format());
  frame.fill(Qt::black);
  DrawLyricTelopFrame(frame, alone, Sec);
  return frame;
}
