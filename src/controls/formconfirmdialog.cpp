#include "controls/formconfirmdialog.h"

#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace {

QRect ScreenWorkArea(const QPoint& Pointer) {
  QScreen* screen = QGuiApplication::screenAt(Pointer);
  if (!screen) screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect();
}

}  // namespace

QPoint ConfirmDialogPosition(const QPoint& Pointer, const QSize& Size, const QRect& WorkArea) {
  QPoint pos = Pointer + QPoint(8, 8);
  if (WorkArea.isEmpty()) return pos;
  const int right = WorkArea.left() + WorkArea.width();
  const int bottom = WorkArea.top() + WorkArea.height();
  if (pos.x() + Size.width() > right) pos.setX(right - Size.width());
  if (pos.y() + Size.height() > bottom) pos.setY(bottom - Size.height());
  pos.setX(qMax(pos.x(), WorkArea.left()));
  pos.setY(qMax(pos.y(), WorkArea.top()));
  return pos;
}

TFormConfirmDialog::TFormConfirmDialog(QWidget* AOwner)
    : QDialog(AOwner, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      CursorPos([] { return QCursor::pos(); }),
      WorkArea(&ScreenWorkArea),
      ShowModal([](TFormConfirmDialog& Dialog) { return Dialog.exec(); }) {
  setWindowTitle(QStringLiteral("確認"));
  QFont f(QStringLiteral("Segoe UI"));
  f.setPixelSize(12);
  setFont(f);
  resize(199, 56);
  FPanelCaption = new QLabel(this);
  FPanelCaption->setAlignment(Qt::AlignCenter);
  FPanel1 = new QWidget(this);
  FBtnOk = new QPushButton(QStringLiteral("OK"), FPanel1);
  FBtnCancel = new QPushButton(QStringLiteral("キャンセル"), FPanel1);
  FBtnOk->setDefault(true);
  FBtnOk->setAutoDefault(true);
  connect(FBtnOk, &QPushButton::clicked, this, [this] { done(kResultOk); });
  connect(FBtnCancel, &QPushButton::clicked, this, [this] { done(kResultCancel); });
  FitButtons();
}

int TFormConfirmDialog::Execute(const QString& ACaption) {
  FPanelCaption->setText(ACaption);
  FBtnOk->setDefault(true);
  // The window is made first so its frame is known: the whole frame, not
  // just the client area, has to stay inside the work area.
  winId();
  const QPoint pointer = CursorPos();
  move(ConfirmDialogPosition(pointer, frameGeometry().size(), WorkArea(pointer)));
  const int result = ShowModal(*this);
  return result == kResultOk ? kResultOk : kResultCancel;
}

void TFormConfirmDialog::reject() { done(kResultCancel); }

void TFormConfirmDialog::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  FitButtons();
}

void TFormConfirmDialog::resizeEvent(QResizeEvent* Event) {
  QDialog::resizeEvent(Event);
  FitButtons();
}

void TFormConfirmDialog::FitButtons() {
  const int w = width();
  const int captionHeight = 35;
  FPanelCaption->setGeometry(0, 0, w, captionHeight);
  FPanel1->setGeometry(0, captionHeight, w, qMax(0, height() - captionHeight));
  const int half = w / 2;
  FBtnOk->setGeometry(0, 0, half, FPanel1->height());
  FBtnCancel->setGeometry(w - half, 0, half, FPanel1->height());
}
