/*
 * Tests the name's text alone, without touching the disk: "a..b" passes, "a/b" does not.
 */
#include "persistence/entryname.h"

bool IsPlainEntryName(const QString& Name) {
  return !Name.isEmpty() && Name != QLatin1String(".") && Name != QLatin1String("..") &&
         !Name.contains(u'/') && !Name.contains(u'\\') && !Name.contains(QChar(u'\0'));
}
