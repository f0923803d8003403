#pragma once

// The test program started a second time as another program: one window
// that takes file drops and writes each dropped path to standard output
// ("dropped <path>" lines, then "end"), after "ready <x> <y>" with the
// window's centre on the screen once it is shown. Ends after the first drop.
inline constexpr const char* kDropTargetOption = "--drop-target";
int RunDropTargetProgram(int argc, char** argv);
