/*
 * Hands one lyric caption document to the editor, by button press or by a drag from the layer
 * list. Both ways end in SendLyricTelop, after OnBeforeSend has had its turn. ShowSend must come
 * first, since neither way does anything without a document.
 */
#include "music/ui/framemusiclyrictelopsend.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls/dragshellfile.h"
#include "controls/guardedcall.h"
#include "music/sendlyrictelop.h"
#include "music/ui/musiclayerlist.h"
#include "music/ui/musicmessagelabel.h"

TFrameMusicLyricTelopSend::TFrameMusicLyricTelopSend(QWidget* AOwner) : QWidget(AOwner) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  FButton1 = new QPushButton(QStringLiteral("指定レイヤーに送信"), this);
  FButton1->setFixedHeight(25);
  layout->addWidget(FButton1);
  FLabelMessage = NewMusicMessageLabel(this);
  layout->addWidget(FLabelMessage);
  auto* panel1 = new QLabel(QStringLiteral("出力先レイヤー"), this);
  panel1->setFixedHeight(17);
  layout->addWidget(panel1);
  FLBoxLayer = new QListWidget(this);
  layout->addWidget(FLBoxLayer, 1);

  connect(FButton1, &QPushButton::clicked, this,
          [this] { RunGuarded(QStringLiteral("LyricTelop Button1Click"), [this] { Button1Click(); }); });
  FDrag = new TDragShellFile(this);
  FDrag->Attach(FLBoxLayer);
  // Every press asks for the file; the chosen line plays no part in it.
  FDrag->OnDragRequest = [this](QObject*, QStringList& FileNames) {
    if (!FLyricTelop) return;
    if (OnBeforeSend) OnBeforeSend(this);
    // The drag passes -1 where the button passes a layer row; the path that comes back is what the
    // drag carries.
    const QString file = SendLyricTelop(FSongFileName, *FLyricTelop, -1, false);
    FileNames.clear();
    FileNames.append(file);
  };
}

// The callback captures this, and Qt deletes the child drag object after this body has run, so it
// is cut off here first.
TFrameMusicLyricTelopSend::~TFrameMusicLyricTelopSend() {
  if (!FDrag) return;
  FDrag->OnDragRequest = nullptr;
  FDrag->Detach();
}

void TFrameMusicLyricTelopSend::ShowSend(const QString& SongFileName, TMusicLyricTelop* LyricTelop) {
  FSongFileName = SongFileName;
  FLyricTelop = LyricTelop;
  FillMusicLayerList(*FLBoxLayer, kLayerCount);
  ShowMusicSendState(*FButton1, *FLabelMessage);
}

void TFrameMusicLyricTelopSend::Button1Click() {
  if (!FLyricTelop) return;
  const int row = FLBoxLayer->currentRow();
  // currentRow() is -1 with nothing selected: the send is skipped, yet the message is still set
  // from that -1.
  if (row >= 0) {
    if (OnBeforeSend) OnBeforeSend(this);
    SendLyricTelop(FSongFileName, *FLyricTelop, row, true);
  }
  FLabelMessage->setText(MusicSendResultText(row));
}
