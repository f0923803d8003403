/*
 * Writes filter sections into the caller's string list; the expression filter replaces the base's
 * bare section instead of extending it.
 */
#include "host/alias/aliasmanagerfilteritem.h"

#include "host/alias/aliasstringlist.h"

void TAliasManagerFilterItem::SaveToAlias(TAliasStringList& Strings) const { Strings.AddSectionFilter(); }

void TAliasManagerFilterFace::SaveToAlias(TAliasStringList& Strings) const {
  Strings.AddEffect(QStringLiteral("Ovelund 表情"));
  Strings.AddKeyValue(QStringLiteral("表情"), QStringLiteral("0,0,瞬間移動,0"));
}
