#pragma once

#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "controls/shortcutaction.h"

class QAction;
class QMenu;
class QToolBar;
class TAviUtl2Serif;
class TDragShellFile;
class TSerifCharaList;
class TSerifConfigItem;
class TSerifSceneItem;
class TSerifSceneList;
class TSerifSceneMsgList;
class TSerifSceneMsgListBoxEditor;
class TSerifSceneMsgListEx;

// The lines of the selected scene under a tool bar: the user moves,
// deletes, re-breaks and punctuates lines, sends them to the editor or drags
// them out as an alias file, and each import's lines arrive here. A burst of
// key edits is reported once, 1000 ms after the last (OnChange); other
// changes are reported at once. The lines, cast and settings belong to the
// owner and must outlive the frame or be replaced through ShowList.
class TFrameSerifSceneMsg : public QWidget {
  Q_OBJECT
 public:
  explicit TFrameSerifSceneMsg(QWidget* AOwner = nullptr);
  ~TFrameSerifSceneMsg() override;

  // Keeps the references; with all three objects given, shows Msgs.
  void ShowList(const QString& ProjectFolder, TSerifSceneMsgList* Msgs, TSerifCharaList* Charas,
                TSerifConfigItem* Config);
  // Shows Msgs again (after a cast change, a re-break).
  void View();
  // Appends copies of an import's lines to the scene and shows them; with
  // AutoSend they go to the editor at once.
  void AddList(const TSerifSceneMsgList& Msgs);
  bool IsMsgSelect(int Index) const;
  void ShowIndexLast();

  void tbDeleteClick();
  void tbUpClick();
  void tbDownClick();
  void tbSendClick();
  void tbSendAllClick();
  void TimerKeySaveTimer();
  void MenuPopPopup();

  // True while a key edit waits for its save.
  bool SavePending() const { return FTimerKeySave.isActive(); }
  // Reports a waiting key edit now; nothing when none waits.
  void FlushKeySave();

  bool AutoSend() const { return FAutoSend; }
  void SetAutoSend(bool Value) { FAutoSend = Value; }
  // What sends lines to the editor (not owned); without one nothing is sent.
  void SetSerif(TAviUtl2Serif* Serif) { FSerif = Serif; }
  // Inside the editor the sending buttons and "AviUtlへ全て送る" are
  // enabled; in the desktop program no editor takes the lines, and the
  // buttons' hints say so.
  void SetInEditor(bool Value);
  bool InEditor() const { return FInEditor; }
  // While Why is not empty the lines are shown only: deleting, moving,
  // re-breaking, punctuating, editing and sending them (which marks their
  // places) are refused. Their buttons and items are greyed with Why in
  // their hints; keys and a double click say Why over the list. Copying and
  // dragging out stay.
  void SetReadOnly(const QString& Why);
  const QString& ReadOnly() const { return FReadOnly; }
  // The project's scenes (not owned; null for none), for "別のシーンへ移動".
  void SetScenes(TSerifSceneList* Scenes) { FScenes = Scenes; }
  // The selected lines' text (the focused line's when none is selected),
  // one line each, onto the clipboard: "コピー" and Ctrl+C.
  void CopySelected();
  // Moves the selected lines (the focused line when none is selected), in
  // their order, to the end of Scene's lines, and reports the change.
  void MoveSelectedToScene(TSerifSceneItem* Scene);

  // Asked before lines are deleted, with "削除しますか？"; true deletes. The
  // default shows the confirmation window.
  std::function<bool(const QString& Caption)> Confirm;

  std::function<void(QObject* Sender)> OnChange;
  std::function<void(QObject* Sender)> OnCharaChange;

  TSerifSceneMsgListBoxEditor* Lbox() const { return FLbox; }
  QToolBar* ToolBar1() const { return FToolBar1; }
  QAction* tbDelete() const { return FtbDelete; }
  QAction* tbSend() const { return FtbSend; }
  QAction* tbSendAll() const { return FtbSendAll; }
  QMenu* MenuPop() const { return FMenuPop; }
  QAction* MenuSendAll() const { return FMenuSendAll; }
  QAction* MenuCopy() const { return FMenuCopy; }
  QAction* MenuSelectAll() const { return FMenuSelectAll; }
  QMenu* MenuSceneMove() const { return FMenuSceneMove; }
  QAction* MenuCharaAdd() const { return FMenuCharaAdd; }
  TShortcutAction& Shortcuts() { return FShortcuts; }
  TDragShellFile* DragSource() const { return FDrag; }
  QTimer& TimerKeySave() { return FTimerKeySave; }
  QString ProjectFolder() const { return FProjectFolder; }

  static constexpr int kKeySaveMs = 1000;

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  void BuildToolBar();
  void BuildMenu();
  void BuildShortcuts();
  // Runs a list box edit, then restarts the save timer.
  void KeyEdit(void (TSerifSceneMsgListBoxEditor::*Edit)());
  void MoveFocused(int Step);
  void Send(const TSerifSceneMsgListEx& Msgs);
  void Change();
  // True, having said why, while the lines are read-only.
  bool Refused();
  // The tool buttons' states for the editor and the read-only state.
  void ShowTools();
  QString DragFile();
  // The selected lines in list order, the focused one when none is selected.
  TSerifSceneMsgListEx SelectedOrFocused() const;
  void FillSceneMove();

  TSerifSceneMsgListBoxEditor* FLbox;
  QToolBar* FToolBar1;
  QAction *FtbDelete, *FtbUp, *FtbDown, *FtbSend, *FtbSendAll;
  QMenu* FMenuPop;
  QAction *FMenuDel, *FMenuVoiceUp, *FMenuVoiceDown, *FMenuSendAll, *FMenuCharaAdd;
  QAction *FMenuCopy, *FMenuSelectAll;
  QMenu* FMenuSceneMove;
  TSerifSceneList* FScenes = nullptr;
  TShortcutAction FShortcuts;
  TDragShellFile* FDrag;
  QTimer FTimerKeySave;
  TSerifSceneMsgList* FMsgs = nullptr;
  TSerifCharaList* FCharas = nullptr;
  TSerifConfigItem* FConfig = nullptr;
  QString FProjectFolder;
  TAviUtl2Serif* FSerif = nullptr;
  bool FAutoSend = false;
  bool FInEditor = false;
  QString FReadOnly;
};
