// Every atomic write under a termination's bounds: it holds the end back,
// the end at once's own writes too, up to the write bound; once the end at
// once begins, a write under way renames nothing and, when its call returns,
// leaves no temporary file, and a write started elsewhere is refused. Each case runs in a process
// of its own that the bounds end.
#include "TempFolder.h"
#include "platform/core/Files.h"
#include "platform/core/TerminationDeadline.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

namespace
{

using namespace std::chrono_literals;
using testing::AllOf;
using testing::HasSubstr;
using testing::Not;

// How the file flushes of the child's writes behave.
enum class Disk
{
    Slow,         // 1.5 seconds each
    Never,        // never return
    UntilGivenUp, // return once the end at once has begun (the write is given up)
};
Disk g_Disk = Disk::Slow;

int Flush(int fd)
{
    switch (g_Disk)
    {
    case Disk::Slow:
        std::this_thread::sleep_for(1500ms);
        break;
    case Disk::Never:
        for (;;)
        {
            std::this_thread::sleep_for(1h);
        }
    case Disk::UntilGivenUp:
        while (!platform::TerminationEndAtOnceBegun())
        {
            std::this_thread::sleep_for(1ms);
        }
        break;
    }
    return ::fsync(fd);
}

[[noreturn]] void Held()
{
    for (;;)
    {
        std::this_thread::sleep_for(1h);
    }
}

bool Write(const char* text)
{
    return platform::WriteFileAtomically("file.dat", text, std::strlen(text));
}

// The names in the folder beside file.dat and new.dat (temporary files left).
std::string Others()
{
    std::string others;
    for (const auto& entry : std::filesystem::directory_iterator("."))
    {
        const std::string name = entry.path().filename().string();
        if (name != "file.dat" && name != "new.dat")
        {
            others += name + " ";
        }
    }
    return others;
}

std::atomic<bool> g_bMainWrote{false};

TEST(WritesAtTheEndTest, EveryAtomicWriteHoldsTheEndBackAndIsGivenUpWholeAtItsBound)
{
    struct Case
    {
        const char* m_pWhat;
        Disk m_Disk;
        std::chrono::milliseconds m_Emergency;
        std::chrono::milliseconds m_WriteBound;
        void (*m_pMain)();   // the main thread after the signal
        void (*m_pAtOnce)(); // the end at once's work
        int m_nCode;
        const char* m_pFile; // what file.dat holds after
        bool m_bNewFile;     // new.dat is there after
        bool m_bTempLeft;    // a temporary file of file.dat is left (to the next start's sweep)
        testing::Matcher<const std::string&> m_Output;
    };
    const Case cases[] = {
        {"an atomic write on a slow disk is waited for", Disk::Slow, 20s, 20s, [] { std::_Exit(Write("new") ? 7 : 8); },
         [] {}, 7, "new", false, false, Not(HasSubstr("at once"))},
        {"a new file on a slow disk is waited for", Disk::Slow, 20s, 20s,
         [] { std::_Exit(platform::WriteNewFile("new.dat", "n", 1) == platform::NewFile::Made ? 7 : 8); }, [] {}, 7,
         "old", true, false, Not(HasSubstr("at once"))},
        {"a write given up at the write bound renames nothing after", Disk::UntilGivenUp, 20s, 1s,
         []
         {
             std::fprintf(stderr, "written: %d\n", Write("new"));
             g_bMainWrote = true;
             Held();
         },
         []
         {
             // The held write goes on meanwhile.
             for (auto until = std::chrono::steady_clock::now() + 15s;
                  !g_bMainWrote && std::chrono::steady_clock::now() < until;)
             {
                 std::this_thread::sleep_for(1ms);
             }
         },
         1, "old", false, false,
         AllOf(HasSubstr("a write of its end did not finish within 1 seconds of the termination signal; given up"),
               HasSubstr("written: 0\n"))},
        {"the end at once's own writes on a slow disk are waited for, one after the other", Disk::Slow, 500ms, 20s,
         Held,
         []
         {
             const bool first = Write("first");
             std::fprintf(stderr, "at once: %d\n", first && Write("at once"));
         },
         1, "at once", false, false, AllOf(HasSubstr("at once: 1\n"), Not(HasSubstr("did not finish")))},
        {"the end at once's own write that never returns is cut at the write bound", Disk::Never, 1s, 2s, Held,
         [] { Write("at once"); }, 1, "old", false, true,
         AllOf(HasSubstr("a write of its end at once did not finish within 2 seconds of the termination signal; "
                         "ended\n"),
               HasSubstr("cut\n"))},
    };
    GTEST_FLAG_SET(death_test_style, "fast"); // the child writes into this test's folder
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_pWhat);
        TempFolder folder;
        folder.WriteFile("file.dat", std::string("old"));
        EXPECT_EXIT(
            {
                g_Disk = c.m_Disk;
                platform::NewFileCalls calls = platform::SystemNewFileCalls();
                calls.m_pFlush = Flush;
                platform::SetNewFileCalls(calls);
                platform::ArmTerminationDeadline(300ms, c.m_Emergency, c.m_WriteBound);
                platform::TerminationEmergency emergency(c.m_pAtOnce, [] { std::fprintf(stderr, "cut\n"); });
                platform::StartTerminationDeadline();
                c.m_pMain();
                std::_Exit(9);
            },
            testing::ExitedWithCode(c.m_nCode), c.m_Output);
        EXPECT_EQ(folder.ReadText("file.dat"), c.m_pFile);
        EXPECT_EQ(std::filesystem::exists("new.dat"), c.m_bNewFile);
        const std::string others = Others();
        if (c.m_bTempLeft)
        {
            EXPECT_THAT(others, testing::MatchesRegex("file\\.dat\\.tmp-[A-Za-z0-9]{6} ")) << others;
        }
        else
        {
            EXPECT_EQ(others, "");
        }
    }
}

