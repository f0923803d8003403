#include "host/alias/aliasmanagerobjectitem.h"

#include "host/alias/aliasstringlist.h"
#include "persistence/exception.h"

TAliasManagerPositionItem* TAliasManagerPositionList::AddNew() {
  FItems.push_back(std::make_unique<TAliasManagerPositionItem>());
  return FItems.back().get();
}

TAliasManagerPositionItem* TAliasManagerPositionList::Add(qint64 Frame) {
  TAliasManagerPositionItem* item = AddNew();
  item->SetFrame(Frame);
  return item;
}

TAliasManagerPositionItem* TAliasManagerPositionList::GetPositions(qsizetype Index) const {
  if (Index < 0 || Index >= Count())
    throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
  return FItems[std::size_t(Index)].get();
}

QList<qint64> TAliasManagerPositionList::Frames() const {
  QList<qint64> frames;
  frames.reserve(Count());
  for (const auto& item : FItems) frames.append(item->Frame());
  return frames;
}

TAliasManagerObjectItem::TAliasManagerObjectItem(QObject* Parent) : TRTTIPersistentIni(Parent) {}

TAliasManagerObjectItem::~TAliasManagerObjectItem() = default;

void TAliasManagerObjectItem::SaveToAlias(TAliasStringList& Strings) const {
  Strings.AddObject(*this);
  SaveSectionsToAlias(Strings);
  for (const auto& filter : FFilters) filter->SaveToAlias(Strings);
}

void TAliasManagerObjectItem::AddZeroPlacement(TAliasStringList& Strings) {
  static const QString keys[] = {
      QStringLiteral("X"),       QStringLiteral("Y"),       QStringLiteral("Z"),
      QStringLiteral("中心X"),   QStringLiteral("中心Y"),   QStringLiteral("中心Z"),
      QStringLiteral("X軸回転"), QStringLiteral("Y軸回転"), QStringLiteral("Z軸回転")};
  for (const QString& key : keys) Strings.AddKeyFloat(key, 0, 2);
}
