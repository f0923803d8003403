#pragma once

#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;

// The hue bar: every hue from top to bottom, with a marker at the hue of
// Color. Dragging with the left button picks a fully saturated colour.
class TColorPickerHueBar : public QWidget {
  Q_OBJECT
 public:
  explicit TColorPickerHueBar(QWidget* AOwner = nullptr);

  int Color() const { return FColor; }
  // Stores a different colour, repaints and fires OnChange.
  void SetColor(int Value);
  // The marker's row for the current colour.
  int MarkerY() const;

  std::function<void(QObject* Sender)> OnChange;

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;

 private:
  void Track(int Y);
  int FColor = 0x0000FF;
};

// The saturation/value square of one hue (that of BaseColor): saturation
// grows to the right, value to the top; a ring marks Color.
class TColorPickerSVArea : public QWidget {
  Q_OBJECT
 public:
  explicit TColorPickerSVArea(QWidget* AOwner = nullptr);

  int Color() const { return FColor; }
  int BaseColor() const { return FBaseColor; }
  // Both store a different value and repaint; neither fires OnChange.
  void SetColor(int Value);
  void SetBaseColor(int Value);
  // Where the ring of Color sits.
  QPoint MarkerPos() const;

  std::function<void(QObject* Sender)> OnChange;

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;

 private:
  void Track(QPoint Pos);
  int FColor = 0x0000FF;
  int FBaseColor = 0;
  QImage FBitmap;
  int FBitmapHue = -1;
};

// A swatch of one colour: white ground, a grey frame 4 pixels in, the colour inside.
class TColorSwatch : public QWidget {
  Q_OBJECT
 public:
  explicit TColorSwatch(QWidget* AOwner = nullptr) : QWidget(AOwner) {}
  int Color = 0;

 protected:
  void paintEvent(QPaintEvent* Event) override;
};

// Red, green and blue number boxes beside a swatch. Typing a number sets its
// channel (clamped to 0 to 255) and fires OnChange; other text changes nothing.
class TFrameColorPickerRGBEdit : public QWidget {
  Q_OBJECT
 public:
  explicit TFrameColorPickerRGBEdit(QWidget* AOwner = nullptr);

  int Color() const { return FColor; }
  // Stores and shows the colour; fires nothing.
  void SetColor(int Value);
  QLineEdit* EditR() const { return FEdits[0]; }
  QLineEdit* EditG() const { return FEdits[1]; }
  QLineEdit* EditB() const { return FEdits[2]; }
  TColorSwatch* BoxColor() const { return FSwatch; }

  std::function<void(QObject* Sender)> OnChange;

 protected:
  void resizeEvent(QResizeEvent* Event) override;

 private:
  void ShowCollor();
  void EditChange(int Tag);

  int FColor = 0;
  TColorSwatch* FSwatch;
  QLabel* FCaptions[3];
  QLineEdit* FEdits[3];
};
