/*
 * Formats the time, tries the name with its suffix, and steps forward until IsTaken accepts one.
 */
#include "persistence/timestamp.h"

QString MakeTimeStampName(const QString& Format, const QDateTime& Now, const QString& Suffix,
                          const std::function<bool(const QString&)>& IsTaken) {
  QDateTime when = Now;
  for (;;) {
    const QString name = when.toString(Format) + Suffix;
    // Without IsTaken the first name is returned unchecked.
    if (!IsTaken || !IsTaken(name)) return name;
    when = when.addMSecs(1);
  }
}
