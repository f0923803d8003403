#pragma once

#include <QDialog>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <functional>

class QLabel;
class QPushButton;
class QWidget;

// The system's one question window, asked before every delete, opened
// beside the pointer. It grows to show the whole question. Only kResultOk
// means yes.
class TFormConfirmDialog : public QDialog {
  Q_OBJECT
 public:
  explicit TFormConfirmDialog(QWidget* AOwner = nullptr);

  // Shows ACaption modally near the pointer; kResultOk for "OK", kResultCancel
  // for "キャンセル", Esc or the close box.
  int Execute(const QString& ACaption);

  QLabel* PanelCaption() const { return FPanelCaption; }
  QPushButton* BtnOk() const { return FBtnOk; }
  QPushButton* BtnCancel() const { return FBtnCancel; }

  // Seams for what a headless run cannot do: where the pointer is, the work
  // area of the screen under it, and running the window modally (the default
  // runs exec()). Tests replace them.
  std::function<QPoint()> CursorPos;
  std::function<QRect(const QPoint& Pointer)> WorkArea;
  std::function<int(TFormConfirmDialog& Dialog)> ShowModal;

  static constexpr int kResultOk = 1;
  static constexpr int kResultCancel = 2;

  void reject() override;

 protected:
  void showEvent(QShowEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;

 private:
  void FitCaption();
  void FitButtons();

  static constexpr int kClientWidth = 199;
  static constexpr int kClientHeight = 56;
  static constexpr int kCaptionHeight = 35;
  static constexpr int kCaptionMargin = 12;

  int FCaptionHeight = kCaptionHeight;
  QLabel* FPanelCaption;
  QWidget* FPanel1;
  QPushButton* FBtnOk;
  QPushButton* FBtnCancel;
};

// Top-left corner of a window of Size opened for a pointer at Pointer: 8
// pixels right of and below it, pulled back inside WorkArea at the right and
// bottom edges (and never past its left and top edges).
QPoint ConfirmDialogPosition(const QPoint& Pointer, const QSize& Size, const QRect& WorkArea);

// The question before a delete, naming what goes: "「赤丸」を削除しますか？",
// "「赤丸」ほか2件を削除しますか？" for Count items of which ItemName is the
// first. Detail, when given, is a second line saying what goes with them.
QString DeleteQuestion(const QString& ItemName, int Count = 1, const QString& Detail = QString());
