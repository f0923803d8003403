#pragma once

#include <QWidget>

class QToolButton;
class TColorPickerHueBar;
class TColorPickerPick;
class TColorPickerSVArea;
class TFrameColorPickerRGBEdit;

// The colour picker: a saturation/value square, a hue bar, red/green/blue
// number boxes and a button that picks a colour from the screen, all kept
// in step on one colour (0x00BBGGRR). Changes inside the square keep the
// square's hue, so dragging through greys and black never turns it red.
class TFrameColorPickerDialog : public QWidget {
  Q_OBJECT
 public:
  explicit TFrameColorPickerDialog(QWidget* AOwner = nullptr);

  int Color() const { return FColor; }
  // Shows the colour in every part (the square takes its hue when it has one).
  void SetColor(int Value);

  TColorPickerHueBar* HueBar() const { return FHueBar; }
  TColorPickerSVArea* SVArea() const { return FSVArea; }
  TFrameColorPickerRGBEdit* Edit() const { return FEdit; }
  TColorPickerPick* Pick() const { return FPick; }
  QToolButton* PickButton() const { return FSpdBtn; }

  // The colour changed through one of the parts.
  std::function<void(QObject* Sender)> OnChange;

 protected:
  void resizeEvent(QResizeEvent* Event) override;

 private:
  void ShowCollor();
  void EditChanged();
  void HueBarChanged();
  void SVAreaChanged();
  void Picked(int Color);
  void PickButtonClick(bool Down);
  void Changed();

  int FColor = 0x0000FF;
  bool FSyncing = false;
  TFrameColorPickerRGBEdit* FEdit;
  TColorPickerHueBar* FHueBar;
  TColorPickerPick* FPick;
  TColorPickerSVArea* FSVArea;
  QWidget* FPanelHueBar;
  QToolButton* FSpdBtn;
};

// The picture of the screen-pick button: a pipette, drawn lit while picking.
QImage DrawPickButtonIcon(bool Down);
