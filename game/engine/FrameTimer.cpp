#include "game/engine/FrameTimer.h"

#include "common/window/FrameRate.h"
#include "game/engine/GameDataLock.h"
#include "game/engine/Thread.h"
#include "platform/core/Clock.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <mutex>

namespace
{

std::mutex g_TimerMutex;
bool g_bTimerStarted = false;
uint32_t g_nDue = 0;
FrameRateMeter g_Fps;
std::atomic<bool> g_bPacing{false};

// Milliseconds until the due time (0 when due); under the lock.
uint32_t TimeLeft(uint32_t now)
{
    int32_t left = static_cast<int32_t>(g_nDue - now);
    return left > 0 ? static_cast<uint32_t>(left) : 0;
}

// Sleeps until the moment: one absolute wait on the monotonic clock, which is
// the steady clock's.
void SleepUntil(std::chrono::steady_clock::time_point moment)
{
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(moment.time_since_epoch()).count();
    const timespec at{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR)
    {
    }
}

} // namespace

bool WaitFrameTimer(int fps)
{
    std::lock_guard lock(g_TimerMutex);
    uint32_t now = platform::TickCount();
    if (!g_bTimerStarted)
    {
        g_bTimerStarted = true;
        g_nDue = now;
    }
    if (fps == 0)
    {
        return true;
    }
    if (uint32_t left = TimeLeft(now); left > 0)
    {
        if (!platform::IsClockDriven())
        {
            return false;
        }
        platform::AdvanceClock(left);
        now += left;
    }
    g_nDue = now + static_cast<uint32_t>(1000 / fps);
    return true;
}

int CountFps()
{
    std::lock_guard lock(g_TimerMutex);
    return g_Fps.Tick(platform::TickCount());
}

void SetFramePacing(bool on)
{
    g_bPacing.store(on);
}

bool IsFramePacing()
{
    return g_bPacing.load();
}

uint32_t NextFrameDue()
{
    std::lock_guard lock(g_TimerMutex);
    return g_nDue;
}

bool PaceFrame(int fps)
{
    if (!IsFramePacing())
    {
        return true;
    }
    // Nobody waits for the game's data while a frame waits for its time.
    GameDataUnlocked unlocked;
    Thread* self = Thread::Current();
    while (!WaitFrameTimer(fps))
    {
        if (self && self->QuitRequested())
        {
            return false;
        }
        // Asleep until the moment the clock reaches the due tick, with nothing
        // to do before it. The other drawing thread may have moved the due
        // time meanwhile: the loop then sleeps again.
        const auto due = platform::TickInstant(NextFrameDue());
        if (self)
        {
            self->SleepUntil(due); // ends early when the quit comes
        }
        else
        {
            SleepUntil(due);
        }
    }
    return !(self && self->QuitRequested());
}

void ResetFrameTimers()
{
    std::lock_guard lock(g_TimerMutex);
    g_bTimerStarted = false;
    g_nDue = 0;
    g_Fps.Reset();
}
