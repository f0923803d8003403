#pragma once

class QAbstractButton;
class QWidget;

// Tool bars are driven by mouse first, yet every button has to be usable
// from the keyboard as well: Tab reaches it, it shows that it holds the
// focus (a flat button is drawn raised while it does), and Space or Enter
// presses it. User-interface thread only.
void MakeKeyboardButton(QAbstractButton* Button);
// MakeKeyboardButton for every button inside Bar now, a QToolBar's included.
void MakeKeyboardButtons(QWidget* Bar);
