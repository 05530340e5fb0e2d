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
#if defined(__GLIBC__)
#include <malloc.h>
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

// Hands the pages of freed blocks back to the system. What a driver lets go of on one thread
// (the shader compiler's built-in functions, made on the thread that opened the window) stays
// in that thread's heap, where the main thread's allocations never reuse it. glibc only.
inline void ReturnFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace engine
