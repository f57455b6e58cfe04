// What a program removes at its start of the temporary files that the atomic
// writes of an earlier copy left: those of a write killed under way, and
// nothing else.

#include "platform/core/TemporaryFiles.h"

#include "TempFolder.h"
#include "platform/core/Cp932.h"
#include "platform/core/Files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace
{

namespace fs = std::filesystem;

timespec Plus(timespec t, int seconds)
{
    t.tv_sec += seconds;
    return t;
}

// Removes what is left in one folder, any target taken for the program's own.
std::vector<std::string> RemoveLeft(const std::string& folder, const timespec& before)
{
    return platform::RemoveLeftTemporaryFiles({{folder, [](std::string_view) { return true; }}}, before);
}

// Sets the time a file (or a link itself) was last changed.
void SetChanged(const fs::path& path, const timespec& when)
{
    const timespec times[2] = {when, when};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

TEST(TemporaryFilesTest, ANameIsATemporaryFileNameOnlyAsTheWritesMakeIt)
{
    for (const char* name :
         {"SaveData01.dat.tmp-Ab12Z9", "x.tmp-000000", "CustomKey.dat.tmp-zzzzzz", "a.tmp-.tmp-ABCDEF"})
    {
        EXPECT_TRUE(platform::IsTemporaryFileName(name)) << name;
    }
    for (const char* name : {"SaveData01.dat", ".tmp-Ab12Z9", "SaveData01.dat.tmp-Ab12Z", "SaveData01.dat.tmp-Ab12Z9x",
                             "SaveData01.dat.tmp-Ab_2Z9", "SaveData01.dat.TMP-Ab12Z9", "SaveData01.dat.tmpAb12Z9",
                             "SaveData01.dat.tmp-Ab12Z\xE9", "SaveData01.dat.claim", "SaveData01.dat.damaged",
                             "SaveData01.dat.damaged.2", ""})
    {
        EXPECT_FALSE(platform::IsTemporaryFileName(name)) << name;
    }
}

// One folder holding a file of each kind; one sweep; only the left
// temporary files of the program's user, older than its start and open
// nowhere, are gone.
TEST(TemporaryFilesTest, OnlyTheUsersOwnOldTemporaryFilesThatNobodyHoldsGoAndEachIsNamed)
{
    TempFolder project;
    const timespec start = platform::FileClockNow();
    const timespec old = Plus(start, -3600);
    const bool root = ::geteuid() == 0;
    enum Kind
    {
        File,
        OtherOwner, // a file of another user (made only by root)
        Link,       // a link to an old file that is not a temporary one
        Folder,
        HeldOpen, // a write under way in a copy that holds no lock
    };
    const struct
    {
        const char* m_pName; // UTF-8, in user_data
        Kind m_Kind;
        timespec m_Changed;
        bool m_bRemoved;
    } cases[] = {
        {"SaveData01.dat.tmp-Ab12Z9", File, old, true},
        {"SaveData02.dat.tmp-000000", File, Plus(start, -1), true},
        {"CustomKey.dat.tmp-qWeRtY", File, old, true},
        {"SaveData03.dat.damaged.tmp-aaaaaa", File, old, true},
        {reinterpret_cast<const char*>(u8"表.dat.tmp-Zz0Zz0"), File, old, true},
        {"SaveData04.dat.tmp-Ab12Z9", File, Plus(start, 60), false},
        {"SaveData05.dat.tmp-Ab12Z9", File, start, false},
        {"SaveData06.dat", File, old, false},
        {"SaveData07.dat.tmp-Ab12Z", File, old, false},
        {"SaveData07.dat.tmp-Ab12Z9x", File, old, false},
        {"SaveData07.dat.tmp-Ab_2Z9", File, old, false},
        {".tmp-Ab12Z9", File, old, false},
        {"SaveData08.dat.claim", File, old, false},
        {"SaveData09.dat.damaged", File, old, false},
        {"SaveData10.dat.tmp-Ab12Z9", OtherOwner, old, false},
        {"SaveData11.dat.tmp-Ab12Z9", Link, old, false},
        {"SaveData12.dat.tmp-Ab12Z9", Folder, old, false},
        {"SaveData13.dat.tmp-Ab12Z9", HeldOpen, old, false},
    };
    fs::create_directories("user_data/sub");
    project.WriteFile("user_data/linked.dat", std::string("a file a link points at"));
    SetChanged("user_data/linked.dat", old);
    // No folder below is looked into.
    project.WriteFile("user_data/sub/SaveData01.dat.tmp-Ab12Z9", std::string("below"));
    SetChanged("user_data/sub/SaveData01.dat.tmp-Ab12Z9", old);
    int held = -1;
    std::vector<std::string> expected;
    for (const auto& c : cases)
    {
        if (c.m_Kind == OtherOwner && !root)
        {
            continue; // a file of another user cannot be made without root
        }
        const fs::path path = fs::path("user_data") / c.m_pName;
        switch (c.m_Kind)
        {
        case Folder:
            fs::create_directory(path);
            break;
        case Link:
            fs::create_symlink("linked.dat", path);
            break;
        default:
            project.WriteFile(path, std::string(110 * 1024, 's'));
            break;
        }
        if (c.m_Kind == OtherOwner && root)
        {
            ASSERT_EQ(::chown(path.c_str(), 12345, 12345), 0);
        }
        if (c.m_Kind == HeldOpen)
        {
            held = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
            ASSERT_GE(held, 0);
        }
        SetChanged(path, c.m_Changed);
        if (c.m_bRemoved)
        {
            expected.push_back("user_data\\" + platform::FromUtf8(c.m_pName));
        }
    }
    std::sort(expected.begin(), expected.end());

    EXPECT_EQ(RemoveLeft("user_data", start), expected);
    for (const auto& c : cases)
    {
        if (c.m_Kind == OtherOwner && !root)
        {
            continue; // a file of another user cannot be made without root
        }
        EXPECT_EQ(fs::exists(fs::symlink_status(fs::path("user_data") / c.m_pName)), !c.m_bRemoved) << c.m_pName;
    }
    EXPECT_TRUE(fs::exists("user_data/linked.dat"));
    EXPECT_TRUE(fs::exists("user_data/sub/SaveData01.dat.tmp-Ab12Z9"));
    ::close(held);

    // Once the write that held it open has gone, it is a left file like the others; a folder not there gives nothing.
    EXPECT_EQ(RemoveLeft("USER_DATA", start), std::vector<std::string>{"USER_DATA\\SaveData13.dat.tmp-Ab12Z9"});
    EXPECT_TRUE(RemoveLeft("data", start).empty());
}

// The file of a write under way in this very process, seen from its flush.
std::string g_Temporary;
std::vector<std::string> g_RemovedDuringTheWrite;

TEST(TemporaryFilesTest, TheFileOfAWriteUnderWayHasTheNameAndIsNeverTaken)
{
    TempFolder project;
    ASSERT_TRUE(platform::WriteFileAtomically("slot.dat", "old", 3));
    platform::NewFileCalls calls = platform::SystemNewFileCalls();
    calls.m_pFlush = [](int fd)
    {
        char path[4096] = {};
        const std::string link = "/proc/self/fd/" + std::to_string(fd);
        if (::readlink(link.c_str(), path, sizeof(path) - 1) > 0)
        {
            g_Temporary = fs::path(path).filename().string();
        }
        // A sweep that took any file changed before an hour from now.
        g_RemovedDuringTheWrite = RemoveLeft(".", Plus(platform::FileClockNow(), 3600));
        return ::fsync(fd);
    };
    const platform::NewFileCalls previous = platform::SetNewFileCalls(calls);
    std::string error;
    const bool written = platform::WriteFileAtomically("slot.dat", "new", 3, &error);
    platform::SetNewFileCalls(previous);

    EXPECT_TRUE(written) << error;
    EXPECT_TRUE(platform::IsTemporaryFileName(g_Temporary)) << g_Temporary;
    EXPECT_EQ(g_Temporary.rfind("slot.dat.tmp-", 0), 0u) << g_Temporary;
    EXPECT_TRUE(g_RemovedDuringTheWrite.empty());
    EXPECT_EQ(project.ReadText("slot.dat"), "new");
}

// Without the processes' descriptors to read (no /proc), any left file may be
// a write under way in another copy: none goes. Once they can be read, the
// old ones do.
TEST(TemporaryFilesTest, WhereItCannotTellWhichFilesAreOpenItKeepsEveryOne)
{
    TempFolder project;
    const timespec start = platform::FileClockNow();
    const char* const names[] = {"SaveData01.dat.tmp-Ab12Z9", "CustomKey.dat.tmp-qWeRtY"};
    for (const char* name : names)
    {
        project.WriteFile(fs::path("user_data") / name, std::string("left"));
        SetChanged(fs::path("user_data") / name, Plus(start, -3600));
    }
    fs::create_directories("empty");
    for (const char* processes : {"empty", "missing"})
    {
        SCOPED_TRACE(processes);
        const std::string before = platform::SetProcessesFolder((fs::current_path() / processes).string());
        const std::vector<std::string> removed = RemoveLeft("user_data", start);
        platform::SetProcessesFolder(before);
        EXPECT_TRUE(removed.empty());
        for (const char* name : names)
        {
            EXPECT_TRUE(fs::exists(fs::path("user_data") / name)) << name;
        }
    }
    EXPECT_EQ(RemoveLeft("user_data", start).size(), std::size(names));
}

// The fault itself: a program killed while its save is held in the flush
// leaves the temporary file beside the whole slot; the next start removes it.
TEST(TemporaryFilesTest, TheFileOfAWriteKilledUnderWayGoesAtTheNextStart)
{
    TempFolder project;
    project.WriteFile("user_data/SaveData01.dat", std::string("old"));
    const std::string big(110 * 1024, 'n');
    const pid_t child = ::fork();
    if (child == 0)
    {
        platform::NewFileCalls calls = platform::SystemNewFileCalls();
        calls.m_pFlush = [](int) -> int
        {
            for (;;)
            {
                ::pause();
            }
        };
        platform::SetNewFileCalls(calls);
        platform::WriteFileAtomically("user_data\\SaveData01.dat", big.data(), big.size());
        ::_exit(0);
    }
    // Until the bytes are all in the temporary file and the flush holds them.
    std::string left;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (left.empty() && std::chrono::steady_clock::now() < end)
    {
        for (const auto& entry : fs::directory_iterator("user_data"))
        {
            if (platform::IsTemporaryFileName(entry.path().filename().string()) && entry.file_size() == big.size())
            {
                left = entry.path().filename().string();
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_FALSE(left.empty()) << "the child's write never reached its flush";
    ASSERT_TRUE(fs::exists("user_data/" + left));

    // The next copy starts a moment later.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(RemoveLeft("user_data", platform::FileClockNow()), std::vector<std::string>{"user_data\\" + left});
    EXPECT_FALSE(fs::exists("user_data/" + left));
    EXPECT_EQ(project.ReadText("user_data/SaveData01.dat"), "old");
}

// Many left files in two folders, each folder with its own test of which
// targets are the program's, some files held open by another process: one
// sweep takes exactly the program's files that nobody has open.
TEST(TemporaryFilesTest, ManyFilesInSeveralFoldersGoByTheirFoldersTestUnlessAnotherProcessHoldsThem)
{
    TempFolder project;
    const timespec start = platform::FileClockNow();
    const timespec old = Plus(start, -3600);
    fs::create_directories("own");
    fs::create_directories("any");
    auto make = [&](const fs::path& path)
    {
        project.WriteFile(path, std::string("left"));
        SetChanged(path, old);
    };
    std::vector<std::string> expected;
    std::vector<std::string> held;
    for (int i = 0; i < 300; ++i)
    {
        char name[32];
        std::snprintf(name, sizeof(name), "f%03d.own.tmp-Ab12Z9", i);
        make(fs::path("own") / name);
        (i % 97 == 7 ? held : expected).push_back(std::string("own\\") + name);
    }
    for (const char* other : {"f000.other.tmp-Ab12Z9", "notes.txt.tmp-Zz9Yy8", "own.tmp-Ab12Z9"})
    {
        make(fs::path("own") / other);
    }
    make("any/thesis.odt.tmp-a1B2c3");
    expected.push_back("any\\thesis.odt.tmp-a1B2c3");

    // The held files open in a child only: this process closes its own descriptors.
    std::vector<int> descriptors;
    for (const std::string& file : held)
    {
        descriptors.push_back(::open(("own/" + file.substr(4)).c_str(), O_RDONLY));
        ASSERT_GE(descriptors.back(), 0) << file;
    }
    const pid_t child = ::fork();
    if (child == 0)
    {
        ::alarm(60); // never outlives a test that lost it
        for (;;)
        {
            ::pause();
        }
    }
    for (int fd : descriptors)
    {
        ::close(fd);
    }
    std::vector<std::string> asked;
    auto own = [&asked](std::string_view target)
    {
        asked.emplace_back(target);
        return target.size() > 4 && target.substr(target.size() - 4) == ".own";
    };
    const std::vector<std::string> removed =
        platform::RemoveLeftTemporaryFiles({{"own", own}, {"any", [](std::string_view) { return true; }}}, start);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);

    EXPECT_EQ(removed, expected);
    for (const std::string& file : held)
    {
        EXPECT_TRUE(fs::exists("own/" + file.substr(4))) << file;
    }
    for (const char* other : {"f000.other.tmp-Ab12Z9", "notes.txt.tmp-Zz9Yy8", "own.tmp-Ab12Z9"})
    {
        EXPECT_TRUE(fs::exists(fs::path("own") / other)) << other;
    }
    // The test is asked about the target's name alone.
    EXPECT_NE(std::find(asked.begin(), asked.end(), "f000.own"), asked.end());
    EXPECT_NE(std::find(asked.begin(), asked.end(), "notes.txt"), asked.end());
    EXPECT_EQ(platform::TemporaryFileTarget("SaveData01.dat.damaged.tmp-Ab12Z9"), "SaveData01.dat.damaged");
}

} // namespace
