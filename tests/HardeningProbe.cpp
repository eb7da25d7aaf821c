// SPDX-License-Identifier: Apache-2.0

// Built by tests/CMakeLists.txt once with every protection and once without
// each, for the test HardeningCheck: it needs a stack array and a libc call
// that FORTIFY has a checked variant of.
#include <cstdio>

int main(int argc, char** argv) {
    char line[64];
    std::snprintf(line, sizeof line, "%d %s", argc, argv[0]);
    std::puts(line);
    return 0;
}
