/*
 * Overloads that GoogleTest finds by argument-dependent lookup, since they share the global
 * namespace of the Qt types.
 */
#pragma once

// Readable failure messages for Qt values in every test (force-included).
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <ostream>

inline void PrintTo(const QString& Value, std::ostream* Out) { *Out << '"' << Value.toStdString() << '"'; }
// Hex shows bytes that text would hide: "A\n" prints as QByteArray(2) hex 41 0a.
inline void PrintTo(const QByteArray& Value, std::ostream* Out) {
  *Out << "QByteArray(" << Value.size() << ") hex " << Value.toHex(' ').toStdString();
}
inline void PrintTo(const QStringList& Value, std::ostream* Out) {
  *Out << '{';
  for (qsizetype i = 0; i < Value.size(); ++i)
    *Out << (i ? ", " : "") << '"' << Value[i].toStdString() << '"';
  *Out << '}';
}
