#pragma once

#include <functional>

// How many threads the compositor and the first decode of a render may use:
// the machine's cores (at most 16) unless set otherwise. Process-wide; set it
// from the user-interface thread while nothing renders (benchmarks, tests).
int PsdThreadCount();
// Count < 1 goes back to the machine's cores.
void SetPsdThreadCount(int Count);

// Runs Task(0) .. Task(Count - 1) on up to Threads threads, the calling one
// among them; tasks are handed out in index order as threads come free, so
// any task may run on any thread. Returns when all have ended. An exception
// of a task is raised again here once every thread has stopped (the first
// one; tasks not yet started are then skipped).
void RunParallel(int Count, int Threads, const std::function<void(int Index)>& Task);
