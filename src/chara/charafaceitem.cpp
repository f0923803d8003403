/*
 * Gives a newly made expression entry its default name.
 */
#include "chara/charafaceitem.h"

TCharaFaceItem::TCharaFaceItem(QObject* Parent) : ThumbnailScaleItem(Parent) {
  SetName(QStringLiteral("新しい表情"));
}
