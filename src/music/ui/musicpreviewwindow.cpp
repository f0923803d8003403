#include "music/ui/musicpreviewwindow.h"

#include <QPushButton>
#include <QWidget>

#include "controls/rttiformbounds.h"
#include "persistence/appfolder.h"

void SetUpMusicPreviewWindow(QWidget& Window, TRTTIFormBounds& Bounds, const QString& BoundsFile, int Width,
                             int Height) {
  Window.setWindowTitle(QStringLiteral("プレビュー"));
  QFont font(QStringLiteral("Segoe UI"));
  font.setPixelSize(12);
  Window.setFont(font);
  Window.resize(Width, Height);
  Bounds.SetFilename(GetAppSubFolder(QStringLiteral("Music")) + BoundsFile);
}

void RestoreMusicPreviewBounds(QWidget& Window, TRTTIFormBounds& Bounds) {
  if (!Bounds.LoadFromFile()) Bounds.InitializeFromForm(&Window);
  Bounds.SelfToForm(&Window);
}

void SaveMusicPreviewBounds(QWidget& Window, TRTTIFormBounds& Bounds) {
  Bounds.FormToSelf(&Window);
  Bounds.SaveToFile();
}

QBoxLayout* MakeMusicPreviewBox(QWidget* Parent, QBoxLayout::Direction Direction, const QMargins& Margins) {
  auto* box = new QBoxLayout(Direction, Parent);
  box->setContentsMargins(Margins);
  box->setSpacing(0);
  return box;
}

QPushButton* MakeMusicPreviewButton(QWidget* Parent, const QString& Caption, int Width, int Height) {
  auto* button = new QPushButton(Caption, Parent);
  button->setFixedSize(Width, Height);
  button->setFocusPolicy(Qt::NoFocus);
  return button;
}
