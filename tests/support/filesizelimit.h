#pragma once

#include <sys/resource.h>

#include <csignal>

// While it lives, no file this process writes may grow past Limit bytes:
// writes beyond it fail (EFBIG) as they do on a full disk, and the signal the
// kernel sends with that is ignored.
class TFileSizeLimit {
 public:
  explicit TFileSizeLimit(rlim_t Limit) {
    ::getrlimit(RLIMIT_FSIZE, &FOld);
    FOldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = FOld;
    limit.rlim_cur = Limit;
    FSet = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
  }
  ~TFileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &FOld);
    std::signal(SIGXFSZ, FOldHandler);
  }
  TFileSizeLimit(const TFileSizeLimit&) = delete;
  TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;
  // False when the limit could not be set (the test should skip).
  bool Set() const { return FSet; }

 private:
  rlimit FOld{};
  void (*FOldHandler)(int) = SIG_DFL;
  bool FSet = false;
};
