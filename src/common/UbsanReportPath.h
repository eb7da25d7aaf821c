// SPDX-License-Identifier: Apache-2.0

#pragma once

// Include once, in the file holding main(). GCC links the undefined-behaviour
// checker as a runtime of its own beside the address checker's, whose
// __sanitizer_set_report_path shadows the one it calls for its log_path: its
// reports would reach standard error whatever UBSAN_OPTIONS says, unseen in a
// child whose error output a test reads. It is handed the path here.
#ifdef __SANITIZE_ADDRESS__
#include <cstdlib>
#include <dlfcn.h>
#include <string>

__attribute__((constructor)) static void qvUbsanReportPath() {
    const char* options = std::getenv("UBSAN_OPTIONS");
    if (options == nullptr)
        return;
    const std::string all = std::string(":") + options;
    const std::string key = ":log_path=";
    const std::size_t at = all.rfind(key);
    if (at == std::string::npos)
        return;
    const std::size_t from = at + key.size();
    const std::string path = all.substr(from, all.find(':', from) - from);
    void* ubsan = dlopen("libubsan.so.1", RTLD_LAZY | RTLD_NOLOAD);
    if (ubsan == nullptr)
        return; // one runtime for both checkers: log_path works as it is
    using SetPath = void (*)(const char*);
    if (auto set = reinterpret_cast<SetPath>(dlsym(ubsan, "__sanitizer_set_report_path")))
        set(path.c_str());
    dlclose(ubsan);
}
#endif
