#pragma once

// Ctrl-C and SIGTERM land on one thread of their own, which does nothing
// else. Landed on a thread waiting inside the database engine, a signal
// leaves errno at EINTR there, and the engine then spins for ever in the
// next opening of one of its shared files (as when the last attachment of a
// database goes). Called first in main(), before any thread starts: every
// later thread inherits the blocked signals. What a signal does (its
// handler, or the default end of the process) is unchanged.
void TakeInterruptsOnOwnThread();
