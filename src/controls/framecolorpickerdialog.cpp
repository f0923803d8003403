/*
 * Keeps a hue bar, a saturation/value square, number boxes and a screen picker on one colour,
 * FColor. A part the user changes calls its handler here, which reads the new colour, passes it on
 * to other parts while FSyncing is set, and then reports through OnChange. SetColor works from
 * outside: it loads the parts but does not call OnChange itself. The button's toggled signal
 * starts and stops the screen picking.
 */
#include "controls/framecolorpickerdialog.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include "controls/colormath.h"
#include "controls/colorpickerparts.h"
#include "controls/colorpickerpick.h"
#include "controls/guardedcall.h"

QImage DrawPickButtonIcon(bool Down) {
  QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  // The lit disc is painted first so that the pipette lies on top of it.
  if (Down) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 220, 120));
    p.drawEllipse(QRectF(2, 2, 28, 28));
  }
  p.setPen(QPen(QColor(40, 40, 40), 5, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(8, 24), QPointF(20, 12));
  p.setPen(QPen(QColor(40, 40, 40), 8, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(21, 11), QPointF(25, 7));
  p.setPen(QPen(Down ? QColor(220, 40, 40) : QColor(120, 120, 120), 3, Qt::SolidLine, Qt::RoundCap));
  p.drawPoint(QPointF(6, 26));
  return image;
}

TFrameColorPickerDialog::TFrameColorPickerDialog(QWidget* AOwner)
    : QWidget(AOwner),
      FEdit(new TFrameColorPickerRGBEdit),
      FHueBar(new TColorPickerHueBar),
      FPick(new TColorPickerPick(this)),
      FSVArea(new TColorPickerSVArea),
      FPanelHueBar(new QWidget),
      FSpdBtn(new QToolButton) {
  resize(320, 235);
  auto* panel1 = new QHBoxLayout;
  panel1->setContentsMargins(0, 0, 0, 0);
  panel1->setSpacing(0);
  panel1->addWidget(FSVArea, 1);
  auto* hueLayout = new QVBoxLayout(FPanelHueBar);
  hueLayout->setContentsMargins(0, 0, 0, 0);
  hueLayout->addWidget(FHueBar);
  FPanelHueBar->setFixedWidth(24);
  panel1->addWidget(FPanelHueBar);

  auto* panelEdit = new QHBoxLayout;
  panelEdit->setContentsMargins(0, 0, 0, 0);
  panelEdit->setSpacing(0);
  panelEdit->addWidget(FEdit, 1);
  FSpdBtn->setCheckable(true);
  QIcon icon;
  icon.addPixmap(QPixmap::fromImage(DrawPickButtonIcon(false)), QIcon::Normal, QIcon::Off);
  icon.addPixmap(QPixmap::fromImage(DrawPickButtonIcon(true)), QIcon::Normal, QIcon::On);
  FSpdBtn->setIcon(icon);
  FSpdBtn->setAutoRaise(true);
  FSpdBtn->setFixedHeight(24);
  panelEdit->addWidget(FSpdBtn);
  FEdit->setFixedHeight(24);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addLayout(panel1, 1);
  layout->addLayout(panelEdit);

  FEdit->OnChange = [this](QObject*) { EditChanged(); };
  FHueBar->OnChange = [this](QObject*) { HueBarChanged(); };
  FSVArea->OnChange = [this](QObject*) { SVAreaChanged(); };
  FPick->OnPick = [this](QObject*, int Picked) { this->Picked(Picked); };
  // However picking ends (Esc, a right click, switching away), the button comes up.
  FPick->OnStop = [this](QObject*) { FSpdBtn->setChecked(false); };
  connect(FSpdBtn, &QToolButton::toggled, this,
          [this](bool Down) { RunGuarded(QStringLiteral("ScreenPick"), [&] { PickButtonClick(Down); }); });
  // Comes last, when the parts and their handlers are in place, so that they all start from the
  // default FColor.
  SetColor(FColor);
}

void TFrameColorPickerDialog::resizeEvent(QResizeEvent* Event) {
  QWidget::resizeEvent(Event);
  // The button sits below the hue bar and takes its width, so the number boxes end where the
  // square ends.
  FSpdBtn->setFixedWidth(FPanelHueBar->width());
}

void TFrameColorPickerDialog::ShowCollor() {
  FEdit->SetColor(FColor);
  FSVArea->SetColor(FColor);
  FSpdBtn->setFixedWidth(FPanelHueBar->width());
}

void TFrameColorPickerDialog::SetColor(int Value) {
  FColor = Value;
  FSyncing = true;
  ShowCollor();
  FHueBar->SetColor(Value);
  // A grey has no hue to give, so the square keeps its base: 0x808080 set after 0x0000FF leaves it
  // on red.
  if (HasHue(Value)) FSVArea->SetBaseColor(Value);
  FSyncing = false;
}

void TFrameColorPickerDialog::Changed() {
  if (OnChange) OnChange(this);
}

// The parts tell each other explicitly; a part set from here does not report
// back (FSyncing), so nothing runs in circles.
void TFrameColorPickerDialog::EditChanged() {
  if (FSyncing) return;
  FColor = FEdit->Color();
  FSyncing = true;
  FHueBar->SetColor(FColor);
  FSVArea->SetColor(FColor);
  if (HasHue(FColor)) FSVArea->SetBaseColor(FColor);
  FSyncing = false;
  Changed();
}

void TFrameColorPickerDialog::HueBarChanged() {
  if (FSyncing) return;
  FColor = FHueBar->Color();
  FSyncing = true;
  FEdit->SetColor(FColor);
  FSVArea->SetBaseColor(FColor);
  FSVArea->SetColor(FColor);
  FSyncing = false;
  Changed();
}

void TFrameColorPickerDialog::SVAreaChanged() {
  if (FSyncing) return;
  FColor = FSVArea->Color();
  FSyncing = true;
  // The hue bar and the square's base are left alone: a drag down to black would have no hue to
  // give them.
  FEdit->SetColor(FColor);
  FSyncing = false;
  Changed();
}

void TFrameColorPickerDialog::Picked(int Color) {
  // SetColor is silent, so Changed follows by hand. Unchecking the button already stops the picker
  // through toggled; the direct Stop covers a button that was up before, for which Qt emits no
  // toggled.
  SetColor(Color);
  FSpdBtn->setChecked(false);
  FPick->Stop();
  Changed();
}

// Runs for clicks and for setChecked alike. When OnStop unchecks a button that is already up,
// toggled is not emitted, so stopping does not come round again.
void TFrameColorPickerDialog::PickButtonClick(bool Down) {
  if (Down)
    FPick->Start();
  else
    FPick->Stop();
}
