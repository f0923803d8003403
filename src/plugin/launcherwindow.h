#pragma once

#include <QString>
#include <QWidget>

// The small client window the plug-in gives the editor: five buttons open
// the tool windows, the sixth copies the editor's selected object into an
// alias file of the data folder's "Alias" folder.
class TLauncherWindow : public QWidget {
  Q_OBJECT
 public:
  explicit TLauncherWindow(QWidget* Parent = nullptr);

  // The editor's command message: runs the command of control ControlId.
  // Nothing it raises reaches the editor; it is logged instead.
  Q_INVOKABLE void LauncherCommand(int ControlId);
};

// Makes the launcher window titled "Ovelund" with its six buttons.
TLauncherWindow* CreateLauncherWindow();

// Runs the command of the first table row with that id; other ids do nothing.
// Exceptions of the command reach the caller.
void DispatchLauncherCommand(int ControlId);

// Saves the editor's focused object as an alias file; nothing without a
// focused object or when its alias text is empty.
void CopySelectedObject();

// Writes Text as a new alias file in the data folder's "Alias" folder, named
// by the local time ("yyyymmddhhnnsszzz.object"), UTF-8 without byte-order
// mark, CR LF after every line. Never replaces a file: a name in use moves on
// by a millisecond. Returns the file's path; EFileError when there is no data
// folder or the file cannot be written.
QString SaveAliasText(const QString& Text);
