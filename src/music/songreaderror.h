#pragma once

#include "persistence/exception.h"

// A song file that a song reader cannot read: what went wrong and, where the
// reader knows it, the byte or line.
PLENVIK_DECLARE_EXCEPTION(ESongReadError, Exception)
