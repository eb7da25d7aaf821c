// SPDX-License-Identifier: Apache-2.0

#pragma once

namespace migration {

// Which of the two imports a run is.
enum class ImportKind { PatientFile, PriceLists };

} // namespace migration
