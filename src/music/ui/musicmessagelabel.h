#pragma once

#include <QLabel>

// A line of the music pages that tells the user something: it keeps the
// page's margin from the window's edges, so that no glyph is cut, and
// wraps where the window is narrow. With KeepRoom its room stays while it
// is hidden: a line that comes and goes while work runs moves nothing below
// it (a longer message still takes the lines it needs).
inline QLabel* NewMusicMessageLabel(QWidget* Parent, bool KeepRoom = false) {
  auto* label = new QLabel(Parent);
  label->setWordWrap(true);
  label->setContentsMargins(6, 4, 6, 4);
  if (KeepRoom) {
    QSizePolicy policy = label->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    label->setSizePolicy(policy);
    label->setMinimumHeight(label->fontMetrics().height() + 8);
  }
  return label;
}
