#pragma once

class QListWidget;

// The music tool's list of editor layers to send to: "レイヤー 1" to
// "レイヤー Count" (row 0 is layer 1), each row as high as its text with room
// above and below, in the window's font, so the rows read apart at the
// window's size. Refills List; user-interface thread only.
void FillMusicLayerList(QListWidget& List, int Count);
