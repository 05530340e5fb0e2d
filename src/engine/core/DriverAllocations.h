#pragma once
// The system's GL and windowing drivers keep some allocations for the life of the process and
// unload their modules when the last window goes, after which the leak checker can no longer
// name (or be told to ignore) the blocks they kept. Under the address sanitizer this pins every
// module loaded so far, so the suppressions in scripts/sanitizers/lsan.supp apply; elsewhere it
// does nothing.
#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>
#endif

namespace engine {

inline void KeepDriverModulesLoaded() {
#if defined(__SANITIZE_ADDRESS__)
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name && *info->dlpi_name)
                if (void* h = dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE)) dlclose(h);
            return 0;
        },
        nullptr);
#endif
}

}  // namespace engine
