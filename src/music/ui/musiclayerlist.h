#pragma once

#include <QString>

class QLabel;
class QListWidget;
class QPushButton;

// The music tool's list of editor layers to send to: "レイヤー 1" to
// "レイヤー Count" (row 0 is layer 1), each row as high as its text with room
// above and below, in the window's font, so the rows read apart at the
// window's size. Refills List; user-interface thread only.
void FillMusicLayerList(QListWidget& List, int Count);

// What the send pages tell the user beside their "指定レイヤーに送信"
// button. Outside the editor (the desktop program) the button can send
// nothing: it is disabled, and its hint and Label say why and what to do
// instead; inside, the button is enabled and Label is cleared.
void ShowMusicSendState(QPushButton& Button, QLabel& Label);
// The outcome of a press of the button inside the editor: no layer chosen,
// or the layer (list row, 0 = layer 1) the object went to.
QString MusicSendResultText(int Row);
