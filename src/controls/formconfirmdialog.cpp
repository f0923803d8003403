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

QString DeleteQuestion(const QString& ItemName, int Count, const QString& Detail) {
  // A line of dialogue may hold a line break and run long: the question
  // shows it on one line and cut, enough to tell which it is.
  constexpr int kLongest = 30;
  QString name = ItemName.simplified();
  if (name.size() > kLongest) name = name.left(kLongest - 1) + u'…';
  // A name that is all blanks would read as an empty pair of brackets.
  if (name.isEmpty()) name = QStringLiteral("（名前なし）");
  QString question = Count > 1 ? QStringLiteral("「%1」ほか%2件を削除しますか？").arg(name).arg(Count - 1)
                               : QStringLiteral("「%1」を削除しますか？").arg(name);
  if (!Detail.isEmpty()) question += u'\n' + Detail;
  return question;
}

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
  resize(kClientWidth, kClientHeight);
  FPanelCaption = new QLabel(this);
  FPanelCaption->setAlignment(Qt::AlignCenter);
  FPanelCaption->setTextFormat(Qt::PlainText);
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
  FitCaption();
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

// A question naming a long item would be cut at the window's small size:
// the window widens and heights to the text, never past the work area.
void TFormConfirmDialog::FitCaption() {
  const QSize text = FPanelCaption->sizeHint();
  const QRect area = WorkArea ? WorkArea(CursorPos ? CursorPos() : QPoint()) : QRect();
  int w = qMax(kClientWidth, text.width() + 2 * kCaptionMargin);
  if (!area.isEmpty()) w = qMin(w, area.width() - 2 * kCaptionMargin);
  FCaptionHeight = qMax(kCaptionHeight, text.height() + kCaptionMargin);
  resize(w, FCaptionHeight + kClientHeight - kCaptionHeight);
  FitButtons();
}

void TFormConfirmDialog::FitButtons() {
  const int w = width();
  const int captionHeight = FCaptionHeight;
  FPanelCaption->setGeometry(0, 0, w, captionHeight);
  FPanel1->setGeometry(0, captionHeight, w, qMax(0, height() - captionHeight));
  const int half = w / 2;
  FBtnOk->setGeometry(0, 0, half, FPanel1->height());
  FBtnCancel->setGeometry(w - half, 0, half, FPanel1->height());
}
