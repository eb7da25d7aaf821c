// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <functional>

// How the progress dialog holds, resumes and stops the run it shows.
struct RunStopControls {
    // Holds the run before its next row while the operator is asked; true
    // when the data is already being saved, so that a stop would only skip
    // the comparison.
    std::function<bool()> hold;
    std::function<void()> resume;
    // Stops the run before its next row; none: no stop button.
    std::function<void()> stop;
    // Once the data is being saved: whether the server has said it is saved;
    // none: taken as saved.
    std::function<bool()> saved;
};
