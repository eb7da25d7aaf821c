// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <cstdint>
#include <functional>

// What a long-running file operation is doing when it reports progress. The
// values are stored and compared as numbers, so their order is fixed.
enum class TFileAction : int {
    acNone = 0,
    acCopy = 1,
    acCompress = 2,
    acUnCompress = 3,
    acEncrypt = 4,
    acDecrypt = 5,
    acVerify = 6,
    acFtpWrite = 7,
    acFtpRead = 8,
};

// Progress handler. Sender identifies the object that raises the report; the
// meaning of ACount depends on the operation (a running total, a block size,
// or a negated size announcing the work ahead).
using TProgressEvent =
    std::function<void(const void* Sender, TFileAction AAction, std::int64_t ACount)>;
