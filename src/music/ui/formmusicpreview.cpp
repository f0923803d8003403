/*
 * Moves one song position, held in milliseconds, and shows it as a time label, a slider and a
 * rendered picture. The slider, the step buttons and playback change that position and have
 * ShowPosition render it. The slider counts coarser steps than milliseconds, so code that sets it
 * raises FUpdatingUI to keep the change handler from writing the rounded value back. A 5 ms clock
 * advances the position during playback; a 100 ms timer, started on show and stopped on hide,
 * repeats a held step.
 */
#include "music/ui/formmusicpreview.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <cmath>
#include <limits>

#include "controls/guardedcall.h"
#include "controls/rttiformbounds.h"
#include "music/aviutl2render.h"
#include "music/ui/musicpreviewpaintbox.h"
#include "music/ui/musicpreviewwindow.h"

namespace {

constexpr int kBarHeight = 41;
constexpr int kButtonPanelWidth = 264;
constexpr double kSliderStepsPerSec = 30;
constexpr std::uint32_t kMaxMs = std::numeric_limits<std::uint32_t>::max();

// Rounded to an integer within Low..High, halves to even; not a number gives Low.
double RoundWithin(double Value, double Low, double High) {
  // The negated test also catches not-a-number, for which such comparisons are false; Value < Low
  // would let it through to the callers' integer casts, where it has no defined result.
  if (!(Value >= Low)) return Low;
  if (Value >= High) return High;
  return std::nearbyint(Value);
}

}  // namespace

QString MusicPreviewTimeText(std::uint32_t Ms) {
  const std::uint32_t seconds = Ms / 1000;
  return QStringLiteral("%1:%2:%3")
      .arg(seconds / 60, 2, 10, QLatin1Char('0'))
      .arg(seconds % 60, 2, 10, QLatin1Char('0'))
      .arg(Ms % 1000, 3, 10, QLatin1Char('0'));
}

int MusicPreviewSliderFromMs(std::uint32_t Ms) {
  return int(RoundWithin(Ms / 1000.0 * kSliderStepsPerSec, 0, std::numeric_limits<int>::max()));
}

std::uint32_t MusicPreviewMsFromSlider(int Position) {
  // Position 1 gives 33 ms and position 2 gives 67. Large positions can pass the 32-bit range,
  // where the upper bound holds them, and a negative one gives 0.
  return std::uint32_t(RoundWithin(Position / kSliderStepsPerSec * 1000, 0, kMaxMs));
}

