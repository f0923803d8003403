#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QTemporaryDir>

#include "captionfit/captionfit.h"
#include "realdisplay/xsession.h"
#include "support/testdatafolder.h"

namespace {

// The caption check of every tool window again, with the X server's own
// fonts as a user's desktop has them rather than the pictures' font.
class RealCaptions : public RealDisplay {};

TEST_F(RealCaptions, EveryCaptionOfEveryToolWindowFitsWithTheDesktopsFont) {
  TTestDataFolder data;
  QTemporaryDir scratch;
  ASSERT_TRUE(scratch.isValid());
  QStringList errors;
  const QStringList faults = FindClippedCaptionsOfEveryWindow(scratch.path(), errors);
  EXPECT_EQ(errors, QStringList());
  EXPECT_EQ(faults, QStringList()) << QApplication::font().toString().toStdString() << "\n"
                                   << faults.join(u'\n').toStdString();
}

}  // namespace
