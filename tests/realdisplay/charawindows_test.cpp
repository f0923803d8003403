#include <gtest/gtest.h>

#include "chara/formchara.h"
#include "realdisplay/toolwindow.h"

namespace {

class RealCharaWindows : public RealToolWindow {
 protected:
  void SetUp() override {
    RealToolWindow::SetUp();
    Chara.Create = [] { return new TFormChara; };
    Face.Create = [] { return new TFormCharaFace; };
  }
  TToolFormClass Chara, Face;
};

// The character window stays above the editor while the user works there;
// the expression window is an ordinary one.
TEST_F(RealCharaWindows, FirstStartCentredUnderTheirCaptionsTheCharacterWindowOnTop) {
  struct TCase {
    TToolFormClass* FormClass;
    const char* Caption;
    bool OnTop;
  };
  for (const TCase& c : {TCase{&Chara, "服装と表情", true}, TCase{&Face, "表情", false}}) {
    SCOPED_TRACE(c.Caption);
    QWidget* window = Open(*c.FormClass);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(XClientTopLeft(window), CentredClientCorner(window));
    EXPECT_EQ(XVisibleName(window), QString::fromUtf8(c.Caption));
    EXPECT_EQ(XNetWmState(window).contains(QStringLiteral("_NET_WM_STATE_ABOVE")), c.OnTop)
        << XNetWmState(window).join(u' ').toStdString();
    EXPECT_EQ(StaysAboveWhenOtherIsActivated(window, &Other), c.OnTop);
    EXPECT_TRUE(CloseAsAUserDoes(window));
  }
}

TEST_F(RealCharaWindows, EachReopensWhereItWasClosed) {
  {
    SCOPED_TRACE("character window");
    ExpectReopensWhereClosed(Chara, QPoint(-173, -119), QSize(520, 430));
  }
  {
    SCOPED_TRACE("expression window");
    ExpectReopensWhereClosed(Face, QPoint(151, 87), QSize(580, 400));
  }
}

}  // namespace