// Once the end at once has begun, a write that another thread starts (a main
// thread released just then) is refused and leaves the file as it was.
TEST(WritesAtTheEndTest, AWriteStartedElsewhereOnceTheEndAtOnceBeganIsRefused)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    TempFolder folder;
    folder.WriteFile("file.dat", std::string("old"));
    EXPECT_EXIT(
        {
            platform::ArmTerminationDeadline(300ms, 20s);
            platform::TerminationEmergency emergency(
                []
                {
                    for (auto until = std::chrono::steady_clock::now() + 15s;
                         !g_bMainWrote && std::chrono::steady_clock::now() < until;)
                    {
                        std::this_thread::sleep_for(1ms);
                    }
                });
            platform::StartTerminationDeadline();
            while (!platform::TerminationEndAtOnceBegun())
            {
                std::this_thread::sleep_for(1ms);
            }
            std::string error;
            const bool written = platform::WriteFileAtomically("file.dat", "new", 3, &error);
            const bool made = platform::WriteNewFile("new.dat", "n", 1) == platform::NewFile::Made;
            std::fprintf(stderr, "written: %d %d %s\n", written, made, error.c_str());
            g_bMainWrote = true;
            Held();
        },
        testing::ExitedWithCode(1), HasSubstr("written: 0 0 cannot write "));
    EXPECT_EQ(folder.ReadText("file.dat"), "old");
    EXPECT_FALSE(std::filesystem::exists("new.dat"));
    EXPECT_EQ(Others(), "");
}

// A flush the disk fails.
int FailedFlush(int)
{
    errno = EIO;
    return -1;
}

