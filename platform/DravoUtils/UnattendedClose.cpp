/*
 * Keeps the process-wide closing flag and its start time in two atomics, read without a lock.
 */
#include "UnattendedClose.h"

#include <atomic>
#include <chrono>

namespace {
std::atomic<bool> closing{false};
std::atomic<long long> beganAtMs{0};

long long nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
} // namespace

void UnattendedClose::begin()
{
    // Stored before the flag: a thread that sees the flag set then also finds the start time, not
    // 0.
    beganAtMs = nowMs();
    closing = true;
}

bool UnattendedClose::isOn()
{
    return closing;
}

long long UnattendedClose::elapsedMs()
{
    return closing ? nowMs() - beganAtMs : -1;
}
