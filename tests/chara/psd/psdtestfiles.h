#pragma once

// Writes test documents to a temporary folder so the reader sees real files.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "persistence/exception.h"
#include "psdtestwriter.h"

class TPsdTestFiles {
 public:
  // Writes Bytes under Name in the folder and returns the full path.
  QString Put(const QString& Name, const QByteArray& Bytes) {
    const QString path = FDir.filePath(Name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(Bytes);
    return path;
  }
  QString Put(const QString& Name, const psdtest::Document& D) { return Put(Name, psdtest::Write(D)); }
  QString Path(const QString& Name) const { return FDir.filePath(Name); }

 private:
  QTemporaryDir FDir;
};

inline QString FixturePath(const QString& Name) {
  return QStringLiteral(PLENVIK_FIXTURES_DIR "/psd/") + Name;
}
inline bool HasFixtures() { return QDir(QStringLiteral(PLENVIK_FIXTURES_DIR "/psd")).exists(); }

// The message of the error Step raises, empty when it raises none.
inline QString ErrorOf(const std::function<void()>& Step) {
  try {
    Step();
  } catch (const Exception& e) {
    return e.Message();
  }
  return QString();
}
