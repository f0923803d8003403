#pragma once

#include <QRect>
#include <QSize>
#include <QWidget>

class TAviUtl2Render;

// Where a picture of size Picture is drawn in a client area of size Client:
// scaled by min(client width / width, client height / height), the drawn
// size rounded (halves to even), centred. Empty for an empty picture.
QRect PreviewPictureRect(const QSize& Client, const QSize& Picture);

// Shows the picture of a render object fitted into the widget over black.
// The render object is not owned; the owner clears it before freeing it.
class TMusicPreviewPaintBox : public QWidget {
  Q_OBJECT
 public:
  explicit TMusicPreviewPaintBox(QWidget* AOwner = nullptr);

  TAviUtl2Render* Render() const { return FRender; }
  void SetRender(TAviUtl2Render* Value);

 protected:
  void paintEvent(QPaintEvent* Event) override;

 private:
  TAviUtl2Render* FRender = nullptr;
};
