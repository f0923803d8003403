// The default way each tool tells a failure: a message box with the error
// icon (not the warning or information icon), and the chara window's notices
// of what it cannot draw with the warning icon.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QtTest/QTest>
#include <functional>
#include <memory>

#include "chara/ui/charamessage.h"
#include "controls/listvieweditplugin.h"
#include "explorer/ui/formexplorer.h"
#include "host/alias/aliasmanager.h"
#include "music/ui/formmusic.h"
#include "serif/ui/formserif.h"
#include "support/testdatafolder.h"

namespace {

// The icon of the message box Tell brings up (modal or not); the box is
// closed again. NoIcon when none came.
QMessageBox::Icon IconOfBoxShownBy(const std::function<void()>& Tell) {
  QMessageBox::Icon seen = QMessageBox::NoIcon;
  bool found = false;
  QTimer poll;
  poll.setInterval(5);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<QMessageBox*>(widget);
      if (!box || !box->isVisible() || found) continue;
      seen = box->icon();
      found = true;
      box->done(0);
    }
  });
  poll.start();
  Tell();
  EXPECT_TRUE(QTest::qWaitFor([&] { return found; }, 10000));
  return seen;
}

TEST(FailureBoxes, EachToolTellsAFailureWithTheErrorIcon) {
  TTestDataFolder data;
  RegisterLibraryEditors();
  GAliasManager = std::make_unique<TAliasManager>();
  {
    TFormSerif serif;
    EXPECT_EQ(IconOfBoxShownBy([&] { serif.OnError(QStringLiteral("「Scene.ini」を保存できませんでした")); }),
              QMessageBox::Critical);
    TFormExplorer explorer;
    EXPECT_EQ(IconOfBoxShownBy([&] {
                explorer.OnRefuse(QStringLiteral("「a.png」を保存できませんでした"),
                                  TExplorerNotice::enFailure);
              }),
              QMessageBox::Critical);
    TFormMusic music;
    music.setAttribute(Qt::WA_DeleteOnClose, false);
    EXPECT_EQ(IconOfBoxShownBy([&] { music.DropFiles({QStringLiteral("/nowhere/photo.png")}); }),
              QMessageBox::Critical);
    QWidget owner;
    EXPECT_EQ(IconOfBoxShownBy(
                  [&] { ShowCharaMessage(&owner, QStringLiteral("「a.psd」を読み込めませんでした")); }),
              QMessageBox::Critical);
    EXPECT_EQ(
        IconOfBoxShownBy([&] { ShowCharaMessage(&owner, QStringLiteral("描けない効果があります"), true); }),
        QMessageBox::Warning);
  }
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  GAliasManager.reset();
}

}  // namespace
