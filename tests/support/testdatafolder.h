#pragma once

#include <QByteArray>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "persistence/appfolder.h"

// Points HOME and the XDG folders into a temporary folder while it lives, so
// the data folder of a test never is a real user's; restores them afterwards.
class TTestDataFolder {
 public:
  TTestDataFolder() {
    qputenv("HOME", FHome.path().toUtf8());
    qputenv("XDG_DATA_HOME", (FHome.path() + "/data").toUtf8());
    qputenv("XDG_CONFIG_HOME", (FHome.path() + "/config").toUtf8());
    qunsetenv("LOCALAPPDATA");
    qunsetenv("ProgramData");
    QStandardPaths::setTestModeEnabled(false);
    SetAppFolderRoot(QStringLiteral("Plenvik"));
  }
  ~TTestDataFolder() {
    Restore("HOME", FSavedHome);
    Restore("XDG_DATA_HOME", FSavedData);
    Restore("XDG_CONFIG_HOME", FSavedConfig);
    Restore("LOCALAPPDATA", FSavedLocal);
    Restore("ProgramData", FSavedProgramData);
    SetAppFolderRoot(QString());
  }
  TTestDataFolder(const TTestDataFolder&) = delete;
  TTestDataFolder& operator=(const TTestDataFolder&) = delete;

  QString Home() const { return FHome.path(); }

 private:
  static void Restore(const char* Name, const QByteArray& Value) {
    if (Value.isNull())
      qunsetenv(Name);
    else
      qputenv(Name, Value);
  }
  QTemporaryDir FHome;
  QByteArray FSavedHome = qgetenv("HOME"), FSavedData = qgetenv("XDG_DATA_HOME"),
             FSavedConfig = qgetenv("XDG_CONFIG_HOME"), FSavedLocal = qgetenv("LOCALAPPDATA"),
             FSavedProgramData = qgetenv("ProgramData");
};
