#pragma once

#include "persistence/exception.h"
#include "persistence/rttipersistentinilist.h"

// A project folder that must not be deleted: its name is not one folder name
// inside the tool's folder, or it is a symbolic link.
PLENVIK_DECLARE_EXCEPTION(EProjectFolderError, EFileError)
// No data folder could be had, so a tool has no folder for its projects.
PLENVIK_DECLARE_EXCEPTION(ENoDataFolderError, EFileError)

// One project of a tool: the name the user sees and the name of its own
// sub-folder of the tool's folder (a name, not a path). Stored after the
// properties of a derived class.
class TProjectInfo : public TRTTIPersistentIni {
  Q_OBJECT
  Q_PROPERTY(QString ProjectName READ ProjectName WRITE SetProjectName)
  Q_PROPERTY(QString FolderName READ FolderName WRITE SetFolderName)
  RTTI_FIELD(QString, ProjectName, QString())
  RTTI_FIELD(QString, FolderName, QString())
 public:
  using TRTTIPersistentIni::TRTTIPersistentIni;
};

// The untyped work of every project list, on its items as TProjectInfo.
namespace ProjectFolders {
// Folder with a trailing "/"; "" stays "" (no data folder), never the root.
QString WithDelimiter(const QString& Folder);
// ENoDataFolderError when ProjectFolder is "": neither the working folder
// nor the root may stand in for a tool folder that could not be had.
void RequireFolder(const QString& ProjectFolder);
// Index of the first project whose FolderName is Folder exactly, else -1.
int IndexOfFolder(const TRTTIPersistentIniListBase& Projects, const QString& Folder);
// Makes a folder "yyyymmddhhnnsszzz" in ProjectFolder (one level; a failure
// is not reported) that neither exists nor is named by a project, and
// returns its name.
QString MakeFolder(const TRTTIPersistentIniListBase& Projects, const QString& ProjectFolder);
// Deletes the folder of project Index with everything in it, unless another
// project names it too. No link is followed, nor any permission changed but
// those of folders inside. EProjectFolderError, with nothing deleted, when
// the name is not one plain folder name or the folder is a symbolic link;
// EFileError when it could not be deleted whole.
void DeleteFolder(const TRTTIPersistentIniListBase& Projects, const QString& ProjectFolder, int Index);
// Indexes, last first, of projects whose folder name is empty or whose folder is gone.
QList<int> MissingFolders(const TRTTIPersistentIniListBase& Projects, const QString& ProjectFolder);
// Names of the folders in ProjectFolder that no project names, sorted by name
// (hidden folders and symbolic links left out).
QStringList UnlistedFolders(const TRTTIPersistentIniListBase& Projects, const QString& ProjectFolder);
// Copies the files Names from the folder From to the folder To (made when
// missing), through links never: a source that is a link or not a regular
// file is skipped, as is everything when either folder is a link, and a
// link standing at a destination name is replaced by the copy. A file that
// cannot be copied goes to the debug output; the others are copied all the same.
void CopyFiles(const QString& From, const QString& To, const QStringList& Names);
}  // namespace ProjectFolders

// The project list of a tool: an ordinary "[n]" list file in the tool's
// folder, each project owning one sub-folder of it. Nothing here saves the
// list; callers call SaveToFile after a change. Without a tool folder (no
// data folder could be had) the list is empty and has no file, and every
// project operation raises ENoDataFolderError. User-interface thread only.
template <typename T>
class TProjectManager : public TRTTIPersistentIniList<T> {
  static_assert(std::is_base_of_v<TProjectInfo, T>, "items are projects");

 public:
  // Reads ProjectFolder + ProjectFile when it exists. The list is read while
  // this base is being built, so its items come from this class's AddNew; a
  // subclass that prepares new items reads the file again in its constructor.
  TProjectManager(const QString& ProjectFolder, const QString& ProjectFile)
      : FProjectFolder(ProjectFolders::WithDelimiter(ProjectFolder)), FProjectFile(ProjectFile) {
    if (FProjectFolder.isEmpty()) return;
    this->SetFilename(FProjectFolder + FProjectFile);
    this->LoadFromFile();
  }

  // The tool's folder, with a trailing "/" ("" without a data folder).
  QString ProjectFolder() const { return FProjectFolder; }
  int IndexOfFolder(const QString& Folder) const { return ProjectFolders::IndexOfFolder(*this, Folder); }

  // Appends a project with a new time-stamped folder of its own.
  T* ProjectAdd() {
    ProjectFolders::RequireFolder(FProjectFolder);
    T* item = this->AddNew();
    item->SetFolderName(ProjectFolders::MakeFolder(*this, FProjectFolder));
    return item;
  }
  // The same, inserted at Index (0..Count; EListError otherwise, before any folder is made).
  T* ProjectInsert(int Index) {
    ProjectFolders::RequireFolder(FProjectFolder);
    T* item = this->InsertNew(Index);
    item->SetFolderName(ProjectFolders::MakeFolder(*this, FProjectFolder));
    return item;
  }
  // Deletes project Index and its folder with everything in it; false when
  // Index is out of range. A folder that another project also names stays.
  // EProjectFolderError (nothing deleted, the project kept) for a folder
  // name that is not one plain name, or a symbolic link.
  bool ProjectDelete(int Index) {
    ProjectFolders::RequireFolder(FProjectFolder);
    if (Index < 0 || Index >= this->Count()) return false;
    ProjectFolders::DeleteFolder(*this, FProjectFolder, Index);
    this->Delete(Index);
    return true;
  }
  // Drops projects whose folder is gone (or unnamed) and adds one project,
  // named after its folder, for each folder no project names.
  void SyncProjectFolders() {
    ProjectFolders::RequireFolder(FProjectFolder);
    for (int index : ProjectFolders::MissingFolders(*this, FProjectFolder)) this->Delete(index);
    for (const QString& folder : ProjectFolders::UnlistedFolders(*this, FProjectFolder)) {
      T* item = this->AddNew();
      item->SetFolderName(folder);
      item->SetProjectName(folder);
    }
  }
  // ProjectFolder + the project's folder name, without a trailing "/";
  // EListError when Index is out of range.
  QString GetAbsoluteFolderByIndex(int Index) const {
    ProjectFolders::RequireFolder(FProjectFolder);
    return FProjectFolder + this->Items(Index)->FolderName();
  }
  T* GetProjects(int Index) const { return this->Items(Index); }

  // Copies a project's own files from OldItem's folder into NewItem's; the
  // tools that keep files override it.
  virtual void ProjectCopy(T* NewItem, T* OldItem) {}

 private:
  QString FProjectFolder;
  QString FProjectFile;
};
