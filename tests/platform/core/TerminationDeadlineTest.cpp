// The bound on a program's end once it has taken a termination signal: its
// own end in time goes on as it would, a main thread held past the bound is
// ended by the program's end at once and status 1, whatever that work itself
// waits on.
#include "platform/core/TerminationDeadline.h"

#include "platform/core/TerminationSignals.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <thread>

namespace
{

using namespace std::chrono_literals;
using testing::AllOf;
using testing::HasSubstr;
using testing::Not;

// Bounds that a loaded machine keeps: a short one only where the test wants the cap.
constexpr auto kShort = 300ms;
constexpr auto kGenerous = 20s;

// A thread held for good, as one in a call that never returns.
[[noreturn]] void Held()
{
    for (;;)
    {
        std::this_thread::sleep_for(1h);
    }
}

TEST(TerminationDeadlineTest, AProgramNotEndedInTimeEndsWithItsEndAtOnceAndOne)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case
    {
        const char* m_pWhat;
        std::chrono::milliseconds m_End;
        std::chrono::milliseconds m_Emergency;
        bool m_bSignal;        // a signal was taken
        bool m_bEmergency;     // an end at once lives
        bool m_bEmergencyHeld; // it waits for good too
        int m_nOwnEndMs;       // when the program ends by itself with 7; -1: never
        int m_nCode;
        testing::Matcher<const std::string&> m_Output;
    };
    const Case cases[] = {
        {"its own end in time", kGenerous, kGenerous, true, true, false, 100, 7, Not(HasSubstr("at once"))},
        {"no signal: no bound", kShort, kShort, false, true, false, 600, 7, Not(HasSubstr("at once"))},
        {"held past the bound", kShort, kGenerous, true, true, false, -1, 1, HasSubstr("work at once\n")},
        {"its end at once held too", kShort, kShort, true, true, true, -1, 1,
         HasSubstr(": its end at once did not finish within 0.3 seconds; ended\n")},
        {"held where no end at once lives", kShort, kShort, true, false, false, -1, 1,
         HasSubstr(": did not end within 0.3 seconds of the termination signal; ended at once\n")},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_pWhat);
        EXPECT_EXIT(
            {
                platform::ArmTerminationDeadline(c.m_End, c.m_Emergency);
                std::optional<platform::TerminationEmergency> emergency;
                if (c.m_bEmergency)
                {
                    emergency.emplace(
                        [&c]
                        {
                            std::fprintf(stderr, "work at once\n");
                            if (c.m_bEmergencyHeld)
                            {
                                Held();
                            }
                        });
                }
                if (c.m_bSignal)
                {
                    platform::StartTerminationDeadline();
                }
                if (c.m_nOwnEndMs < 0)
                {
                    Held();
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(c.m_nOwnEndMs));
                std::_Exit(7);
            },
            testing::ExitedWithCode(c.m_nCode), c.m_Output);
    }
}

// The bound cuts a program that is held, never one that writes: a write of the
// ordered end holds the end at once back and its time is added to the bound;
// one that never ends is given up at the write bound; a program held once its
// writes are done is ended as ever.
TEST(TerminationDeadlineTest, AWriteOfTheOrderedEndHoldsTheEndAtOnceBackUpToItsOwnBound)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case
    {
        const char* m_pWhat;
        std::chrono::milliseconds m_End;
        std::chrono::milliseconds m_Write;
        int m_nWriteMs;    // how long the write takes; -1: never ends
        bool m_bHeldAfter; // the program is held once the write is done
        int m_nCode;
        testing::Matcher<const std::string&> m_Output;
    };
    const Case cases[] = {
        {"a write longer than the bound", 2s, kGenerous, 3000, false, 7, Not(HasSubstr("at once"))},
        {"a write that never ends", kShort, 1s, -1, false, 1,
         AllOf(HasSubstr(": a write of its end did not finish within 1 seconds of the termination signal; given up\n"),
               HasSubstr("work at once: did not finish a write of its end within 1 seconds of the termination "
                         "signal\n"))},
        {"held after its write", kShort, kGenerous, 500, true, 1,
         HasSubstr("work at once: did not end within 0.3 seconds of the termination signal\n")},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_pWhat);
        EXPECT_EXIT(
            {
                platform::ArmTerminationDeadline(c.m_End, kGenerous, c.m_Write);
                platform::TerminationEmergency emergency(
                    [] { std::fprintf(stderr, "work at once: %s\n", platform::TerminationEndAtOnceWhy().c_str()); });
                platform::StartTerminationDeadline();
                {
                    platform::TerminationWrite write;
                    if (c.m_nWriteMs < 0)
                    {
                        Held();
                    }
                    std::this_thread::sleep_for(std::chrono::milliseconds(c.m_nWriteMs));
                }
                if (c.m_bHeldAfter)
                {
                    Held();
                }
                std::_Exit(7);
            },
            testing::ExitedWithCode(c.m_nCode), c.m_Output);
    }
}

// A signal that arrives while nothing reads the signals' descriptor (the main
// thread held before its loop, in the window system's connection) starts the
// bound all the same.
TEST(TerminationDeadlineTest, ASignalNobodyTakesStartsTheBound)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            platform::CatchTerminationSignals();
            platform::ArmTerminationDeadline(kShort, kShort);
            ::kill(::getpid(), SIGTERM);
            Held();
        },
        testing::ExitedWithCode(1),
        HasSubstr(": did not end within 0.3 seconds of the termination signal; ended at once\n"));
}

} // namespace
