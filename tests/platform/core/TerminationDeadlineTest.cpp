// The bound on a program's end once it has taken a termination signal: its
// own end in time goes on as it would, a main thread held past the bound is
// ended by the program's end at once and status 1, whatever that work itself
// waits on.
#include "platform/core/TerminationDeadline.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <thread>

namespace
{

using namespace std::chrono_literals;
using testing::HasSubstr;
using testing::Not;

constexpr auto kEnd = 300ms;
constexpr auto kEmergency = 300ms;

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
        bool m_bSignal;        // a signal was taken
        bool m_bEmergency;     // an end at once lives
        bool m_bEmergencyHeld; // it waits for good too
        int m_nOwnEndMs;       // when the program ends by itself with 7; -1: never
        int m_nCode;
        testing::Matcher<const std::string&> m_Output;
    };
    const Case cases[] = {
        {"its own end in time", true, true, false, 100, 7, Not(HasSubstr("at once"))},
        {"no signal: no bound", false, true, false, 600, 7, Not(HasSubstr("at once"))},
        {"held past the bound", true, true, false, -1, 1, HasSubstr("work at once\n")},
        {"its end at once held too", true, true, true, -1, 1, HasSubstr("work at once\n")},
        {"held where no end at once lives",
         true,
         false,
         false,
         -1,
         1,
         HasSubstr(": did not end within 0.3 seconds of the termination signal; ended at once\n")},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_pWhat);
        EXPECT_EXIT(
            {
                platform::ArmTerminationDeadline(kEnd, kEmergency);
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

} // namespace
