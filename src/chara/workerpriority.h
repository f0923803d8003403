#pragma once

// Lowers the calling thread's scheduling priority, and with it that of the
// threads it starts afterwards, so that background drawing gives way to the
// user-interface thread on a busy machine. Does nothing where the system
// offers no such control; never fails.
void LowerCurrentThreadPriority();
