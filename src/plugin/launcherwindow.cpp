/*
 * Builds the launcher, a frameless window with six buttons, and carries out their commands. A
 * click passes its ID to LauncherCommand, which runs DispatchLauncherCommand inside RunLogged;
 * that looks the ID up in kCommands and calls its procedure. Five commands show tool windows. The
 * sixth takes the alias text of the editor's focused object, unescapes it and saves it under a
 * time-stamped name.
 */
#include "plugin/launcherwindow.h"

#include <QDateTime>
#include <QFileInfo>
#include <QPalette>
#include <QPushButton>

#include "host/alias/aliasformat.h"
#include "host/editorlink.h"
#include "host/plenvikdebug.h"
#include "host/ui/toolformclass.h"
#include "persistence/appfolder.h"
#include "persistence/colorbgr.h"
#include "persistence/exception.h"
#include "persistence/textfile.h"
#include "persistence/timestamp.h"

namespace {

// All three bytes are equal, so the grey is the same in BGR and RGB order.
constexpr int kLauncherBackground = 0x242424;

struct TLauncherCommand {
  int ID;
  void (*Procedure)();
};

// Row order counts: CreateLauncherWindow pairs row i with caption i, so a row moved here needs its
// caption moved too.
const TLauncherCommand kCommands[] = {
    {1001, [] { ShowToolForm(GFormChara, QStringLiteral("Ovelund 立ち絵編集")); }},
    {1002, [] { ShowToolForm(GFormCharaFace, QStringLiteral("Ovelund 表情編集")); }},
    {1003, [] { ShowToolForm(GFormSerif, QStringLiteral("Ovelund セリフ編集")); }},
    {1004, [] { ShowToolForm(GFormExplorer, QStringLiteral("Ovelund Explorer")); }},
    {1005, [] { ShowToolForm(GFormMusic, QStringLiteral("Ovelund 音楽ツール")); }},
    {1006, [] { CopySelectedObject(); }},
};

// Launcher must really be a TLauncherWindow, since the cast below is unchecked. It becomes the
// button's parent and deletes it.
QPushButton* CreateLauncherButton(QWidget* Launcher, const QString& Caption, int X, int Y, int Width,
                                  int Height, int ID) {
  auto* button = new QPushButton(Caption, Launcher);
  button->setGeometry(X, Y, Width, Height);
  button->setProperty("ControlId", ID);
  auto* launcher = static_cast<TLauncherWindow*>(Launcher);
  // The click uses the captured ID, not the ControlId property. With launcher as context, the
  // connection ends when the window goes.
  QObject::connect(button, &QPushButton::clicked, launcher,
                   [launcher, ID] { launcher->LauncherCommand(ID); });
  return button;
}

}  // namespace

TLauncherWindow::TLauncherWindow(QWidget* Parent) : QWidget(Parent, Qt::Window | Qt::FramelessWindowHint) {
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, ColorFromBGR(kLauncherBackground));
  setPalette(palette);
}

void TLauncherWindow::LauncherCommand(int ControlId) {
  RunLogged(QStringLiteral("LauncherCommand %1").arg(ControlId), TExceptionLog::ClassAndMessage,
            [ControlId] { DispatchLauncherCommand(ControlId); });
}

// The window has no parent, so the caller owns it. Buttons are 80 wide at steps of 90, leaving
// gaps of 10: the first starts at x = 10, the sixth at 460.
TLauncherWindow* CreateLauncherWindow() {
  auto* launcher = new TLauncherWindow;
  launcher->setObjectName(QStringLiteral("Ovelund"));
  launcher->setWindowTitle(QStringLiteral("Ovelund"));
  launcher->setGeometry(0, 0, 100, 20);
  const QString captions[] = {QStringLiteral("立ち絵"),   QStringLiteral("表情"), QStringLiteral("セリフ"),
                              QStringLiteral("Explorer"), QStringLiteral("音楽"), QStringLiteral("コピー")};
  for (int i = 0; i < 6; ++i)
    CreateLauncherButton(launcher, captions[i], 10 + 90 * i, 10, 80, 30, kCommands[i].ID);
  return launcher;
}

// An ID that is not in the table does nothing.
void DispatchLauncherCommand(int ControlId) {
  for (const TLauncherCommand& command : kCommands)
    if (command.ID == ControlId) {
      command.Procedure();
      return;
    }
}

// With no focused object, or an empty alias, it returns quietly and no file is made.
void CopySelectedObject() {
  TEditObjectHandle object = GetFocusedObject();
  if (!object) return;
  const QString alias = GetObjectAliasText(object);
  if (alias.isEmpty()) return;
  SaveAliasText(UnescapeAliasText(alias));
}

QString SaveAliasText(const QString& Text) {
  const QString folder = GetAppSubFolder(QStringLiteral("Alias"));
  if (folder.isEmpty())
    throw EFileError(
        QStringLiteral("データフォルダーを作れないため、エイリアスファイルを保存しませんでした。ホームフォル"
                       "ダーに書き込めるか確かめてください"));
  // Folder and name are joined without a separator, so folder has to end in one. If the stamp
  // ending in 678 exists, 679 is tried next.
  const QString name =
      MakeTimeStampName(kTimeStampFormat, QDateTime::currentDateTime(), QStringLiteral(".object"),
                        [&folder](const QString& Name) { return QFileInfo::exists(folder + Name); });
  // Splitting first makes every line break CR LF and ends the last line too: "a", LF, "b" is
  // stored as "a", CR LF, "b", CR LF.
  SaveTextFileUtf8(folder + name, SplitTextLines(Text), TByteOrderMark::Without);
  return folder + name;
}
