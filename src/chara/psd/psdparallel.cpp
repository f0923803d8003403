/*
 * Spreads numbered tasks over threads started for the one call. The caller and its helpers draw
 * indices from a shared counter until it reaches Count or a task throws, and the first exception
 * is raised again after the join. The default thread count comes from one process-wide atomic,
 * where 0 stands for the machine's own number.
 */
#include "chara/psd/psdparallel.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace {

std::atomic<int> GThreadCount{0};

int MachineThreads() {
  const unsigned cores = std::thread::hardware_concurrency();
  // hardware_concurrency may give 0 when the number is unknown, which becomes 1 here; 32 cores
  // become 16.
  return std::clamp(int(cores), 1, 16);
}

}  // namespace

int PsdThreadCount() {
  const int count = GThreadCount.load();
  return count > 0 ? count : MachineThreads();
}

void SetPsdThreadCount(int Count) { GThreadCount.store(Count < 1 ? 0 : std::min(Count, 64)); }

void RunParallel(int Count, int Threads, const std::function<void(int Index)>& Task) {
  if (Count <= 0) return;
  Threads = std::clamp(Threads, 1, Count);
  if (Threads == 1) {
    for (int i = 0; i < Count; ++i) Task(i);
    return;
  }
  std::atomic<int> next{0};
  std::atomic<bool> failed{false};
  std::exception_ptr error;
  std::mutex errorLock;
  auto work = [&] {
    for (int i = next.fetch_add(1); i < Count && !failed.load(); i = next.fetch_add(1)) {
      try {
        Task(i);
      } catch (...) {
        const std::lock_guard<std::mutex> lock(errorLock);
        if (!error) error = std::current_exception();
        failed.store(true);
      }
    }
  };
  std::vector<std::thread> helpers;
  helpers.reserve(size_t(Threads - 1));
  // A thread the system refuses leaves its share to the others.
  try {
    for (int t = 1; t < Threads; ++t) helpers.emplace_back(work);
  } catch (const std::system_error&) {
  }
  work();
  // The helpers use this call's locals by reference, so they must end before it returns or raises.
  for (std::thread& helper : helpers) helper.join();
  if (error) std::rethrow_exception(error);
}
