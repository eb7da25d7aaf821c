#pragma once

namespace migration {
class ImportModule;
}

// While it lives, Ctrl-C (or SIGTERM) asks the import to stop before its
// next row, so that the rows stored so far are committed and the summary is
// printed; a second one ends the process at once.
class StopOnInterrupt {
public:
    explicit StopOnInterrupt(migration::ImportModule& module);
    ~StopOnInterrupt();
    StopOnInterrupt(const StopOnInterrupt&) = delete;
    StopOnInterrupt& operator=(const StopOnInterrupt&) = delete;
};
