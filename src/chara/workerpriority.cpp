#include "chara/workerpriority.h"

#include <QtGlobal>

#if defined(Q_OS_LINUX)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#elif defined(Q_OS_WIN)
#include <windows.h>
#endif

void LowerCurrentThreadPriority() {
#if defined(Q_OS_LINUX)
  // Linux keeps a nice value per thread, and a new thread starts with its
  // creator's: the helpers a render starts are lowered too.
  setpriority(PRIO_PROCESS, id_t(syscall(SYS_gettid)), 10);
#elif defined(Q_OS_WIN)
  SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);
#endif
}
