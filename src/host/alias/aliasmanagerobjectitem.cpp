/*
 * Builds the part common to all editor objects: header, layer, frame and group lines first, then
 * the subclass's sections, then the filters. Mid positions live in their own list and are
 * flattened to plain frame numbers for the frame line.
 */
#include "host/alias/aliasmanagerobjectitem.h"

#include <algorithm>
#include <limits>

#include "host/alias/aliasstringlist.h"

TAliasManagerPositionItem* TAliasManagerPositionList::Add(int Frame) {
  TAliasManagerPositionItem* item = AddNew();
  item->SetFrame(Frame);
  return item;
}

QList<int> TAliasManagerPositionList::Frames() const {
  QList<int> frames;
  frames.reserve(Count());
  for (const TAliasManagerPositionItem* item : *this) frames.append(item->Frame());
  return frames;
}

TAliasManagerObjectItem::TAliasManagerObjectItem(QObject* Parent) : TRTTIPersistentIni(Parent) {}

TAliasManagerObjectItem::~TAliasManagerObjectItem() = default;

int TAliasManagerObjectItem::SaturateFrame(qint64 Frame) {
  // Clamped while still 64 bits wide, since narrowing first would lose the excess. Start 30 plus
  // length 2147483647 stays at 2147483647.
  return int(std::clamp<qint64>(Frame, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void TAliasManagerObjectItem::SaveToAlias(TAliasStringList& Strings) const {
  // The order fixes the text: sections belong to the header before them. An exception from any
  // step skips the later ones.
  AddObject(Strings, *this);
  SaveSectionsToAlias(Strings);
  for (const auto& filter : FFilters) filter->SaveToAlias(Strings);
}

// The key texts are built once and reused by later calls; their order is the order of the written
// lines.
void TAliasManagerObjectItem::AddZeroPlacement(TAliasStringList& Strings) {
  static const QString keys[] = {
      QStringLiteral("X"),       QStringLiteral("Y"),       QStringLiteral("Z"),
      QStringLiteral("中心X"),   QStringLiteral("中心Y"),   QStringLiteral("中心Z"),
      QStringLiteral("X軸回転"), QStringLiteral("Y軸回転"), QStringLiteral("Z軸回転")};
  for (const QString& key : keys) Strings.AddKeyFloat(key, 0, 2);
}

void AddObject(TAliasStringList& Strings, const TAliasManagerObjectItem& Object) {
  Strings.AddSectionObject();
  Strings.AddLayer(Object.Layer());
  // Start, mid positions and end share one line, so a default object with a mid position at 60
  // passes 30, 60 and 110.
  Strings.AddFrame(Object.FrameStart(), Object.Positions().Frames(), Object.FrameEnd());
  Strings.AddGroup(Object.Group());
}
