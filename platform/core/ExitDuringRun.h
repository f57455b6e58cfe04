#pragma once

// An exit() called while the program runs, from inside a library on any
// thread (the window system's, when the display it draws on goes away), would
// destroy the program's thread and static objects while its other threads
// still use them: a crash, and none of the program's own end. While an object
// of this class lives, such an exit on the thread that made the object runs
// the end work given there first, before that thread's own objects and the
// static objects are destroyed, and then ends the process at once with exit's
// status. An exit on another thread ends the process at once without the
// work, whose data belongs to the thread that made the object.
//
// The exit destroys what was made after the object before it comes to it
// (thread objects a function makes at its first call, static objects), so
// make it once the start-up has made what the program and its end work use,
// and let it go before the program ends by itself.

#include <functional>
#include <pthread.h>

namespace platform
{

class ExitDuringRun
{
public:
    explicit ExitDuringRun(std::function<void()> endWork);
    ~ExitDuringRun();
    ExitDuringRun(const ExitDuringRun&) = delete;
    ExitDuringRun& operator=(const ExitDuringRun&) = delete;

private:
    friend struct ExitDuringRunThreadEnd;

    std::function<void()> m_EndWork;
    pthread_t m_Owner;
};

} // namespace platform
