#pragma once

#include <QWidget>

class QPushButton;

// The window the registry knows as tool "Debug": it only opens.
class TFormDebug : public QWidget {
  Q_OBJECT
 public:
  explicit TFormDebug(QWidget* Parent = nullptr);
  QPushButton* Button1() const { return FButton1; }

 private:
  void Button1Click() {}
  QPushButton* FButton1;
};
