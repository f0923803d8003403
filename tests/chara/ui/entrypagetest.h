#pragma once

// What the costume page's and the expression page's tests stand on: a test
// data folder, a character PSD written to a temporary folder with its
// picture loaded, and the page over that picture, shown at 400 x 500 with
// its errors collected instead of shown.
#include <gtest/gtest.h>

#include <QStringList>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <memory>

#include "chara/charatest.h"
#include "chara/psd/psdimageaviutl2.h"
#include "host/alias/aliasmanager.h"
#include "support/testdatafolder.h"

template <typename TPage>
class EntryPageTest : public ::testing::Test {
 public:
  TTestDataFolder Folder;
  QTemporaryDir Dir;
  QString Psd;
  TPSDImageAviUtl2 Picture;
  QStringList Errors;
  std::unique_ptr<TPage> Page;

 protected:
  // Writes Document as "girl.psd", loads it and shows a new page over it;
  // call it from SetUp under ASSERT_NO_FATAL_FAILURE.
  void ShowPage(const psdtest::Document& Document) {
    GAliasManager = std::make_unique<TAliasManager>();
    Psd = WritePsd(Dir, "girl.psd", Document);
    Picture.LoadFromFile(Psd);
    Page = std::make_unique<TPage>();
    Page->OnError = [this](const QString& Message) { Errors << Message; };
    Page->SetPsdImage(&Picture);
    Page->resize(400, 500);
    Page->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Page.get()));
  }
  // The page goes before the lists it shows, which the fixtures own.
  void TearDown() override {
    Page.reset();
    GAliasManager.reset();
  }
};
