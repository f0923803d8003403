#include "host/ui/plenvikapplication.h"

#include <gtest/gtest.h>

#include <QEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>
#include <stdexcept>

#include "support/debugcapture.h"

namespace {

// A widget whose event handler fails, as any handler may.
class TThrowingWidget : public QWidget {
 protected:
  bool event(QEvent* Event) override {
    if (Event->type() == QEvent::User) throw std::runtime_error("handler failed");
    return QWidget::event(Event);
  }
};

TEST(ApplicationLoop, AnExceptionInAHandlerIsShownNotFatal) {
  TThrowingWidget widget;
  QEvent event(QEvent::User);
  QStringList shown;
  TDebugOutputCapture log;
  const bool handled = NotifyCatching([&] { return qApp->notify(&widget, &event); },
                                      [&shown](const QString& Message) { shown << Message; });
  EXPECT_FALSE(handled);
  EXPECT_EQ(shown, QStringList({"Application EXCEPTION: std::exception handler failed"}));
  EXPECT_TRUE(log.Texts().contains(shown.value(0)));

  // A handler that works is passed through.
  QEvent harmless(QEvent::None);
  EXPECT_FALSE(NotifyCatching([&] { return qApp->notify(&widget, &harmless); }, nullptr));
  EXPECT_TRUE(NotifyCatching([] { return true; }, nullptr));
}

}  // namespace

// Qt's own buttons and dialogs speak the language asked for; asking for
// another replaces the first instead of stacking on it.
TEST(QtTranslations, QtsOwnTextsFollowTheInstalledLanguage) {
  auto cancelText = [] {
    QMessageBox box;
    return box.addButton(QMessageBox::Cancel)->text().remove(u'&');
  };
  ASSERT_TRUE(InstallQtTranslations(QLocale(QLocale::Japanese, QLocale::Japan)));
  EXPECT_EQ(cancelText(), QStringLiteral("キャンセル"));
  InstallQtTranslations(QLocale(QLocale::C));
  EXPECT_EQ(cancelText(), QStringLiteral("Cancel"));
}

TEST(ApplicationLoop, TheUserReadsAJapaneseSentenceBeforeTheDetail) {
  const QString text = UnexpectedErrorMessage(QStringLiteral("Application EXCEPTION: std::exception x"));
  EXPECT_TRUE(text.startsWith(QStringLiteral("予期しないエラーが起きました。"))) << text.toStdString();
  EXPECT_TRUE(text.endsWith(QStringLiteral("\n\nApplication EXCEPTION: std::exception x")))
      << text.toStdString();
}
