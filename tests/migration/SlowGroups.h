// SPDX-License-Identifier: Apache-2.0

#pragma once

// Triggers that hold the target's server on the first group of treatments
// (CLINICA) for minutes, each row drawing keys first, so that a test can stop
// the run or cut its link there.
namespace qvtest {

struct SlowGroup {
    const char* what;
    const char* trigger;
};

inline constexpr SlowGroup slowGroups[] = {
    {"while the group is tried whole",
     "create trigger lenta for clinica before insert as declare i bigint;"
     " begin i = gen_id(cod_clin_gen, 1000); i = 0;"
     " while (i < 2000000000) do i = i + 1; end"},
    // The group's first row fails: the others are held.
    {"on the rows after one that failed",
     "create trigger lenta for clinica before insert as declare i bigint; declare n integer;"
     " begin i = gen_id(cod_clin_gen, 1000);"
     " n = cast(coalesce(rdb$get_context('USER_SESSION', 'lenta'), '0') as integer) + 1;"
     " i = rdb$set_context('USER_SESSION', 'lenta', n); i = 0;"
     " if (n = 1) then i = n / i;"
     " while (i < 2000000000) do i = i + 1; end"},
};

} // namespace qvtest
