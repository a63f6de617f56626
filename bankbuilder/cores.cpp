// SPDX-License-Identifier: MIT
#include "bankbuilder/cores.h"

#include "files/reading.h"

#include <algorithm>
#include <cstdlib>
#include <sched.h>
#include <sstream>
#include <string>
#include <thread>

int cores_of_quota(long long quota, long long period) {
    // A v1 quota of -1, or a missing file read as 0, means no limit.
    if (quota <= 0 || period <= 0) return 0;
    // Rounded up: a quota of 150000 in a period of 100000 gives (150000 + 99999) / 100000 = 2
    // cores. The cap keeps the result within int.
    return int(std::min<long long>((quota + period - 1) / period, 1 << 20));
}

namespace {
std::string text_of(const std::string& path) {
    std::string text, why;
    // An unreadable file gives empty text, which atoll reads as 0, meaning no limit.
    return read_outside_text(path, 4096, text, why) ? text : std::string();
}

// The limit of the process's control group on its processor time, in cores; 0 for none. Both
// hierarchies are read: cgroup v2's cpu.max ("quota period" or "max period") and v1's quota and
// period files of the cpu controller.
int control_group_cores() {
    // Each line is "id:controllers:path"; the v2 hierarchy's line has an empty controller list.
    std::istringstream groups(text_of("/proc/self/cgroup"));
    int cores = 0;
    // The smallest positive limit found in either hierarchy wins.
    auto limit = [&](int c) {
        if (c > 0) cores = cores ? std::min(cores, c) : c;
    };
    for (std::string line; std::getline(groups, line);) {
        const size_t a = line.find(':'), b = line.find(':', a + 1);
        if (a == std::string::npos || b == std::string::npos) continue;
        const std::string controllers = line.substr(a + 1, b - a - 1), path = line.substr(b + 1);
        if (controllers.empty()) {
            // Only the process's own group is read, not the groups above it; a quota of "max"
            // means no limit.
            std::istringstream max(text_of("/sys/fs/cgroup" + path + "/cpu.max"));
            std::string quota;
            long long period = 0;
            if (max >> quota >> period && quota != "max")
                limit(cores_of_quota(std::atoll(quota.c_str()), period));
            continue;
        }
        std::istringstream list(controllers);
        for (std::string c; std::getline(list, c, ',');)
            if (c == "cpu") {
                // The v1 folder is named by the whole comma-separated list, such as "cpu,cpuacct".
                const std::string dir = "/sys/fs/cgroup/" + controllers + path;
                limit(cores_of_quota(std::atoll(text_of(dir + "/cpu.cfs_quota_us").c_str()),
                                     std::atoll(text_of(dir + "/cpu.cfs_period_us").c_str())));
            }
    }
    return cores;
}
} // namespace

int usable_cores() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    // When the affinity call fails, the machine's count is used instead, which may be 0.
    int cores = ::sched_getaffinity(0, sizeof allowed, &allowed) == 0
                    ? CPU_COUNT(&allowed)
                    : int(std::thread::hardware_concurrency());
    if (const int share = control_group_cores()) cores = std::min(cores, share);
    // At least 1, even when neither source gave a count.
    return std::max(1, cores);
}
