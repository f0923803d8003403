#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

// The one maker of time-stamped names (project folders, Explorer list files,
// cache pictures, saved alias files, imported voice pairs). Format uses
// QDateTime's letters ("yyyyMMddhhmmsszzz", "yyyyMMdd_hhmmss_zzz"); Suffix is
// appended as it stands. When IsTaken says a name is in use, the time moves on
// by one millisecond until the name is free, so two things made in the same
// millisecond never share a name.
QString MakeTimeStampName(const QString& Format, const QDateTime& Now, const QString& Suffix,
                          const std::function<bool(const QString&)>& IsTaken);

// The 17-digit local-time stamp "yyyymmddhhnnsszzz".
inline const QString kTimeStampFormat = QStringLiteral("yyyyMMddhhmmsszzz");
// The stamp of imported voice pairs, "yyyymmdd_hhnnss_zzz".
inline const QString kVoiceTimeStampFormat = QStringLiteral("yyyyMMdd_hhmmss_zzz");
