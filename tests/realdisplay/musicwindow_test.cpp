/*
 * Checks the music tool's window through the X server: its first position, title, stacking and
 * frame, then its place after reopening.
 */
#include <gtest/gtest.h>

#include "music/ui/formmusic.h"
#include "realdisplay/toolwindow.h"

namespace {

class RealMusicWindow : public RealToolWindow {
 protected:
  void SetUp() override {
    RealToolWindow::SetUp();
    // Only stores the factory; each call builds a new form.
    Music.Create = [] { return new TFormMusic; };
  }
  TToolFormClass Music;
};

TEST_F(RealMusicWindow, FirstStartCentredOnTopWithOnlyTheCloseBox) {
  QWidget* window = Open(Music);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(XClientTopLeft(window), CentredClientCorner(window));
  EXPECT_EQ(XVisibleName(window), QStringLiteral("音楽ツール"));
  EXPECT_TRUE(XNetWmState(window).contains(QStringLiteral("_NET_WM_STATE_ABOVE")));
  EXPECT_TRUE(StaysAboveWhenOtherIsActivated(window, &Other));
  const int decorations = XMotifDecorations(window);
  // Motif's minimise (0x20) and maximise (0x40) bits must both be clear; a negative result fails
  // too.
  EXPECT_TRUE(decorations >= 0 && !(decorations & 0x60)) << "decorations " << decorations;
  EXPECT_TRUE(CloseAsAUserDoes(window));
}

TEST_F(RealMusicWindow, ReopensWhereItWasClosed) {
  ExpectReopensWhereClosed(Music, QPoint(-187, 113), QSize(460, 600));
}

}  // namespace
