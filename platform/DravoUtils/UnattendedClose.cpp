#include "UnattendedClose.h"

#include <atomic>

namespace {
std::atomic<bool> closing{false};
} // namespace

void UnattendedClose::begin()
{
    closing = true;
}

bool UnattendedClose::isOn()
{
    return closing;
}
