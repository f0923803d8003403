#pragma once

#include <QListWidget>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "controls/configpanel.h"
#include "controls/listviewex.h"

class QAction;
class TMusicLyricTelop;
class TMusicLyricTelopGroupItem;
class TMusicLyricTelopItem;
class TPopupMenuBuilder;
class TShortcutAction;
class TSongData;

// The captions' colour of the sync page's settings grids (0x00BBGGRR).
inline constexpr int kLyricTelopConfigCaptionColor = 15780518;

// Hands a list's key presses to a shortcut table before the list sees them.
// Neither the list nor the table is owned; the table may be cleared (null).
class TLyricTelopShortcutFilter : public QObject {
  Q_OBJECT
 public:
  explicit TLyricTelopShortcutFilter(QObject* Parent) : QObject(Parent) {}
  void SetShortcuts(TShortcutAction* Value) { FShortcuts = Value; }

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  TShortcutAction* FShortcuts = nullptr;
};

// The sync page's settings: style 0 and row setting 0 of the document, each
// in its property grid. Edits change the objects at once.
class TFrameMusicLyricTelopConfig : public QWidget {
  Q_OBJECT
 public:
  explicit TFrameMusicLyricTelopConfig(QWidget* AOwner = nullptr);
  ~TFrameMusicLyricTelopConfig() override;

  // Adds a style to a document without one and gives an empty FontName of
  // style 0 this frame's face; shows style 0 and row setting 0 (null: nothing).
  void ShowConfig(TMusicLyricTelop* Document);

  TConfigPanel* PaneStyle() const { return FPaneStyle; }
  TConfigPanel* PaneRow() const { return FPaneRow; }

  std::function<void(QObject* Sender)> OnChange;

 private:
  QPointer<TConfigPanel> FPaneStyle;
  QPointer<TConfigPanel> FPaneRow;
};

// The line list of the sync page: one entry per caption line, several
// selectable, with the popup that chooses the track the selected lines
// follow, and the settings below. Entries name their line by its index in
// the document, so a merged document never leaves an entry pointing at a
// freed line. The song and the document are not owned.
class TFrameMusicLyricTelopSyncLine : public QWidget {
  Q_OBJECT
 public:
  explicit TFrameMusicLyricTelopSyncLine(QWidget* AOwner = nullptr);
  ~TFrameMusicLyricTelopSyncLine() override;

  // Refills the list from Document's lines and shows its settings.
  void ShowLyric(TMusicLyricTelop* Document);
  // The focused entry, -1 when none.
  int ItemIndex() const;
  void SetItemIndex(int Value);
  // Index is an entry that is selected or focused.
  bool IsListSelect(int Index) const;
  // The line of entry Index; null outside the list or the document.
  TMusicLyricTelopItem* LineAt(int Index) const;
  void SetSongData(const TSongData* Value) { FSongData = Value; }
  void SetShortcuts(TShortcutAction* Value);

  // Refills the popup: "同期しない" (-1) and one entry per track of the
  // song by its position in the track list. Empty without a song.
  void BuildPopup();
  // The popup's choice: every entry IsListSelect accepts follows Value.
  void SetTrackOfSelection(int Value);

  QListWidget* LBoxLyric() const { return FLBoxLyric; }
  TPopupMenuBuilder* Popup() const { return FPopup; }
  TFrameMusicLyricTelopConfig* FrameConfig() const { return FFrameConfig; }

  std::function<void(QObject* Sender)> OnListClick;
  std::function<void(QObject* Sender)> OnConfigChange;
  std::function<void(QObject* Sender)> OnDataChange;

 private:
  QPointer<QListWidget> FLBoxLyric;
  TPopupMenuBuilder* FPopup;
  QPointer<TFrameMusicLyricTelopConfig> FFrameConfig;
  TLyricTelopShortcutFilter* FKeys;
  TMusicLyricTelop* FLyricTelop = nullptr;
  const TSongData* FSongData = nullptr;
};

// The group list of the sync page: one row per group of the document's
// Syncs with its text, scale, start and end. Rows name their group by its
// index in Syncs. The document is not owned.
class TFrameMusicLyricTelopSyncWord : public QWidget {
  Q_OBJECT
 public:
  explicit TFrameMusicLyricTelopSyncWord(QWidget* AOwner = nullptr);
  ~TFrameMusicLyricTelopSyncWord() override;

  void ShowLyric(TMusicLyricTelop* Document);
  // Rewrites the texts of the rows there are.
  void ViewLyric();
  int ItemIndex() const;
  void SetItemIndex(int Value);
  // The group of the focused row; null when none.
  TMusicLyricTelopGroupItem* GetGroups() const;
  void SetShortcuts(TShortcutAction* Value);

  TListViewEx* ListView() const { return FListView; }
  QListWidget* LBoxDetail() const { return FLBoxDetail; }

  std::function<void(QObject* Sender)> OnListClick;
  std::function<void(QObject* Sender)> OnConfigChange;

 private:
  void SetRowTexts(int Index, const TMusicLyricTelopGroupItem& Group);

  QPointer<TListViewEx> FListView;
  QPointer<QListWidget> FLBoxDetail;
  TLyricTelopShortcutFilter* FKeys;
  TMusicLyricTelop* FLyricTelop = nullptr;
};

// The text of a second count in the group rows: the shortest decimal in the
// user's number format.
QString LyricTelopSecText(double Sec);
