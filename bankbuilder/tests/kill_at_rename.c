/* SPDX-License-Identifier: MIT */
/* Preloaded into a build by the tests of killed builds: ends the process with SIGKILL around a
 * rename onto an output. WAVECRATE_KILL_TARGETS is a part of the outputs' paths (the set's base,
 * "out/bank."); WAVECRATE_KILL_BEFORE_RENAME=N ends the process as it enters the Nth rename onto
 * one of them, WAVECRATE_KILL_AFTER_RENAME=N once the Nth is made. Other renames (the cache's)
 * pass untouched. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <signal.h>
#include <stdatomic.h>
#include <stdlib.h>
#include <string.h>

static atomic_int renames;

static int wanted(const char* name, int n) {
    const char* value = getenv(name);
    return value && atoi(value) == n;
}

int rename(const char* from, const char* to) {
    int (*real)(const char*, const char*) =
        (int (*)(const char*, const char*))dlsym(RTLD_NEXT, "rename");
    const char* targets = getenv("WAVECRATE_KILL_TARGETS");
    const int n = targets && to && strstr(to, targets) ? ++renames : 0;
    if (n && wanted("WAVECRATE_KILL_BEFORE_RENAME", n)) raise(SIGKILL);
    const int result = real(from, to);
    if (n && wanted("WAVECRATE_KILL_AFTER_RENAME", n)) raise(SIGKILL);
    return result;
}
