// Linux change notification: inotify for the folder, an eventfd as the stop
// signal, both waited on together so that a stop never waits for a time-out.
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <cerrno>

#include "persistence/changenotification.h"

namespace {

// The platform-neutral filter bits, as the stored settings and callers give them.
constexpr quint32 kFileName = 0x1, kDirName = 0x2, kAttributes = 0x4, kSize = 0x8, kLastWrite = 0x10,
                  kLastAccess = 0x20, kCreation = 0x40, kSecurity = 0x100;

uint32_t InotifyMask(quint32 Filter) {
  uint32_t mask = 0;
  if (Filter & (kFileName | kDirName)) mask |= IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
  if (Filter & (kAttributes | kSecurity)) mask |= IN_ATTRIB;
  if (Filter & (kSize | kLastWrite)) mask |= IN_MODIFY | IN_CLOSE_WRITE;
  if (Filter & kLastAccess) mask |= IN_ACCESS;
  if (Filter & kCreation) mask |= IN_CREATE;
  return mask;
}

class TInotifyChangeNotification final : public TChangeNotification {
 public:
  TInotifyChangeNotification() { FInterruptFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK); }
  ~TInotifyChangeNotification() override {
    if (FInotifyFd >= 0) close(FInotifyFd);
    if (FInterruptFd >= 0) close(FInterruptFd);
  }

  bool Watch(const QString& Folder, bool Subtree, quint32 NotifyFilter) override {
    const uint32_t mask = InotifyMask(NotifyFilter);
    if (mask == 0 || FInotifyFd >= 0 || !QFileInfo(Folder).isDir()) return false;
    QString root = Folder;
    while (root.size() > 1 && root.endsWith(QLatin1Char('/'))) root.chop(1);
    FInotifyFd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (FInotifyFd < 0) return false;
    FSubtree = Subtree;
    // Sub-folders made later must be watched too, so the subtree always
    // hears of new folders, whatever the filter says.
    FMask = Subtree ? (mask | IN_CREATE | IN_MOVED_TO) : mask;
    FRoot = root;
    return AddRoot();
  }

  bool Rewatch() override {
    if (FInotifyFd < 0 || FRoot.isEmpty() || !QFileInfo(FRoot).isDir()) return false;
    // The old folder may live on elsewhere (moved away): its watches go.
    for (auto it = FFolders.cbegin(); it != FFolders.cend(); ++it) inotify_rm_watch(FInotifyFd, it.key());
    FFolders.clear();
    Rearm();           // drops the events of the old watches
    FWriting.clear();  // files of another folder, or of this one while unwatched
    return AddRoot();
  }

  bool FolderLost() override {
    if (FInotifyFd < 0) return true;
    return !ReadEvents() || FGone;
  }

  TWaitResult Wait(int TimeoutMs) override {
    if (FInotifyFd < 0) return TWaitResult::Failed;
    pollfd fds[2] = {{FInotifyFd, POLLIN, 0}, {FInterruptFd, POLLIN, 0}};
    const int count = FInterruptFd >= 0 ? 2 : 1;
    for (;;) {
      // Events read ahead by FilesBeingWritten still count as a change.
      const int ready = poll(fds, nfds_t(count), FHeard ? 0 : TimeoutMs);
      if (ready < 0 && errno == EINTR)
        continue;  // the remaining time is not tracked: a signal only lengthens one slice
      if (ready < 0) return TWaitResult::Failed;
      if (ready == 0) return FHeard ? TWaitResult::Changed : TWaitResult::TimedOut;
      if (count == 2 && (fds[1].revents & POLLIN)) return TWaitResult::Interrupted;
      if (fds[0].revents & POLLIN) return TWaitResult::Changed;
      return TWaitResult::Failed;  // POLLERR or POLLNVAL
    }
  }

  bool Pause(int Ms) override {
    pollfd fd = {FInterruptFd, POLLIN, 0};
    int ready;
    do {
      ready = FInterruptFd >= 0 ? poll(&fd, 1, Ms) : poll(nullptr, 0, Ms);
    } while (ready < 0 && errno == EINTR);
    return ready <= 0;
  }

  bool Rearm() override {
    if (FInotifyFd < 0) return false;
    const bool read = ReadEvents();
    const bool gone = FGone;
    FHeard = FGone = false;
    return read && !gone;
  }

  QStringList FilesBeingWritten() override {
    // Read after the folder: a write whose bytes the rescan saw has its
    // event queued by now, so the file it went to is known to be open.
    if (FInotifyFd >= 0 && !ReadEvents()) FHeard = FGone = true;
    QStringList files(FWriting.cbegin(), FWriting.cend());
    files.sort();
    return files;
  }

