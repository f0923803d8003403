#pragma once

#include <QStringList>

#include "serif/serifsceneitem.h"

// The stored content of scenes as lines ("scene <i> <name>", then each line's
// keys), so that two scene lists compare with a readable difference.
inline QStringList DescribeScenes(const TSerifSceneList& Scenes) {
  QStringList lines;
  for (int i = 0; i < Scenes.Count(); ++i) {
    const TSerifSceneItem* scene = Scenes.GetScenes(i);
    lines << QStringLiteral("scene %1 %2").arg(i).arg(scene->Name());
    for (const TSerifSceneMsgItem* msg : scene->Msgs()) {
      QStringList keys;
      msg->SerializeToStrings(keys);
      lines << keys.join(u' ');
    }
  }
  return lines;
}
