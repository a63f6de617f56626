// SPDX-License-Identifier: MIT
// How many cores a build may count on: those the process may run on (its affinity mask), fewer
// where its control group grants it only a share of the machine's time (a container's limit).
#pragma once

// The cores the calling thread may run on, at most the share its control group grants; at
// least 1.
int usable_cores();

// The cores a control group's quota of quota microseconds in each period grants (a part of a
// core counts as a core); 0 for no limit (a quota of "max", or values that say nothing).
int cores_of_quota(long long quota, long long period);
