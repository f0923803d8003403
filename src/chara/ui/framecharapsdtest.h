#pragma once

#include <QFrame>
#include <QStringList>
#include <functional>

class QLabel;

// A strip that steps through a few named states with the mouse wheel, for
// trying eye and mouth states one after another: "テスト" at the left, the
// current state's text at the right.
class TFrameCharaPSDTest : public QFrame {
  Q_OBJECT
 public:
  explicit TFrameCharaPSDTest(QWidget* AOwner = nullptr);

  // Replaces the states; selects the first (always reported) when there is
  // one, else none (-1).
  void Add(const QStringList& Values);
  int Index() const { return FIndex; }
  // Ignored without states; clamped to them; a new index shows its text and
  // is reported.
  void SetIndex(int Value);
  void SetCaption(const QString& Value);
  int Count() const { return int(FItems.size()); }
  QString Text() const;
  QLabel* Panel1() const { return FPanel1; }
  QLabel* PanelList() const { return FPanelList; }

  std::function<void(QObject* Sender, int Index)> OnIndexChanged;

 protected:
  // Turned towards the user: the state before; away: the one after.
  void wheelEvent(QWheelEvent* Event) override;

 private:
  QLabel* FPanel1;
  QLabel* FPanelList;
  QStringList FItems;
  int FIndex = -1;
};
