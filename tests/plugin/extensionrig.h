#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QSet>
#include <QWidget>
#include <QtTest/QTest>
#include <memory>

#include "simeditor/simulatededitor.h"
#include "support/debugcapture.h"
#include "support/testdatafolder.h"

// The plug-in is loaded once per program and keeps the data folder it chose
// then, so the folder is redirected before the first load and kept.
inline TTestDataFolder& DataFolder() {
  static auto* folder = new TTestDataFolder;
  return *folder;
}

// A drop on the character window reads its PSDs on a worker while the list
// says so ("DropStatus"); true once that word is gone, the drop's files in.
inline bool WaitForCharacterDrop(QWidget* CharaWindow) {
  auto* status = CharaWindow->findChild<QLabel*>(QStringLiteral("DropStatus"));
  return status && QTest::qWaitFor([status] { return !status->isVisible(); }, 30000);
}

// The plug-in loaded into the simulated editor and registered, its launcher
// at hand; unloaded after each test, the alias folder emptied.
class Extension : public ::testing::Test {
 protected:
  TSimulatedEditor Editor;
  std::unique_ptr<TDebugOutputCapture> Log = std::make_unique<TDebugOutputCapture>();

  void SetUp() override {
    DataFolder();
    QString error;
    ASSERT_TRUE(Editor.Load(QStringLiteral(PLENVIK_EXTENSION_PATH), &error)) << error.toStdString();
    ASSERT_EQ(Editor.InitializePlugin(2001901), -1);
    Editor.RegisterPlugin();
    ASSERT_NE(Launcher(), nullptr);
  }
  void TearDown() override {
    Editor.UninitializePlugin();
    QDir(AliasFolder()).removeRecursively();
  }

  QWidget* Launcher() const { return static_cast<QWidget*>(Editor.WindowClient); }
  static QString AliasFolder() { return AppFolderRoot() + QStringLiteral("Alias/"); }
  static QStringList AliasFiles() { return QDir(AliasFolder()).entryList(QDir::Files, QDir::Name); }
  void Command(int ControlId) {
    ASSERT_TRUE(QMetaObject::invokeMethod(Launcher(), "LauncherCommand", Q_ARG(int, ControlId)));
  }
  QAbstractButton* Button(int ControlId) const {
    for (QAbstractButton* button : Launcher()->findChildren<QAbstractButton*>())
      if (button->property("ControlId").toInt() == ControlId) return button;
    return nullptr;
  }
  static QSet<QWidget*> TopLevels() {
    const QWidgetList list = QApplication::topLevelWidgets();
    return QSet<QWidget*>(list.begin(), list.end());
  }
};
