#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "controls/listviewrowitem.h"

class QPainter;

// An in-place cell editor: draws a cell's value and edits it over the cell,
// reporting an accepted value text or a cancel. Values travel as text. The
// control it shows is made on the parent it edits on and freed with the
// editor, unless the parent has freed it already.
class TListViewEditPlugin : public QObject {
  Q_OBJECT
 public:
  TListViewEditPlugin();
  ~TListViewEditPlugin() override;

  // The registration index of the editor's class.
  int Id() const { return FId; }
  QWidget* Parent() const { return FParent; }
  QWidget* Control() const { return FControl; }

  std::function<void(QObject* Sender, const QString& EditStr)> OnEdited;
  std::function<void(QObject* Sender)> OnEditCancel;

  void Draw(QPainter& Canvas, const QRect& Rect, const TListViewRowItem& Row) { DoDraw(Canvas, Rect, Row); }
  // The base draws Row.Value at (left + 2, top + 2), clipped to Rect.
  virtual void DoDraw(QPainter& Canvas, const QRect& Rect, const TListViewRowItem& Row);
  // Places the editor's control on Parent over Rect and starts editing;
  // Component receives the control, or null when no editor opens.
  virtual void BeginEdit(QWidget* Parent, QWidget*& Component, const QRect& Rect, TListViewRowItem& Row) = 0;
  virtual void DoEdited(const QString& EditStr);
  virtual void DoEditCancel();
  // Another editor takes over: a control still shown is hidden and the
  // edit reported cancelled, so the list it was open on restores itself.
  virtual void Abandon();

 protected:
  // Makes the editor's control on Parent once, as W(Args..., Parent); the
  // editor frees it.
  template <class W, class... A>
  W* MakeControl(QWidget* Parent, A&&... Args) {
    if (!FControl) FControl = new W(std::forward<A>(Args)..., Parent);
    return static_cast<W*>(FControl.data());
  }

 private:
  friend class TListViewEditPluginList;
  int FId = -1;
  QPointer<QWidget> FParent;
  QPointer<QWidget> FControl;
};

// Makes an editor of one class.
using TListViewEditPluginClass = std::function<std::unique_ptr<TListViewEditPlugin>()>;

struct TListViewEditPluginItem {
  int Id = -1;
  TListViewEditPluginClass PluginClass;
  std::unique_ptr<TListViewEditPlugin> Instance;  // the live editor
};

// The registry of cell editors: the position at which a class was registered
// is its editor id. One per process (ListViewEditPluginList); at most one
// editor instance is open in the whole process. User-interface thread only.
class TListViewEditPluginList {
 public:
  TListViewEditPluginList() = default;
  ~TListViewEditPluginList();
  TListViewEditPluginList(const TListViewEditPluginList&) = delete;
  TListViewEditPluginList& operator=(const TListViewEditPluginList&) = delete;

  // Appends a class; returns its id.
  int RegisterPlugin(TListViewEditPluginClass AClass);
  template <class T>
  int RegisterPlugin() {
    return RegisterPlugin([]() -> std::unique_ptr<TListViewEditPlugin> { return std::make_unique<T>(); });
  }
  // Appends class T as editor Id. A registry whose next id is another one
  // means the start-up order broke, which no user can mend: std::logic_error
  // naming Name, and nothing is registered.
  template <class T>
  void RegisterPluginAs(int Id, const char* Name) {
    CheckNextId(Id, Name);
    RegisterPlugin<T>();
  }
  int Count() const { return int(FItems.size()); }
  bool IsValid(int ID) const { return ID >= 0 && ID < Count(); }

  // Makes a fresh instance of class ID (an earlier one is freed); null for a bad id.
  TListViewEditPluginItem* CreateInstance(int ID);
  TListViewEditPlugin* Instance(int ID) const;
  void ClearInstances();
  void Clear();

  // Opens editor EditId over Rect on Parent: frees every other instance,
  // makes a new one, offers it to OnSettingInstance, connects the handlers
  // and starts it. Returns the editor, or null for an id outside the registry.
  TListViewEditPlugin* BeginEdit(QWidget* Parent, QWidget*& Component, int EditId, const QRect& Rect,
                                 TListViewRowItem& Row,
                                 std::function<void(QObject* Sender, const QString& EditStr)> AOnEdited,
                                 std::function<void(QObject* Sender)> AOnEditCancel);

  // Draws a cell with editor EditId's drawing; never touches the open editor.
  void Draw(int EditId, QPainter& Canvas, const QRect& Rect, const TListViewRowItem& Row);

  // Receives every freshly made editor before it starts (a list lends its own).
  std::function<void(TListViewEditPlugin* Instance)> OnSettingInstance;

 protected:
  virtual void DoSettingInstance(TListViewEditPlugin* Instance);

 private:
  void FreeInstance(TListViewEditPluginItem& Item);
  void CheckNextId(int Id, const char* Name) const;

  std::vector<TListViewEditPluginItem> FItems;
  std::map<int, std::unique_ptr<TListViewEditPlugin>> FPainters;
};

// The registry of the process.
TListViewEditPluginList& ListViewEditPluginList();

// Editor ids. Stored row settings and the tools name editors by these
// numbers, so each is fixed; the start-up registration gives every class its
// id in this order and checks that it got it (RegisterPluginAs). Id 12 exists
// only in the plug-in, which has the folder tree.
inline constexpr int EditIdNone = 0;
inline constexpr int EditIdReadOnly = 1;
inline constexpr int EditIdText = 2;
inline constexpr int EditIdBool = 3;
inline constexpr int EditIdComboBoxStr = 4;
inline constexpr int EditIdComboBox = 5;
inline constexpr int EditIdComboBoxObject = 6;
inline constexpr int EditIdComboBoxColor = 7;
inline constexpr int EditIdColorDialog = 8;
inline constexpr int EditIdFontDialog = 9;
inline constexpr int EditIdOpenFileDialog = 10;
inline constexpr int EditIdOpenFolderDialog = 11;
inline constexpr int EditIdFolderTree = 12;

// Registers the library editors (ids 0 to 7) once; later calls do nothing.
// Module start-up calls it before anything edits a cell.
void RegisterLibraryEditors();

// Reads a cell value as an integer the way the editors do; Default when it is none.
int CellInteger(const QString& Value, int Default);