  void Interrupt() override {
    if (FInterruptFd >= 0) {
      const uint64_t one = 1;
      ssize_t written;
      do {
        written = write(FInterruptFd, &one, sizeof one);
      } while (written < 0 && errno == EINTR);
    }
  }

 private:
  // Reads every queued event: keeps the folders of the subtree and the files
  // being written up to date, and notes whether anything was heard and
  // whether the folder went away. False when the events cannot be read.
  bool ReadEvents() {
    alignas(inotify_event) char buffer[16384];
    QSet<uint32_t> movedWhileWritten;  // cookies of renames of files being written
    for (;;) {
      const ssize_t length = read(FInotifyFd, buffer, sizeof buffer);
      if (length < 0 && errno == EINTR) continue;
      if (length < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
      if (length <= 0) return false;
      FHeard = true;
      for (ssize_t offset = 0; offset + ssize_t(sizeof(inotify_event)) <= length;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
        offset += ssize_t(sizeof(inotify_event) + event->len);
        if (event->mask & IN_Q_OVERFLOW) {
          // Events were lost, closes among them: what is open is no longer
          // known, and a file would wait for a close already gone by. Size
          // and time tell again until the next write.
          FWriting.clear();
          if (FSubtree) AddSubFolders(FFolders.value(FRootWd));
        } else if (event->wd == FRootWd && (event->mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF))) {
          FGone = true;
        } else if (event->mask & IN_IGNORED) {
          ForgetFolder(FFolders.take(event->wd));
        } else if (FSubtree && (event->mask & IN_ISDIR) && (event->mask & (IN_CREATE | IN_MOVED_TO)) &&
                   event->len > 0 && FFolders.contains(event->wd)) {
          const QString folder =
              FFolders.value(event->wd) + QLatin1Char('/') + QFile::decodeName(event->name);
          AddFolder(folder);
          AddSubFolders(folder);
        } else if (!(event->mask & IN_ISDIR) && event->len > 0 && FFolders.contains(event->wd)) {
          NoteFileEvent(FFolders.value(event->wd) + QLatin1Char('/') + QFile::decodeName(event->name),
                        event->mask, event->cookie, movedWhileWritten);
        }
      }
    }
  }
  bool AddRoot() {
    FRootWd = inotify_add_watch(FInotifyFd, QFile::encodeName(FRoot).constData(),
                                FMask | IN_ONLYDIR | IN_DELETE_SELF | IN_MOVE_SELF);
    if (FRootWd < 0) return false;
    FFolders.insert(FRootWd, FRoot);
    if (FSubtree) AddSubFolders(FRoot);
    return true;
  }
  void AddFolder(const QString& Folder) {
    // A folder we cannot watch (gone again, or the watch limit reached) is
    // skipped: its changes are simply not heard.
    const int wd = inotify_add_watch(FInotifyFd, QFile::encodeName(Folder).constData(), FMask | IN_ONLYDIR);
    if (wd >= 0) FFolders.insert(wd, Folder);
  }
  // Only writes mark a file, never an open: every reader opens it too,
  // the import's own copy included, and a read never ends in a
  // close-after-write that would release it. A file created and never
  // written (a link, a name made ahead) is no file being written either.
  void NoteFileEvent(const QString& Path, uint32_t Mask, uint32_t Cookie, QSet<uint32_t>& MovedWhileWritten) {
    if (Mask & IN_MODIFY)
      FWriting.insert(Path);
    else if (Mask & (IN_CLOSE_WRITE | IN_DELETE))
      FWriting.remove(Path);
    else if ((Mask & IN_MOVED_FROM) && FWriting.remove(Path))
      MovedWhileWritten.insert(Cookie);
    else if ((Mask & IN_MOVED_TO) && MovedWhileWritten.remove(Cookie))
      FWriting.insert(Path);  // renamed while its writer still holds it
  }
  void ForgetFolder(const QString& Folder) {
    if (Folder.isEmpty()) return;
    const QString prefix = Folder + QLatin1Char('/');
    FWriting.removeIf([&](const QString& Path) { return Path.startsWith(prefix); });
  }
  void AddSubFolders(const QString& Folder) {
    QDirIterator it(Folder, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) AddFolder(it.next());
  }

  int FInotifyFd = -1;
  int FInterruptFd = -1;
  int FRootWd = -1;
  QString FRoot;
  bool FSubtree = false;
  uint32_t FMask = 0;
  QHash<int, QString> FFolders;  // watch descriptor -> folder path
  QSet<QString> FWriting;        // files written to and not closed since
  bool FHeard = false;           // events read since the last Rearm
  bool FGone = false;            // the watched folder went away since the last Rearm
};

}  // namespace

std::unique_ptr<TChangeNotification> CreateChangeNotification() {
  return std::make_unique<TInotifyChangeNotification>();
}
