#pragma once

#include <QtGlobal>

// How many more bytes this process can take before the machine runs out:
// the least of what the system has available, what the process's limits
// leave and what its control group leaves. -1 when nothing tells (then only
// a failed allocation does).
qint64 memoryRoom();

// This process's resident memory in bytes, now or at its peak so far; -1
// where the system doesn't tell. For the benchmarks and the tests.
qint64 residentBytes(bool peak = false);
