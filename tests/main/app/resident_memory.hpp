#pragma once
// The process's resident memory (VmRSS of /proc/self/status), for the runs
// that watch what the application holds.

// In megabytes; 0 when it cannot be read.
double ResidentMb();
