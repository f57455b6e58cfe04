/*
 * TickCount answers from the first source it finds: a test override, read under a lock, then a
 * driven counter, then the milliseconds since the real clock was first read. TickInstant maps a
 * tick back onto steady_clock from the real clock alone.
 */
#include "Clock.h"

#include <atomic>
#include <chrono>
#include <mutex>

namespace platform
{
namespace
{

std::mutex g_OverrideLock;
std::function<uint32_t()> g_Override;
std::atomic<bool> g_bDriven{false};
std::atomic<uint32_t> g_nDrivenNow{0};

// The moment the real clock read 0.
std::chrono::steady_clock::time_point Origin()
{
    // Fixed by whichever of TickCount or TickInstant first asks, so both count from one origin.
    static const auto origin = std::chrono::steady_clock::now();
    return origin;
}

} // namespace

uint32_t TickCount()
{
    {
        std::lock_guard lock(g_OverrideLock);
        if (g_Override)
        {
            // Called with the lock held, so the source must not set the override itself.
            return g_Override();
        }
    }
    if (g_bDriven.load())
    {
        return g_nDrivenNow.load();
    }
    const auto origin = Origin();
    auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - origin);
    return static_cast<uint32_t>(elapsed.count());
}

std::chrono::steady_clock::time_point TickInstant(uint32_t tick)
{
    const auto origin = Origin();
    const int64_t elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - origin).count();
    // The tick's distance from the clock's reading now, within half the clock's wrap either way.
    const int32_t ahead = static_cast<int32_t>(tick - static_cast<uint32_t>(elapsed));
    return origin + std::chrono::milliseconds(elapsed + ahead);
}

void SetTickCountOverride(std::function<uint32_t()> source)
{
    std::lock_guard lock(g_OverrideLock);
    g_Override = std::move(source);
}

void DriveClock(uint32_t start)
{
    // Stored before the flag, so a reader that sees the clock driven reads this start.
    g_nDrivenNow.store(start);
    g_bDriven.store(true);
}

void StopDrivingClock()
{
    g_bDriven.store(false);
}

bool IsClockDriven()
{
    return g_bDriven.load();
}

void AdvanceClock(uint32_t milliseconds)
{
    // Wraps at 2^32, as the real reading does.
    g_nDrivenNow.fetch_add(milliseconds);
}

} // namespace platform
