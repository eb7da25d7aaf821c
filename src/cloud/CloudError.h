// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <stdexcept>

// A sign-in that cannot start: the cloud server is not configured, or an
// account names a database port that is not a number.
class CloudError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