TFormMusicPreview::TFormMusicPreview(QWidget* AOwner, TMMTimerClock Clock)
    : QWidget(AOwner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      FBound(std::make_unique<TRTTIFormBounds>()) {
  SetUpMusicPreviewWindow(*this, *FBound, QStringLiteral("PreviewWindow.ini"), kClientWidth, kClientHeight);

  QBoxLayout* layout = MakeMusicPreviewBox(this, QBoxLayout::TopToBottom);
  FPaintBox = new TMusicPreviewPaintBox(this);
  layout->addWidget(FPaintBox, 1);

  auto* panel1 = new QWidget(this);
  panel1->setFixedHeight(kBarHeight);
  QBoxLayout* bar = MakeMusicPreviewBox(panel1, QBoxLayout::LeftToRight);
  FTrackBar1 = new QSlider(Qt::Horizontal, panel1);
  FTrackBar1->setRange(0, 10000);
  FEndMs = MusicPreviewMsFromSlider(FTrackBar1->maximum());
  FTrackBar1->setPageStep(20);
  FTrackBar1->setTickInterval(300);
  FTrackBar1->setTickPosition(QSlider::TicksBelow);
  bar->addWidget(FTrackBar1, 1);
  auto* panel2 = new QWidget(panel1);
  panel2->setFixedWidth(kButtonPanelWidth);
  QBoxLayout* buttons = MakeMusicPreviewBox(panel2, QBoxLayout::LeftToRight);
  FPanelTime = new QLabel(panel2);
  FPanelTime->setAlignment(Qt::AlignCenter);
  buttons->addWidget(FPanelTime, 1);
  FPanelStop = MakeMusicPreviewButton(panel2, QStringLiteral("■"), kBarHeight, kBarHeight);
  FPanelPlay = MakeMusicPreviewButton(panel2, QStringLiteral("▶"), kBarHeight, kBarHeight);
  FPanelLeft = MakeMusicPreviewButton(panel2, QStringLiteral("←"), kBarHeight, kBarHeight);
  FPanelRight = MakeMusicPreviewButton(panel2, QStringLiteral("→"), kBarHeight, kBarHeight);
  for (QPushButton* button : {FPanelStop, FPanelPlay, FPanelLeft, FPanelRight}) buttons->addWidget(button);
  bar->addWidget(panel2);
  layout->addWidget(panel1);

  FTimer = new TMMTimer(this, std::move(Clock));
  FTimer->SetInterval(5);
  FTimer->OnTimer = [this](QObject*) { TimerTimer(); };
  FTimerMouseDown.setInterval(100);
  connect(&FTimerMouseDown, &QTimer::timeout, this, [this] {
    RunGuarded(QStringLiteral("Preview TimerMouseDown"), [this] { TimerMouseDownTimer(); });
  });

  connect(FTrackBar1, &QSlider::valueChanged, this, [this](int Position) {
    RunGuarded(QStringLiteral("Preview TrackBar1Change"), [this, Position] { TrackBar1Change(Position); });
  });
  connect(FPanelPlay, &QPushButton::clicked, this,
          [this] { RunGuarded(QStringLiteral("Preview PanelPlayClick"), [this] { PanelPlayClick(); }); });
  connect(FPanelStop, &QPushButton::clicked, this,
          [this] { RunGuarded(QStringLiteral("Preview PanelStopClick"), [this] { PanelStopClick(); }); });
  // Only "←" steps back and only "→" forward; releasing either stops.
  connect(FPanelLeft, &QPushButton::pressed, this, [this] {
    RunGuarded(QStringLiteral("Preview PanelLeftMouseDown"),
               [this] { StepButtonDown(TFormMusicPreviewButtonType::btLeft); });
  });
  connect(FPanelRight, &QPushButton::pressed, this, [this] {
    RunGuarded(QStringLiteral("Preview PanelRightMouseDown"),
               [this] { StepButtonDown(TFormMusicPreviewButtonType::btRight); });
  });
  for (QPushButton* button : {FPanelLeft, FPanelRight})
    connect(button, &QPushButton::released, this, [this] { FBtnType = TFormMusicPreviewButtonType::btNil; });
}

TFormMusicPreview::~TFormMusicPreview() {
  FTimer->Stop();
  FTimerMouseDown.stop();
  // The paint box is a child and outlives this body, while the render object belongs to someone
  // else, so the link is cut here.
  FPaintBox->SetRender(nullptr);
}

void TFormMusicPreview::SetRender(TAviUtl2Render* Render) {
  FRender = Render;
  FPaintBox->SetRender(Render);
  UpdateSlider();
}

void TFormMusicPreview::SetMaxSec(double MaxSec) {
  const double maximum =
      MaxSec <= 0 ? 0 : RoundWithin(MaxSec * kSliderStepsPerSec, 0, std::numeric_limits<int>::max());
  // The end comes from MaxSec and not from the slider's rounded maximum: 10.01 s gives 300 steps,
  // which stand for 10000 ms, but an end of 10010 ms.
  FEndMs = MaxSec <= 0 ? 0 : std::uint32_t(RoundWithin(MaxSec * 1000, 0, kMaxMs));
  // Lowering the maximum below the slider's value makes Qt move the value and signal it. With the
  // flag up FPositionMs stays as it was, so it can lie past the new end.
  FUpdatingUI = true;
  FTrackBar1->setMaximum(int(maximum));
  FUpdatingUI = false;
}

void TFormMusicPreview::SetPositionSec(double Sec) {
  FPositionMs = std::uint32_t(RoundWithin(Sec * 1000, 0, kMaxMs));
  UpdateSlider();
  ShowPosition();
}

void TFormMusicPreview::View() { ShowPosition(); }

void TFormMusicPreview::PositionSave() { SaveMusicPreviewBounds(*this, *FBound); }

void TFormMusicPreview::UpdateSlider() {
  // Going from 0 to 40 ms sets the slider to 1; unmuted, its handler would turn that step back
  // into 33 ms and overwrite the position.
  FUpdatingUI = true;
  FTrackBar1->setValue(MusicPreviewSliderFromMs(FPositionMs));
  FUpdatingUI = false;
}

void TFormMusicPreview::ShowPosition() {
  const QString text = MusicPreviewTimeText(FPositionMs);
  if (FPanelTime->text() != text) FPanelTime->setText(text);
  if (FRender) FRender->Render(FPositionMs / 1000.0);
  ++FFrameCount;
  FPaintBox->update();
}

void TFormMusicPreview::TrackBar1Change(int Position) {
  if (FUpdatingUI) return;
  FPositionMs = MusicPreviewMsFromSlider(Position);
  ShowPosition();
}

void TFormMusicPreview::PanelPlayClick() {
  // Stopped at the end, "▶" plays the song again from its start.
  if (FPositionMs >= FEndMs) {
    FPositionMs = 0;
    UpdateSlider();
    ShowPosition();
  }
  FTimer->Start();
  FTimer->SetEnabled(true);
  FPlayStartTick = FTimer->Clock().Now();
  FLastFrame = -1;
}

void TFormMusicPreview::PanelStopClick() {
  if (!FTimer->Enabled()) return;
  FTimer->Stop();
  // The last few milliseconds may not have had their frame yet.
  UpdateSlider();
  ShowPosition();
}

void TFormMusicPreview::TimerTimer() {
  const std::uint32_t delta = FTimer->GetTickCnt();
  // The sum is capped instead of wrapping round to a small position: 5 ms below the maximum, a
  // delta of 10 exceeds the room left and gives the maximum.
  if (delta != 0) FPositionMs = delta > kMaxMs - FPositionMs ? kMaxMs : FPositionMs + delta;
  if (FPositionMs >= FEndMs) {
    // The song is over: stop there, as "■" would, with its last picture.
    FPositionMs = FEndMs;
    FTimer->Stop();
    UpdateSlider();
    ShowPosition();
    return;
  }
  // The position moves on every tick; the picture only when the next frame
  // of the 60 per second grid is due.
  const std::int64_t ms = FTimer->Clock().TicksToMs64(FTimer->Clock().Now() - FPlayStartTick);
  // Whole seconds and the remainder are scaled apart, which keeps the products small and gives the
  // same result as ms * 60 / 1000. At 1017 ms this is 60 + 1 = 61; 15 ms is still frame 0 and 20
  // ms is frame 1.
  const std::int64_t frame = ms / 1000 * kFramesPerSecond + ms % 1000 * kFramesPerSecond / 1000;
  if (frame == FLastFrame) return;
  FLastFrame = frame;
  UpdateSlider();
  ShowPosition();
}

void TFormMusicPreview::StepButtonDown(TFormMusicPreviewButtonType Button) {
  FBtnType = Button;
  // A click is shorter than the repeat: the press itself steps, and the
  // repeat starts counting from it, so a held button steps again 100 ms on.
  Step();
  UpdateSlider();
  ShowPosition();
  if (FTimerMouseDown.isActive()) FTimerMouseDown.start();
}

void TFormMusicPreview::Step() {
  switch (FBtnType) {
    case TFormMusicPreviewButtonType::btLeft:
      // The position is unsigned, so a step that would pass 0 is not taken: 33 goes to 0, while 20
      // stays at 20.
      if (FPositionMs > kStepMs - 1) FPositionMs -= kStepMs;
      break;
    // With the end at 100, position 50 goes to 83 and 90 goes to 100. Comparing the distance left
    // avoids an overflow in the sum, and the test before it keeps that subtraction from wrapping
    // when the position is past the end.
    case TFormMusicPreviewButtonType::btRight:
      // The song's end holds "→" as its start holds "←".
      if (FPositionMs < FEndMs) FPositionMs = FEndMs - FPositionMs < kStepMs ? FEndMs : FPositionMs + kStepMs;
      break;
    case TFormMusicPreviewButtonType::btNil:
      break;
  }
}

void TFormMusicPreview::TimerMouseDownTimer() {
  // During playback without a held button TimerTimer does the drawing. When stopped, the current
  // position is rendered again on every event; a button held during playback adds its steps to the
  // moving position.
  if (FBtnType == TFormMusicPreviewButtonType::btNil && FTimer->Enabled()) return;
  Step();
  UpdateSlider();
  ShowPosition();
}

void TFormMusicPreview::showEvent(QShowEvent* Event) {
  QWidget::showEvent(Event);
  RunGuarded(QStringLiteral("Preview FormShow"), [this] {
    RestoreMusicPreviewBounds(*this, *FBound, QSize(kMinimumWidth, kMinimumHeight));
    SetPositionSec(0);
    FTimerMouseDown.start();
  });
}

void TFormMusicPreview::hideEvent(QHideEvent* Event) {
  FTimer->Stop();
  FTimerMouseDown.stop();
  // A button still held when the window goes would otherwise step on by itself after the next
  // show, which restarts the repeat timer.
  FBtnType = TFormMusicPreviewButtonType::btNil;
  QWidget::hideEvent(Event);
}

void TFormMusicPreview::closeEvent(QCloseEvent* Event) {
  RunGuarded(QStringLiteral("Preview FormClose"), [this] { PositionSave(); });
  // Not freed: the owning page keeps the window and shows it again.
  Event->accept();
}
