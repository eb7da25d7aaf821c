#pragma once

// Include once, in the file holding main(). In sanitizer builds the leak
// checker asks for this list at exit: memory that the Firebird client, its
// embedded engine and the MariaDB client keep until the process ends
// (character-set converters, plugin caches) is not ours to free.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfbclient.so\n"
           "leak:libEngine12.so\n"
           "leak:__gconv_lookup_cache\n"
           "leak:libmariadb.so\n";
}
