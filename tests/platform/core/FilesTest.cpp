/*
 * Tests how the platform file layer maps the program's stored names (backslashes, any letter case,
 * a leading ".\\", CP932 trail bytes) onto real files, and how it writes: atomic replacement
 * through a temporary file, flush batches that sync each folder once, writes skipped when the
 * bytes already match, claimed new files where links fail, gated replacement, CRLF text files, and
 * checks for executables and folders. Each test works inside a TempFolder by relative path. Tests
 * that swap the process-wide NewFileCalls hooks restore the system calls afterwards so later tests
 * see ordinary writes.
 */
#include "platform/core/Files.h"

#include "LinklessFileSystem.h"
#include "TempFolder.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <unistd.h>

namespace
{

namespace fs = std::filesystem;

// Reads through ReadWholeFile so stored names are resolved the same way the program resolves them;
// a failure becomes the marker "<unreadable>", which no test content equals.
std::string Read(std::string_view stored)
{
    std::vector<unsigned char> bytes;
    if (!platform::ReadWholeFile(stored, bytes))
    {
        return "<unreadable>";
    }
    return std::string(bytes.begin(), bytes.end());
}

// stored is the name as the program spells it, onDisk the real path the file is created at; the
// two differ in case, separators or prefix.
struct PathCase
{
    const char* stored;
    const char* onDisk;
};

// Lets gtest name each parameterised case by its on-disk path instead of dumping raw bytes.
void PrintTo(const PathCase& c, std::ostream* os)
{
    *os << c.onDisk;
}

class StoredPathTest : public testing::TestWithParam<PathCase>
{
};

// Both reading and the existence check must resolve the stored name to the file written at onDisk.
TEST_P(StoredPathTest, OpensTheFileOnDisk)
{
    TempFolder folder;
    folder.WriteFile(GetParam().onDisk, std::string("content"));
    EXPECT_EQ(Read(GetParam().stored), "content");
    EXPECT_TRUE(platform::PathExists(GetParam().stored));
}

INSTANTIATE_TEST_SUITE_P(Paths, StoredPathTest,
                         testing::Values(PathCase{"DATA\\Database\\Item.dat", "data/database/Item.dat"},
                                         PathCase{"data\\database\\item.DAT", "data/database/Item.dat"},
                                         PathCase{".\\bgm\\Title.mid", "bgm/Title.mid"},
                                         PathCase{"bmp/Palette.bmp", "BMP/palette.bmp"},
                                         // 表 is 95 5C in CP932: the trail byte must not split the name.
                                         PathCase{"表.dat", reinterpret_cast<const char*>(u8"表.dat")},
                                         PathCase{"data\\表\\ソ.dat", reinterpret_cast<const char*>(u8"data/表/ソ.dat")}));

TEST(FilesTest, MissingFileIsReportedAsMissing)
{
    TempFolder folder;
    folder.WriteFile("data/a.dat", std::string("x"));
    // Filled beforehand so the test can see that a failed read leaves the caller's buffer as it
    // was.
    std::vector<unsigned char> bytes{1, 2, 3};
    std::string error;
    EXPECT_FALSE(platform::ReadWholeFile("data\\b.dat", bytes, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(bytes.size(), 3u); // untouched
    EXPECT_FALSE(platform::PathExists("nothing\\here.dat"));
    // An empty name is never an existing path.
    EXPECT_FALSE(platform::PathExists(""));
}

TEST(FilesTest, AtomicWriteReplacesTheFileAndLeavesNoTemporary)
{
    TempFolder folder;
    folder.WriteFile("data/x.dat", std::string("old"));
    // "DATA\\X.dat" must land on the existing data/x.dat despite the different case of every part.
    ASSERT_TRUE(platform::WriteFileAtomically("DATA\\X.dat", "new!", 4));
    EXPECT_EQ(folder.ReadText("data/x.dat"), "new!");
    EXPECT_FALSE(fs::exists("data/X.dat")); // the existing name was reused, not a twin created
    // Exactly one entry in data shows the temporary file was renamed away, not left beside the
    // target.
    int files = 0;
    for ([[maybe_unused]] auto& e : fs::directory_iterator("data"))
    {
        ++files;
    }
    EXPECT_EQ(files, 1);
}

TEST(FilesTest, ABatchFlushesEachFolderOnceAfterItsFiles)
{
    TempFolder folder;
    // Gives data/stg a file so "DATA\\STG\\old" resolves to an existing folder and replaces it.
    folder.WriteFile("data/stg/old", std::string("old"));
    {
        platform::FolderFlushBatch batch;
        for (const char* stored : {"data\\a.dat", "data\\stg\\x", "data\\b.dat", "DATA\\STG\\old"})
        {
            ASSERT_TRUE(platform::WriteFileAtomically(stored, "new", 3));
        }
        // A new file (the copy kept of one about to be replaced) has its folder flushed at once.
        fs::create_directories("kept");
        // The "kept" folder is flushed by WriteNewFile itself, so it never appears among the
        // batch's pending folders.
        ASSERT_EQ(platform::WriteNewFile("kept\\old.damaged", "old", 3), platform::NewFile::Made);
        {
            // While the inner batch lives it collects writes in place of the outer one, so c.dat's
            // folder is noted only here.
            platform::FolderFlushBatch inner; // its folders are its own
            ASSERT_TRUE(platform::WriteFileAtomically("data\\c.dat", "new", 3));
            EXPECT_EQ(inner.PendingFolders(), std::vector<std::string>{"data"});
        }
        // Four writes touched two folders: each appears once, in first-write order, whatever the
        // case of the stored name.
        EXPECT_EQ(batch.PendingFolders(), (std::vector<std::string>{"data", "data/stg"}));
        EXPECT_TRUE(batch.Flush());
        EXPECT_TRUE(batch.PendingFolders().empty());
    }
    EXPECT_EQ(folder.ReadText("data/stg/old"), "new");
    EXPECT_EQ(folder.ReadText("data/c.dat"), "new");

    // A folder that went before its flush: the flush reports it.
    platform::FolderFlushBatch gone;
    // The write notes "gone" as pending; removing it afterwards makes the later flush fail with
    // that folder named in the error.
    fs::create_directories("gone");
    ASSERT_TRUE(platform::WriteFileAtomically("gone\\x.dat", "new", 3));
    fs::remove_all("gone");
    std::string error;
    EXPECT_FALSE(gone.Flush(&error));
    EXPECT_NE(error.find("gone"), std::string::npos) << error;
}

// Counts every flush issued through the hooked NewFileCalls, so a test can tell a real write from
// one that was skipped.
int g_nUnlessSameFlushes = 0;
int CountedFlush(int fd)
{
    ++g_nUnlessSameFlushes;
    return ::fsync(fd);
}

// A file that holds the very bytes is left as it is: not replaced, nothing
// flushed, its folder not noted in a batch. Any other is written.
TEST(FilesTest, AWriteUnlessSameLeavesAFileOfTheseBytesAndWritesAnyOther)
{
    // m_bWritten says whether the file must be rewritten (one flush, one pending folder, new
    // inode) or left alone.
    const struct
    {
        const char* m_pWhat;
        const char* m_pHeld; // null: no file
        std::string m_strNew;
        bool m_bWritten;
    } cases[] = {
        {"the same bytes", "table", "table", false},
        {"an empty file, no bytes", "", "", false},
        {"other bytes of the same length", "table", "tablf", true},
        {"a longer file", "table!", "table", true},
        {"a shorter file", "tabl", "table", true},
        {"no file", nullptr, "table", true},
    };
    TempFolder folder;
    // Starts from the system calls and swaps only the flush, so everything else behaves as normal.
    platform::NewFileCalls calls = platform::SystemNewFileCalls();
    calls.m_pFlush = CountedFlush;
    platform::SetNewFileCalls(calls);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_pWhat);
        fs::remove_all("data");
        fs::create_directories("data");
        struct stat before = {};
        if (c.m_pHeld)
        {
            folder.WriteFile("data/t.dat", std::string(c.m_pHeld));
            ASSERT_EQ(::stat("data/t.dat", &before), 0);
        }
        g_nUnlessSameFlushes = 0;
        platform::FolderFlushBatch batch;
        // Written is expected in every case, including those where nothing was written because the
        // bytes already matched.
        ASSERT_EQ(platform::WriteFileAtomicallyUnlessSame("DATA\\t.dat", c.m_strNew.data(), c.m_strNew.size()),
                  platform::WriteResult::Written);
        EXPECT_EQ(g_nUnlessSameFlushes, c.m_bWritten ? 1 : 0);
        EXPECT_EQ(batch.PendingFolders().size(), c.m_bWritten ? 1u : 0u);
        EXPECT_EQ(folder.ReadText("data/t.dat"), c.m_strNew);
        struct stat after = {};
        ASSERT_EQ(::stat("data/t.dat", &after), 0);
        // Replacement by rename gives the file a new inode; an untouched file keeps it. With no
        // file, before.st_ino stays 0, which never equals a real inode.
        EXPECT_EQ(after.st_ino == before.st_ino, !c.m_bWritten);
    }
    // Restores the system calls, as the hook is process-wide and would otherwise count flushes for
    // later tests.
    platform::SetNewFileCalls(platform::SystemNewFileCalls());

    // A folder where the file would be is no file of these bytes: the write fails as any write there does.
    fs::remove("data/t.dat");
    // A folder at the target name stands in the way of the rename, so the write must report Failed
    // with a message.
    fs::create_directories("data/t.dat");
    std::string error;
    EXPECT_EQ(platform::WriteFileAtomicallyUnlessSame("data\\t.dat", "", 0, &error), platform::WriteResult::Failed);
    EXPECT_FALSE(error.empty());
}

// The files in the current folder.
std::set<std::string> FilesHere()
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator("."))
    {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// Where links cannot be made, a new file still appears under its name only
// whole and flushed, never replaces a file that another program made there
// meanwhile, and leaves nothing of its own behind.
TEST(FilesTest, NewFilesAreClaimedWholeWhereLinksCannotBeMade)
{
    // Runs every check once where links fail, and again where renames that refuse to replace also
    // fail.
    for (auto refuses : {LinklessFileSystem::Links, LinklessFileSystem::LinksAndNoReplaceRenames})
    {
        SCOPED_TRACE(refuses == LinklessFileSystem::Links ? "no links" : "no links, no rename without replace");
        TempFolder folder;
        {
            LinklessFileSystem linkless(refuses);
            EXPECT_EQ(platform::WriteNewFile("new.damaged", "bytes", 5), platform::NewFile::Made);
            // A second write to a name already made reports Taken and keeps the first bytes.
            EXPECT_EQ(platform::WriteNewFile("new.damaged", "other", 5), platform::NewFile::Taken);
        }
        EXPECT_EQ(folder.ReadText("new.damaged"), "bytes");

        // Another program makes the name while the file is being flushed.
        {
            // The flush hook creates the target under its name mid-write, so the claim must see
            // the name taken and leave the other file's content.
            LinklessFileSystem linkless(refuses,
                                        [](int fd)
                                        {
                                            std::ofstream("raced.damaged") << "theirs";
                                            return ::fsync(fd);
                                        });
            EXPECT_EQ(platform::WriteNewFile("raced.damaged", "mine", 4), platform::NewFile::Taken);
        }
        EXPECT_EQ(folder.ReadText("raced.damaged"), "theirs");

        // A flush that fails makes nothing.
        {
            // The flush fails with EIO; the error message must carry that error's text and no file
            // may be left.
            LinklessFileSystem linkless(refuses,
                                        [](int)
                                        {
                                            errno = EIO;
                                            return -1;
                                        });
            std::string error;
            EXPECT_EQ(platform::WriteNewFile("failed.damaged", "bytes", 5, &error), platform::NewFile::Failed);
            EXPECT_NE(error.find(std::strerror(EIO)), std::string::npos) << error;
        }
        // Only the two files made remain: no temporary or claim file from any of the three writes,
        // and nothing under failed.damaged.
        EXPECT_EQ(FilesHere(), (std::set<std::string>{"new.damaged", "raced.damaged"}));
    }

    // Under a claim file that another program holds (or left), the name is not taken.
    TempFolder folder;
    // A leftover ".claim" file beside the name makes that name count as taken.
    folder.WriteFile("held.damaged.claim", std::string());
    {
        LinklessFileSystem linkless(LinklessFileSystem::LinksAndNoReplaceRenames);
        EXPECT_EQ(platform::WriteNewFile("held.damaged", "bytes", 5), platform::NewFile::Taken);
    }
    EXPECT_EQ(FilesHere(), std::set<std::string>{"held.damaged.claim"});
}

// Runs a save in a child process (so that privileges and limits stay there)
// and returns its exit status: 0 when WriteFileAtomically returned false.
int SaveInChild(const std::function<void()>& prepare, const char* stored)
{
    pid_t pid = ::fork();
    if (pid == 0)
    {
        prepare();
        // One MiB, far past the 4096-byte file size limit set in FailedWriteKeepsOldFile, so that
        // write fails partway.
        std::string big(1 << 20, 'n');
        bool written = platform::WriteFileAtomically(stored, big.data(), big.size());
        ::_exit(written ? 1 : 0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // 0 means WriteFileAtomically returned false, 1 that it wrote, 2 that root could not be given
    // up, -1 that the child did not exit normally.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(FilesTest, SaveIntoReadOnlyFolderFailsAndKeepsOldFile)
{
    TempFolder folder;
    folder.WriteFile("ro/x.dat", std::string("old"));
    ::chmod(folder.Path().c_str(), 0755);
    ::chmod("ro", 0555);
    // Root writes into read-only folders; the child gives up root first.
    EXPECT_EQ(SaveInChild(
                  [] {
                      // setgid must come before setuid, since a process that is no longer root
                      // cannot change its group.
                      if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
                      {
                          ::_exit(2);
                      }
                  },
                  "ro\\x.dat"),
              0);
    EXPECT_EQ(folder.ReadText("ro/x.dat"), "old");
    // The single entry shows no temporary file was left in the read-only folder.
    EXPECT_EQ(std::distance(fs::directory_iterator("ro"), fs::directory_iterator()), 1);
}

TEST(FilesTest, FailedWriteKeepsOldFile)
{
    TempFolder folder;
    folder.WriteFile("x.dat", std::string("old"));
    // A file size limit makes the write fail half-way.
    EXPECT_EQ(SaveInChild(
                  [] {
                      // Ignoring SIGXFSZ makes a write past the limit fail with an error instead
                      // of killing the child.
                      std::signal(SIGXFSZ, SIG_IGN);
                      rlimit limit{4096, 4096};
                      ::setrlimit(RLIMIT_FSIZE, &limit);
                  },
                  "x.dat"),
              0);
    EXPECT_EQ(folder.ReadText("x.dat"), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1);
}

// A gate as a program that ends at once keeps one: it learns of the
// temporary file and refuses the write where it is told to.
class TestGate : public platform::ReplaceGate
{
public:
    // refuseMade denies the write once the temporary file exists; refuseReplace denies it at the
    // rename.
    TestGate(bool refuseMade, bool refuseReplace) : m_bRefuseMade(refuseMade), m_bRefuseReplace(refuseReplace) {}

    bool Made(const std::string& temp) override
    {
        m_strTemp = temp;
        return !m_bRefuseMade;
    }
    // The rename runs only if this gate allows it, so a refusal leaves the old file in place.
    bool Replace(const std::function<bool()>& rename) override
    {
        m_bAsked = true;
        return !m_bRefuseReplace && rename();
    }
    void Dropped() override { m_bDropped = true; }

    std::string m_strTemp;
    bool m_bAsked = false;
    bool m_bDropped = false;

private:
    bool m_bRefuseMade;
    bool m_bRefuseReplace;
};

TEST(FilesTest, AWriteUnderAGateReplacesItsTargetOnlyWithTheGatesLeave)
{
    const struct
    {
        const char* m_pWhat;
        bool m_bRefuseMade;
        bool m_bRefuseReplace;
        bool m_bFlushFails;
        bool m_bWritten;
    } cases[] = {
        {"let through", false, false, false, true},
        {"refused once the temporary file is made", true, false, false, false},
        {"refused at the rename", false, true, false, false},
        {"a flush that fails", false, false, true, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_pWhat);
        TempFolder folder;
        // Written with the system calls, before the hooks are swapped and before the gate exists.
        ASSERT_TRUE(platform::WriteFileAtomically("a.dat", "old", 3));
        platform::NewFileCalls calls = platform::SystemNewFileCalls();
        if (c.m_bFlushFails)
        {
            calls.m_pFlush = [](int) { return errno = EIO, -1; };
        }
        const platform::NewFileCalls previous = platform::SetNewFileCalls(calls);
        // The gate acts on this thread's writes while it lives.
        TestGate gate(c.m_bRefuseMade, c.m_bRefuseReplace);
        std::string error;
        EXPECT_EQ(platform::WriteFileAtomically("a.dat", "new", 3, &error), c.m_bWritten) << error;
        platform::SetNewFileCalls(previous);
        EXPECT_EQ(Read("a.dat"), c.m_bWritten ? "new" : "old");
        EXPECT_EQ(gate.m_strTemp.rfind("a.dat.tmp-", 0), 0u) << gate.m_strTemp;
        // Replace is reached only when Made allowed the write and the flush succeeded.
        EXPECT_EQ(gate.m_bAsked, !c.m_bRefuseMade && !c.m_bFlushFails);
        // A failed flush drops the write through Dropped rather than through a gate refusal.
        EXPECT_EQ(gate.m_bDropped, c.m_bFlushFails);
        if (!c.m_bWritten)
        {
            // A gate refusal reports that the program is ending; a flush failure reports something
            // else.
            EXPECT_EQ(error.find("the program is ending") != std::string::npos, !c.m_bFlushFails) << error;
        }
        for (const auto& entry : fs::directory_iterator("."))
        {
            EXPECT_EQ(entry.path().filename(), "a.dat") << "left behind";
        }
    }
    // Once the gate has gone the thread's writes go through as before.
    TempFolder folder;
    // With no gate and the system calls restored, the same write succeeds again.
    EXPECT_TRUE(platform::WriteFileAtomically("a.dat", "new", 3));
    EXPECT_EQ(Read("a.dat"), "new");
}

TEST(FilesTest, TextFilesWriteCrLfAndAppendOnlyToExistingFiles)
{
    TempFolder folder;
    // Appending to a missing file fails and must not create it.
    EXPECT_FALSE(platform::WriteTextFile("log.txt", platform::TextOpen::AppendToExisting, "x\n"));
    EXPECT_FALSE(fs::exists("log.txt"));
    ASSERT_TRUE(platform::WriteTextFile("log.txt", platform::TextOpen::CreateOrTruncate, "a\nb"));
    ASSERT_TRUE(platform::WriteTextFile("log.txt", platform::TextOpen::AppendToExisting, "\nc\n"));
    // Every "\n" becomes "\r\n", so "a\nb" then "\nc\n" gives "a\r\nb\r\nc\r\n".
    EXPECT_EQ(folder.ReadText("log.txt"), "a\r\nb\r\nc\r\n");
}

TEST(FilesTest, ExecutableFilesAreRegularFilesWithAnExecuteBit)
{
    TempFolder folder;
    folder.WriteFile("prog", std::string("#!/bin/sh\n"));
    folder.WriteFile("data.txt", std::string("text"));
    fs::create_directories("Bin");
    fs::permissions("prog", fs::perms::owner_exec, fs::perm_options::add);
    fs::create_symlink("prog", "link");
    struct Case
    {
        const char* m_pszPath;
        bool m_bExecutable;
    };
    // "PROG" matches regardless of case and "link" is followed to prog; the folder, the missing
    // name and the empty name are not executables.
    const Case cases[] = {{"prog", true}, {"PROG", true}, {"link", true},    {"data.txt", false},
                          {"Bin", false}, {"none", false}, {"", false}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(platform::IsExecutableFile(c.m_pszPath), c.m_bExecutable) << c.m_pszPath;
    }
}

TEST(FilesTest, CreatesFolders)
{
    TempFolder folder;
    ASSERT_TRUE(platform::CreateFolders("data\\database"));
    EXPECT_TRUE(platform::IsFolder("data\\database"));
    // The existing data/database is reused despite "DATA\\Database", so only sub is new.
    ASSERT_TRUE(platform::CreateFolders("DATA\\Database\\sub"));
    EXPECT_TRUE(fs::is_directory("data/database/sub"));
}

} // namespace
