/*
 * Builds a track's caption, appends tracks and looks them up by index.
 */
#include "music/songtracklist.h"

QString TSongTrackItem::Caption() const {
  return QStringLiteral("Track ") + QString::number(TrackIndex()) + u':' + TrackName();
}

TSongTrackItem* TSongTrackList::AddTrackName(int TrackIndex, const QString& Name) {
  TSongTrackItem* track = AddNew();
  track->SetTrackIndex(TrackIndex);
  track->SetTrackName(Name);
  return track;
}

int TSongTrackList::IndexOfTrack(int TrackIndex) const {
  // A linear scan, since a track's index need not equal its list position.
  for (int i = 0; i < Count(); ++i)
    if (Items(i)->TrackIndex() == TrackIndex) return i;
  return -1;
}
