// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <QString>

namespace migration {

// The account the program runs as and the machine: "anna on studio-pc".
QString machineAccount();

} // namespace migration
