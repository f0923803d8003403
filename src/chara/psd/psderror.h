#pragma once

#include "persistence/exception.h"

// A PSD that is damaged ("Corrupt PSD: ...") or of a kind the reader does not
// draw ("Unsupported PSD: ..."); the message says what and where.
PLENVIK_DECLARE_EXCEPTION(EPsdError, Exception)
