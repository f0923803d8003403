#pragma once

// The test program started as "--grab-explorer <file.png>" on the X server
// of scripts/with-xserver: shows the Explorer over a folder of generated
// scenes, in a data folder of its own, and saves a picture of the window
// with its frame (the one in the README).
inline constexpr const char* kGrabExplorerOption = "--grab-explorer";
int RunExplorerGrab(int argc, char** argv);
