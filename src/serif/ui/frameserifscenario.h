#pragma once

#include <QWidget>

class QAction;
class QMenu;
class TSerifScenarioCharaList;
class TSerifScenarioCharaListView;
class TSerifScenarioMsgList;
class TSerifScenarioMsgListView;

// The scenario page ("脚本"): a script for the voice-synthesis program, its
// lines above and its speakers with their keys below. The two lists are the
// window's, shared by every project (not owned). User-interface thread only.
class TFrameSerifScenario : public QWidget {
  Q_OBJECT
 public:
  explicit TFrameSerifScenario(QWidget* AOwner = nullptr);

  void ShowScenario(TSerifScenarioCharaList* Charas, TSerifScenarioMsgList* Msgs);

  TSerifScenarioCharaListView* CharaView() const { return FCharaView; }
  TSerifScenarioMsgListView* MsgView() const { return FMsgView; }
  QMenu* MenuPopChara() const { return FMenuChara; }
  QMenu* MenuPopMsg() const { return FMenuMsg; }

 private:
  // Greys the items that cannot act now, each with its reason as its hint.
  void MenuPopup();

  TSerifScenarioCharaListView* FCharaView;
  TSerifScenarioMsgListView* FMsgView;
  QMenu* FMenuChara;
  QMenu* FMenuMsg;
  QAction *FCharaDelete, *FCharaPaste, *FMsgDelete, *FMsgPaste, *FMsgCopy;
};