// What the file layer tells of each write at the end, the caller and the
// record alike: a file whose new bytes are in place is written, though its
// folder's flush failed or is a batch's still to come; one refused once the
// end at once began keeps its old bytes.
TEST(WritesAtTheEndTest, EachWriteTellsWhetherItsNewBytesAreInPlaceAndTheRecordKeepsIt)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    TempFolder folder;
    folder.WriteFile("file.dat", std::string("old"));
    folder.WriteFile("c.dat", std::string("c"));
    EXPECT_EXIT(
        {
            using platform::EndWriteState;
            using platform::WriteResult;
            platform::RecordWritesAtTheEnd();
            platform::NewFileCalls calls = platform::SystemNewFileCalls();
            calls.m_pFlushFolder = FailedFlush;
            platform::SetNewFileCalls(calls);
            const WriteResult unflushed = platform::WriteFileAtomicallyWithResult("a.dat", "a", 1);
            platform::SetNewFileCalls(platform::SystemNewFileCalls());
            std::string states;
            {
                platform::FolderFlushBatch batch;
                platform::WriteFileAtomically("b.dat", "b", 1);
                for (const platform::EndWrite& write : platform::WritesAtTheEndToName())
                {
                    states += write.m_strPath + "=" + std::to_string(static_cast<int>(write.m_State)) + " ";
                }
                batch.Flush();
            }
            platform::GiveUpWritesUnderWay();
            const WriteResult refused = platform::WriteFileAtomicallyWithResult("file.dat", "new", 3);
            // A file that holds the bytes already is written, though its last write was given up;
            // one the end never wrote is not named.
            const WriteResult held = platform::WriteFileAtomicallyUnlessSame("file.dat", "old", 3);
            const WriteResult untouched = platform::WriteFileAtomicallyUnlessSame("c.dat", "c", 1);
            for (const platform::EndWrite& write : platform::WritesAtTheEndToName())
            {
                states += write.m_strPath + "=" + std::to_string(static_cast<int>(write.m_State)) + " ";
            }
            std::fprintf(stderr, "results: %d %d states: %s\n", static_cast<int>(unflushed), static_cast<int>(refused),
                         states.c_str());
            std::_Exit(unflushed == WriteResult::FolderUnflushed && refused == WriteResult::GivenUp &&
                               held == WriteResult::Written && untouched == WriteResult::Written
                           ? 0
                           : 1);
        },
        testing::ExitedWithCode(0),
        // Handed out: a.dat once (ended), b.dat while its batch's flush is to come and again once flushed.
        HasSubstr("states: a.dat=4 b.dat=2 b.dat=3 file.dat=5 file.dat=3 \n"));
    EXPECT_EQ(folder.ReadText("file.dat"), "old");
}

// A save of several files: each file it has yet to write is in the record
// as not begun, under way until the end at once begins and handed out once
// then; a write of one takes its place, so that a write refused after is
// not named again; a file the save passes without a write, or that the
// save's end leaves, is not named. A file given by its absolute path inside
// the current folder is named relative to it.
TEST(WritesAtTheEndTest, EachFileASaveOfSeveralHadYetToWriteIsNamedOnceByItsProjectPath)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    TempFolder folder;
    EXPECT_EXIT(
        {
            platform::RecordWritesAtTheEnd();
            const std::string absolute = std::filesystem::current_path().string() + "/d.dat";
            std::string states;
            const auto name = [&states]
            {
                for (const platform::EndWrite& write : platform::WritesAtTheEndToName())
                {
                    states += write.m_strPath + "=" + std::to_string(static_cast<int>(write.m_State)) + " ";
                }
                states += "| ";
            };
            {
                platform::PendingWrites pending({".\\a.dat", "b.dat", "c.dat", absolute});
                platform::WriteFileAtomically(".\\a.dat", "a", 1);
                pending.Pass(".\\a.dat");
                pending.Pass("b.dat");
                name();
                platform::GiveUpWritesUnderWay();
                name();
                platform::WriteFileAtomically("c.dat", "c", 1);
                name();
            }
            {
                platform::PendingWrites left({"e.dat"});
            }
            name();
            std::fprintf(stderr, "states: %s\n", states.c_str());
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), HasSubstr("states: a.dat=3 c.dat=7 d.dat=7 | c.dat=7 d.dat=7 | | | \n"));
    EXPECT_FALSE(std::filesystem::exists("c.dat"));
}

} // namespace
