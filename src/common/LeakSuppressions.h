// SPDX-License-Identifier: Apache-2.0

#pragma once

// Include once, in the file holding main(). In sanitizer builds the leak
// checker asks for this list at exit. The Firebird client keeps until the
// process ends its character-set converters (glibc's iconv, with glibc's
// cache of them) and the numbers of its SRP login (libtommath). Whole
// libraries are not listed: an interface or a MariaDB handle we forget to
// release is allocated inside its library and must still be reported.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:iconv_open\n"
           "leak:__gconv_lookup_cache\n"
           "leak:mp_init\n";
}
