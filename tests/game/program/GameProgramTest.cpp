// The game program itself, run on a copy of the sample project that the build
// writes, without a display or a sound card, playing scripts.

#include "game/program/GameProgram.h"

#include "PrivateXServer.h"
#include "RuntimeFolderScope.h"
#include "StreamsForTests.h"
#include "TempFolder.h"
#include "game/engine/GameSession.h"
#include "game/program/PlayRunner.h"
#include "platform/core/Cp932.h"
#include "platform/core/TemporaryFiles.h"
#include "platform/core/TestPlayLink.h"
#include "platform/image/PngFile.h"
#include "platform/input/InputScript.h"
#include "platform/sdl/SdlDisplayLoss.h"
#include "tests/game/engine/StoredPicture.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

namespace
{

namespace fs = std::filesystem;

class GameProgramTest : public testing::Test
{
protected:
    void SetUp() override
    {
        unsetenv(platform::kShowStateVariable);
        fs::copy(TK_SAMPLE_DIR, m_Project.Path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    void TearDown() override
    {
        unsetenv(platform::kShowStateVariable);
        unsetenv(kBoxesVariable);
    }

    // The script in a file beside the project; its path.
    std::string Script(const std::string& text)
    {
        const fs::path path = m_Runtime.Path() / ("script" + std::to_string(++m_nScripts) + ".play");
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }
    // A headless run without pacing, with the arguments added.
    std::unique_ptr<HelperProcess> Start(std::vector<std::string> arguments)
    {
        arguments.insert(arguments.begin(), {"--headless", "--no-pacing"});
        return std::make_unique<HelperProcess>(TK_GAME_PROGRAM, arguments, true);
    }
    // Plays the script to its end: the exit code, and the output in `output`.
    int Play(const std::string& script, std::string& output, std::vector<std::string> more = {})
    {
        more.insert(more.begin(), {"--script", Script(script)});
        auto game = Start(more);
        output = game->ReadAll();
        return game->Wait();
    }
    // The reports the editor got, up to the end report.
    std::vector<uint32_t> Reports(platform::TestPlayListener& editor)
    {
        std::vector<uint32_t> kinds;
        platform::TestPlayReport report;
        while ((kinds.empty() || kinds.back() != platform::kTestPlayEnd) && editor.WaitReceive(report, 2000))
        {
            kinds.push_back(report.m_nKind);
        }
        // A second end report would come at once.
        if (editor.WaitReceive(report, 100))
        {
            kinds.push_back(report.m_nKind);
        }
        return kinds;
    }

    // Waits at most 30 s for Report_Game.txt to hold the text (the file to be there, for "").
    bool WaitForReport(const std::string& text)
    {
        const fs::path report = m_Project.Path() / "Report_Game.txt";
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < end)
        {
            if (fs::exists(report) &&
                (text.empty() || m_Project.ReadText("Report_Game.txt").find(text) != std::string::npos))
            {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    RuntimeFolderScope m_Runtime;
    TempFolder m_Project;
    int m_nScripts = 0;
};

TEST_F(GameProgramTest, TheSampleReachesTheTitleWritesItsReportAndEscClosesIt)
{
    std::string output;
    EXPECT_EQ(Play("until scene 0 within 2\n"
                   "wait 15\n"
                   "expect state 1\n"
                   "press esc\n"
                   "until closed within 30\n",
                   output),
              0)
        << output;
    EXPECT_NE(output.find("frame 0: scene 0 (title)"), std::string::npos) << output;
    EXPECT_NE(output.find("script passed: the game closed"), std::string::npos) << output;

    const std::string report = m_Project.ReadText("Report_Game.txt");
    for (const char* line : {"App : ver 276\r\n", "OS : ", "DirectX : 0\r\n", "CPU : ", "Mem Total : ", "HD Free : ",
                             "VRAM Total : 32.000MB\r\n", "VRAM Free : ", "RR : "})
    {
        EXPECT_NE(report.find(line), std::string::npos) << line << " in\n" << report;
    }
    EXPECT_LT(report.find("HD Free"), report.find("VRAM Total"));
}

TEST_F(GameProgramTest, InATestPlayEscOnTheTitleDoesNothingAndTheEditorHearsStartAndEnd)
{
    platform::TestPlayListener editor;
    ASSERT_TRUE(editor.Open(platform::EditorEndpoint()));
    setenv(platform::kShowStateVariable, "5", 1);
    std::string output;
    EXPECT_EQ(Play("until scene 0\n"
                   "wait 15\n"
                   "press esc\n"
                   "press f3\n"
                   "wait 30\n"
                   "expect scene 0\n"
                   "expect state 1\n"
                   "expect money 0\n",
                   output),
              0)
        << output;
    EXPECT_EQ(Reports(editor), (std::vector<uint32_t>{platform::kTestPlayStart, platform::kTestPlayEnd}));
}

// What `make run` shows without a display: the sample's play-through, told
// scene by scene in the order it reaches them, from the title to the world
// map after the first stage's victory, and the verdict, its exit code.
TEST_F(GameProgramTest, ThePlayThroughOfMakeRunTellsItsScenesFromTheTitleToTheWorldMapAfterTheVictory)
{
    auto game = Start({"--script", TK_PLAY_THROUGH});
    const std::string output = game->ReadAll();
    EXPECT_EQ(game->Wait(), 0) << output;
    std::size_t at = 0;
    for (const char* said :
         {": scene 0 (title)", ": scene 1 (camp)", ": scene 2 (world map)", ": scene 3 (stage)", ": scene 4 (battle)",
          ": scene 3 (stage)", ": victory", ": scene 2 (world map)", "script passed"})
    {
        at = output.find(said, at);
        ASSERT_NE(at, std::string::npos) << said << " in order in\n" << output;
    }
}

TEST_F(GameProgramTest, AMissingItemFileEndsTheGameWithItsMessage)
{
    fs::remove(m_Project.Path() / "data/database/Item.dat");
    // As a player starts it: the box, and the start-up's failure.
    auto game = Start({});
    const std::string output = game->ReadAll();
    EXPECT_EQ(game->Wait(), kGameStartFailed);
    EXPECT_NE(output.find(platform::ToUtf8("[エラー] data\\database\\Item.dat のロードに失敗！")), std::string::npos)
        << output;

    // In a test play with a script: the game failed, and the editor still hears the end.
    platform::TestPlayListener editor;
    ASSERT_TRUE(editor.Open(platform::EditorEndpoint()));
    setenv(platform::kShowStateVariable, "5", 1);
    std::string scripted;
    EXPECT_EQ(Play("until scene 1\n", scripted), 3) << scripted;
    EXPECT_EQ(Reports(editor), (std::vector<uint32_t>{platform::kTestPlayStart, platform::kTestPlayEnd}));
}

// A new game, and into the camp.
constexpr char kNewGame[] = "until scene 0 within 2\n"
                            "wait 15\n"
                            "press z\n"
                            "until scene 1 within 30\n"
                            "wait 15\n"
                            "expect state 1\n";
// From the camp menu's first entry: "セーブ", the first slot, "セーブする",
// back to the menu; then "しゅうりょう", "ゲームしゅうりょう".
constexpr char kSaveFirstSlotAndQuit[] = "press down\npress down\npress down\npress down\n"
                                         "press down\npress down\npress down\npress down\n"
                                         "press z\npress z\npress up\npress z\npress x\n"
                                         "expect state 1\n"
                                         "press down\npress down\npress down\n"
                                         "press z\npress up\npress z\n"
                                         "until closed within 60\n";
// From the camp menu's first entry: "やとう" the hunter for 300 S, back to the menu's first entry.
constexpr char kHire[] = "press down\npress down\npress down\npress down\n"
                         "press z\npress z\npress down\npress z\n"
                         "expect money 200\n"
                         "press x\n"
                         "press up\npress up\npress up\npress up\n";

TEST_F(GameProgramTest, ASaveOverASlotWhoseUnitsAreDamagedKeepsTheDamagedFileBeside)
{
    std::string output;
    ASSERT_EQ(Play(std::string(kNewGame) + kSaveFirstSlotAndQuit, output), 0) << output;
    std::vector<unsigned char> damaged = m_Project.ReadFile("user_data/SaveData01.dat");
    damaged.resize(damaged.size() - 100);
    m_Project.WriteFile("user_data/SaveData01.dat", damaged);

    // A new run: the title's scan reads the play-through only, and the damage is in the units.
    ASSERT_EQ(Play(std::string(kNewGame) + kHire + kSaveFirstSlotAndQuit, output), 0) << output;
    EXPECT_EQ(m_Project.ReadFile("user_data/SaveData01.dat.damaged"), damaged);
    EXPECT_GT(m_Project.ReadFile("user_data/SaveData01.dat").size(), damaged.size());
    const std::string report = m_Project.ReadText("Report_Game.txt");
    EXPECT_NE(report.find("the damaged file is kept as user_data\\SaveData01.dat.damaged"), std::string::npos)
        << report;
}

TEST_F(GameProgramTest, ASaveThatCannotBeWrittenTellsThePlayerAndLeavesTheSlot)
{
    std::string output;
    ASSERT_EQ(Play(std::string(kNewGame) + kSaveFirstSlotAndQuit, output), 0) << output;
    const fs::path saves = m_Project.Path() / "user_data";
    const auto before = SnapshotFolder(saves);

    // The folder is read-only. Root writes there all the same unless it gives up
    // its right to pass over permissions, which setpriv does for the game.
    fs::permissions(saves, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                               fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    std::vector<std::string> command = {TK_GAME_PROGRAM};
    if (::geteuid() == 0)
    {
        const char* kSetpriv = "/usr/bin/setpriv";
        const std::vector<std::string> dropRights = {"--bounding-set=-dac_override,-dac_read_search,-fowner", "--"};
        HelperProcess probe(
            kSetpriv, {dropRights[0], dropRights[1], "/bin/sh", "-c", "exec 2>/dev/null; echo > user_data/probe"});
        if (!probe.Started() || probe.Wait() == 0)
        {
            fs::remove(saves / "probe");
            GTEST_SKIP() << "running as root, and setpriv cannot take away root's right to write anywhere";
        }
        command = {kSetpriv, dropRights[0], dropRights[1], TK_GAME_PROGRAM};
    }
    command.insert(command.end(), {"--headless", "--no-pacing", "--script",
                                   Script(std::string(kNewGame) + kHire + kSaveFirstSlotAndQuit)});
    HelperProcess game(command.front(), std::vector<std::string>(command.begin() + 1, command.end()), true);
    output = game.ReadAll();
    const int code = game.Wait();
    fs::permissions(saves, fs::perms::owner_write, fs::perm_options::add);

    EXPECT_EQ(code, 0) << output;
    EXPECT_NE(output.find(platform::ToUtf8("[エラー] セーブデータ1 へのセーブに失敗！\n")), std::string::npos)
        << output;
    EXPECT_NE(output.find("Permission denied"), std::string::npos) << output;
    EXPECT_EQ(SnapshotFolder(saves), before);
}

TEST_F(GameProgramTest, AStartUpThatFailsSaysWhyInTheReportAndOnTheErrorStream)
{
    struct Case
    {
        const char* m_pWhat;
        std::function<void(const fs::path&)> m_Damage;
        const char* m_pReason; // CP932
    };
    const Case cases[] = {
        {"no palette", [](const fs::path& p) { fs::remove(p / "bmp/Palette.bmp"); },
         "bmp\\Palette.bmp のロードに失敗！"},
        {"a damaged palette", [](const fs::path& p) { std::ofstream(p / "bmp/Palette.bmp") << "BM?"; },
         "bmp\\Palette.bmp のロードに失敗！"},
        {"no sound of choice", [](const fs::path& p) { fs::remove(p / fs::path(u8"wave/決定.wav")); },
         "wave\\決定.wav のロードに失敗！"},
        {"not a project",
         [](const fs::path& p)
         {
             for (const fs::directory_entry& entry : fs::directory_iterator(p))
             {
                 fs::remove_all(entry.path());
             }
         },
         "bmp\\Palette.bmp のロードに失敗！"},
    };
    // Scripted (the game failed), and as a player starts it: a failed start-up is never a status of 0.
    auto runBoth = [this](const char* reason, bool reported)
    {
        const std::pair<std::vector<std::string>, int> runs[] = {
            {{"--script", Script("until scene 0\n")}, kPlayGameFailed}, {{}, kGameStartFailed}};
        for (const auto& [arguments, code] : runs)
        {
            SCOPED_TRACE(arguments.empty() ? "a player's run" : "a scripted run");
            auto game = Start(arguments);
            const std::string output = game->ReadAll();
            EXPECT_EQ(game->Wait(), code) << output;
            EXPECT_NE(output.find("[" + platform::ToUtf8("エラー") + "] " + platform::ToUtf8(reason)),
                      std::string::npos)
                << output;
            if (reported)
            {
                // Once, though the box writes it there too.
                const std::string report = m_Project.ReadText("Report_Game.txt");
                const std::string entry = std::string("Error : ") + reason + "\r\n";
                const size_t at = report.find(entry);
                ASSERT_NE(at, std::string::npos) << report;
                EXPECT_EQ(report.find(reason, at + entry.size()), std::string::npos) << report;
            }
        }
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_pWhat);
        fs::copy(TK_SAMPLE_DIR, m_Project.Path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        c.m_Damage(m_Project.Path());
        runBoth(c.m_pReason, true);
    }

    SCOPED_TRACE("a report log that cannot be made");
    fs::copy(TK_SAMPLE_DIR, m_Project.Path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    fs::remove(m_Project.Path() / "Report_Game.txt");
    fs::create_directory(m_Project.Path() / "Report_Game.txt");
    runBoth("Report_Game.txt を作成できません！", false);
}

// A project folder the game cannot write its report log into: the player
// reads the log's name and the system's reason on the standard error stream
// at once, and in the box that follows (a window that waits where boxes are
// windows, else on the error stream too), and the start-up fails.
TEST_F(GameProgramTest, AReportLogThatCannotBeMadeIsNamedWithItsReasonOnTheErrorStreamAndInABox)
{
    struct Row
    {
        const char* m_pWhat;
        bool m_bReadOnlyFolder; // else a folder named Report_Game.txt is in the way
        int m_nError;
    };
    const Row rows[] = {
        {"a folder in the log's place", false, EISDIR},
        {"a project folder without write permission", true, EACCES},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.m_pWhat);
        std::vector<std::string> command = {TK_GAME_PROGRAM};
        fs::remove_all(m_Project.Path() / "Report_Game.txt");
        if (row.m_bReadOnlyFolder)
        {
            command = WithoutRootsWrites(TK_GAME_PROGRAM);
            if (command.empty())
            {
                std::printf("[ SKIPPED  ] %s: setpriv cannot take the superuser's right to write anywhere\n",
                            row.m_pWhat);
                continue;
            }
        }
        else
        {
            fs::create_directory(m_Project.Path() / "Report_Game.txt");
        }
        const std::string reason = std::strerror(row.m_nError);
        const std::string line = "tarnwick-game: " + platform::ToUtf8("Report_Game.txt を作成できません！ ") + reason;
        for (const bool window : {false, true})
        {
            SCOPED_TRACE(window ? "the box a window" : "the box on the error stream");
            if (window)
            {
                setenv(kBoxesVariable, "window", 1);
            }
            if (row.m_bReadOnlyFolder)
            {
                fs::permissions(m_Project.Path(),
                                fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                                fs::perm_options::remove);
            }
            std::vector<std::string> arguments(command.begin() + 1, command.end());
            arguments.push_back("--headless");
            HelperProcess game(command.front(), arguments, true);
            std::string output;
            if (window)
            {
                // Said before the box goes up (lines of the libraries' own may come first), and the box waits
                // for its answer.
                for (int i = 0; i < 20 && output.find(line) == std::string::npos; ++i)
                {
                    output += game.ReadLine() + "\n";
                }
                EXPECT_FALSE(game.WaitFor(500)) << "no box";
                game.Signal(SIGTERM);
            }
            output += game.ReadAll();
            const int code = game.Wait();
            fs::permissions(m_Project.Path(), fs::perms::owner_write, fs::perm_options::add);
            unsetenv(kBoxesVariable);

            EXPECT_EQ(code, kGameStartFailed) << output;
            EXPECT_NE(output.find(line + "\n"), std::string::npos) << output;
            const std::string box = platform::ToUtf8("[エラー] Report_Game.txt を作成できません！\n") + reason + "\n";
            EXPECT_EQ(output.find(box) != std::string::npos, !window) << output;
            EXPECT_FALSE(fs::is_regular_file(m_Project.Path() / "Report_Game.txt"));
        }
    }
}

TEST_F(GameProgramTest, ADamagedKeyConfigurationStillLetsButton1StartANewGame)
{
    // The 76 bytes: eight actions {int32 device, int16 code, 2 unused}, action count, joystick count, use flag.
    auto config = [](int32_t device, int32_t code, int32_t actions, int32_t joysticks)
    {
        ByteBuilder bytes;
        for (int i = 0; i < 8; ++i)
        {
            bytes.Int(device).Int(code);
        }
        return std::vector<unsigned char>(bytes.Ints({actions, joysticks, 1}).Data());
    };
    std::vector<unsigned char> noise(76);
    uint32_t x = 2463534242u;
    for (unsigned char& byte : noise)
    {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        byte = static_cast<unsigned char>(x);
    }
    const std::pair<const char*, std::vector<unsigned char>> cases[] = {
        {"random bytes", noise},
        {"a negative action count", config(8, 'Z', -3, 1)},
        {"key codes out of range", config(8, 0x1234, 8, 1)},
        {"every action on joystick 7", config(7, 1, 8, 1)},
    };
    for (const auto& [what, bytes] : cases)
    {
        SCOPED_TRACE(what);
        m_Project.WriteFile("user_data/CustomKey.dat", bytes);
        std::string output;
        EXPECT_EQ(Play("until scene 0 within 2\nwait 15\npress z\nuntil scene 1 within 30\nexpect party 1\n", output),
                  0)
            << output;
        EXPECT_NE(m_Project.ReadText("Report_Game.txt").find("KeyConfig : "), std::string::npos);
    }
}

TEST_F(GameProgramTest, AScriptedRunTakesNoInstanceLockAndARunForAPlayerDoes)
{
    HelperProcess running(TK_LINK_HELPER, {"hold", std::string(kGameInstanceName)});
    ASSERT_EQ(running.ReadLine(), "held");

    std::string output;
    EXPECT_EQ(Play("until scene 0 within 2\n", output), 0) << output;
    EXPECT_EQ(output.find(platform::ToUtf8("既に起動しています")), std::string::npos) << output;

    auto second = Start({});
    const std::string refused = second->ReadAll();
    EXPECT_EQ(second->Wait(), kGameStartFailed);
    EXPECT_NE(refused.find(platform::ToUtf8("既に起動しています")), std::string::npos) << refused;
}

// A copy started beside the running game, in its folder, that does not get to
// run (refused by the lock, or without the display it needs) says why on the
// standard error stream and leaves the running game's report log as it was,
// but for its one line at the end.
TEST_F(GameProgramTest, ACopyThatDoesNotGetToRunLeavesTheRunningGamesReportLog)
{
    HelperProcess running(TK_LINK_HELPER, {"hold", std::string(kGameInstanceName)});
    ASSERT_EQ(running.ReadLine(), "held");
    const std::string log = "App : ver 276\r\nOS : the running game's\r\nKeyConfig : a line of its own\r\n";
    const std::string needs = "the game needs a display (DISPLAY or WAYLAND_DISPLAY) and could not open one";
    struct Case
    {
        const char* m_pWhat;
        bool m_bDisplay; // else none is named (DISPLAY, WAYLAND_DISPLAY and SDL_VIDEODRIVER unset)
        std::string m_strSaid;  // on the error stream, UTF-8
        std::string m_strAdded; // to the log, CP932
    };
    const Case cases[] = {
        {"refused by the lock", true, "tarnwick-game: " + platform::ToUtf8("既に起動しています"),
         "Error : 既に起動しています\r\n"},
        {"without a display", false, "[" + platform::ToUtf8("エラー") + "] " + needs, "Error : " + needs + "\r\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_pWhat);
        m_Project.WriteFile("Report_Game.txt", log);
        // Only its way of keeping the environment: the server ends at once.
        PrivateXServer server;
        server.Stop(SIGKILL);
        std::vector<std::string> arguments = {"--headless"};
        if (!c.m_bDisplay)
        {
            arguments.clear();
            for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
            {
                server.Keep(name, std::nullopt);
            }
        }
        HelperProcess game(TK_GAME_PROGRAM, arguments, true);
        ASSERT_TRUE(game.WaitFor(20000)) << "still running 20 s after its start";
        const std::string output = game.ReadAll();
        EXPECT_EQ(game.Wait(), kGameStartFailed) << output;
        EXPECT_NE(output.find(c.m_strSaid + "\n"), std::string::npos) << output;
        EXPECT_EQ(m_Project.ReadText("Report_Game.txt"), log + c.m_strAdded);
    }
}

// A game killed while it saved left its temporary file beside the slot: the
// next game for a player removes it as it starts and names it in its report. A
// scripted run, which holds no lock, leaves it; a file of the editor's beside
// the editor's data is not the game's.
TEST_F(GameProgramTest, TheTemporaryFileOfASaveKilledUnderWayGoesAtTheNextStartForAPlayer)
{
    const fs::path left = m_Project.Path() / "user_data" / "SaveData01.dat.tmp-Ab12Z9";
    const fs::path editors = m_Project.Path() / "data" / "database" / "Item.dat.tmp-Ab12Z9";
    const fs::path notes = m_Project.Path() / "user_data" / "notes.txt.tmp-Zz9Yy8";
    for (const fs::path& file : {left, editors, notes})
    {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << std::string(110 * 1024, 's');
        fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(1));
    }

    std::string output;
    EXPECT_EQ(Play("until scene 0 within 2\n", output), 0) << output;
    EXPECT_TRUE(fs::exists(left)) << "taken by a scripted run";

    auto game = Start({});
    EXPECT_TRUE(WaitForReport("Remove user_data\\SaveData01.dat.tmp-Ab12Z9 : "))
        << m_Project.ReadText("Report_Game.txt");
    game->Signal(SIGTERM);
    output = game->ReadAll();
    EXPECT_EQ(game->Wait(), 0) << output;
    EXPECT_FALSE(fs::exists(left));
    EXPECT_TRUE(fs::exists(editors));
    EXPECT_TRUE(fs::exists(notes));
    const std::string report = m_Project.ReadText("Report_Game.txt");
    EXPECT_EQ(report.find("Remove user_data\\SaveData01.dat.tmp-Ab12Z9 : "), report.rfind("Remove ")) << report;
}

// A folder that is no project (a home folder with a "user_data" and a "data"
// folder): the game for a player takes its lock there, says that it cannot
// start, and removes nothing, not even a file with a slot's name.
TEST_F(GameProgramTest, AFolderThatIsNoProjectKeepsEveryTemporaryFile)
{
    TempFolder home;
    const char* left[] = {"user_data/notes.txt.tmp-Zz9Yy8", "user_data/SaveData01.dat.tmp-Ab12Z9",
                          "data/thesis.odt.tmp-a1B2c3"};
    for (const char* name : left)
    {
        home.WriteFile(name, std::string(4096, 'h'));
        fs::last_write_time(home.Path() / name, fs::file_time_type::clock::now() - std::chrono::hours(1));
    }
    auto game = Start({});
    const std::string output = game->ReadAll();
    EXPECT_EQ(game->Wait(), kGameStartFailed) << output;
    for (const char* name : left)
    {
        EXPECT_TRUE(fs::exists(home.Path() / name)) << name;
    }
    const std::string report = home.ReadText("Report_Game.txt");
    EXPECT_NE(report.find(".bmp"), std::string::npos) << "the bitmaps it lacks are named\n" << report;
    EXPECT_EQ(report.find("Remove"), std::string::npos) << report;
}

// Of the temporary files in a project's folders, the sweep takes those of the
// slots and of the copies of damaged slots, whatever the letter case, and
// keeps any other name, however like a slot's it is.
TEST(GameWrittenFilesTest, OnlyTheTemporaryFilesOfTheSlotsGo)
{
    TempFolder project;
    const struct
    {
        const char* m_pName;
        bool m_bRemoved;
    } cases[] = {
        {"user_data/SaveData01.dat.tmp-Ab12Z9", true},
        {"user_data/SaveData99.dat.tmp-000000", true},
        {"user_data/savedata42.DAT.tmp-zzzzzz", true},
        {"user_data/SaveData03.dat.damaged.tmp-qWeRtY", true},
        {"user_data/SaveData03.dat.damaged.2.tmp-qWeRtY", true},
        {"user_data/SaveData03.dat.damaged.17.tmp-qWeRtY", true},
        {"user_data/notes.txt.tmp-Zz9Yy8", false},
        {"user_data/SaveData00.dat.tmp-Ab12Z9", false},
        {"user_data/SaveData100.dat.tmp-Ab12Z9", false},
        {"user_data/SaveData1.dat.tmp-Ab12Z9", false},
        {"user_data/SaveData01.txt.tmp-Ab12Z9", false},
        {"user_data/SaveData01.dat.bak.tmp-Ab12Z9", false},
        {"user_data/SaveData01.dat.damaged.1.tmp-Ab12Z9", false},
        {"user_data/SaveData01.dat.damaged.02.tmp-Ab12Z9", false},
        {"user_data/SaveData01.dat.damagedx.tmp-Ab12Z9", false},
        {"user_data/x.damaged.tmp-Ab12Z9", false},
        {"user_data/CustomKey.dat.tmp-Ab12Z9", false}, // the game reads it and never writes it
        {"user_data/Report_Game.txt.tmp-Ab12Z9", false},
        {"user_data/sub/SaveData01.dat.tmp-Ab12Z9", false},
        {"data/EditConfig.dat.tmp-Ab12Z9", false},
        {"data/thesis.odt.tmp-a1B2c3", false},
        {"SaveData01.dat.tmp-Ab12Z9", false},
    };
    const timespec start = platform::FileClockNow();
    for (const auto& c : cases)
    {
        project.WriteFile(c.m_pName, std::string("left"));
        fs::last_write_time(c.m_pName, fs::file_time_type::clock::now() - std::chrono::hours(1));
    }
    int removed = 0;
    for (const auto& c : cases)
    {
        removed += c.m_bRemoved ? 1 : 0;
    }
    EXPECT_EQ(SweepLeftTemporaryFiles(GameWrittenFiles(), start), removed);
    for (const auto& c : cases)
    {
        EXPECT_EQ(fs::exists(c.m_pName), !c.m_bRemoved) << c.m_pName;
    }
}

class GameProgramSignalTest : public GameProgramTest, public testing::WithParamInterface<int>
{
};

// Every core busy, as on a loaded machine, while it lives.
class CpuLoad
{
public:
    CpuLoad()
    {
        for (unsigned i = 0; i < std::max(1u, std::thread::hardware_concurrency()); ++i)
        {
            m_Threads.emplace_back(
                [this]
                {
                    volatile unsigned long spin = 0;
                    while (!m_bStop.load(std::memory_order_relaxed))
                    {
                        spin = spin + 1;
                    }
                });
        }
    }
    ~CpuLoad()
    {
        m_bStop.store(true);
        for (std::thread& thread : m_Threads)
        {
            thread.join();
        }
    }
    CpuLoad(const CpuLoad&) = delete;
    CpuLoad& operator=(const CpuLoad&) = delete;

private:
    std::atomic<bool> m_bStop{false};
    std::vector<std::thread> m_Threads;
};

TEST_P(GameProgramSignalTest, TheSignalClosesTheGameAsItsWindowWould)
{
    auto game = Start(
        {"--script", Script("until scene 0\nwait " + std::to_string(platform::InputScript::kMaxStepFrames) + "\n")});
    // Lines of the libraries' own may come first.
    std::string line;
    for (int i = 0; i < 20 && line != "frame 0: scene 0 (title)"; ++i)
    {
        line = game->ReadLine();
    }
    ASSERT_EQ(line, "frame 0: scene 0 (title)");
    game->Signal(GetParam());
    const std::string output = game->ReadAll();
    EXPECT_EQ(game->Wait(), 0) << output;
    EXPECT_NE(output.find("script passed: the game closed"), std::string::npos) << output;
}

// Ignored when the game started (a hang-up under nohup, an interrupt in a game
// that a script started in the background), the signal leaves it running;
// another closes it as its window's close would.
TEST_P(GameProgramSignalTest, TheSignalIgnoredFromTheStartLeavesTheGameRunning)
{
    const char* name = GetParam() == SIGTERM ? "TERM" : GetParam() == SIGINT ? "INT" : "HUP";
    const std::string script =
        Script("until scene 0\nwait " + std::to_string(platform::InputScript::kMaxStepFrames) + "\n");
    HelperProcess game("/bin/sh",
                       {"-c", std::string("trap '' ") + name + "; exec \"$0\" \"$@\"", TK_GAME_PROGRAM, "--headless",
                        "--no-pacing", "--script", script},
                       true);
    std::string line;
    for (int i = 0; i < 20 && line != "frame 0: scene 0 (title)"; ++i)
    {
        line = game.ReadLine();
    }
    ASSERT_EQ(line, "frame 0: scene 0 (title)");
    game.Signal(GetParam());
    EXPECT_FALSE(game.WaitFor(1000)) << "ended by the ignored signal";
    game.Signal(GetParam() == SIGTERM ? SIGINT : SIGTERM);
    const std::string output = game.ReadAll();
    EXPECT_EQ(game.Wait(), 0) << output;
    EXPECT_NE(output.find("script passed: the game closed"), std::string::npos) << output;
}

// From the game's first instant on: while it writes its report, makes its
// window, loads the project and runs. The editor of a test play hears its end.
TEST_P(GameProgramSignalTest, TheSignalAtAnyMomentOfTheStartEndsTheGameAsItsCloseWould)
{
    platform::TestPlayListener editor;
    ASSERT_TRUE(editor.Open(platform::EditorEndpoint()));
    setenv(platform::kShowStateVariable, "5", 1);
    CpuLoad load;
    for (int delay : {0, 100, 300, 1000})
    {
        SCOPED_TRACE(std::to_string(delay) + " ms after the report log appeared");
        fs::remove(m_Project.Path() / "Report_Game.txt");
        HelperProcess game(TK_GAME_PROGRAM, {"--headless"});
        ASSERT_TRUE(WaitForReport(""));
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        game.Signal(GetParam());
        ASSERT_TRUE(game.WaitFor(30000)) << "still running 30 s after the signal";
        EXPECT_EQ(game.Wait(), 0) << "ended by the signal itself";
        EXPECT_EQ(Reports(editor), (std::vector<uint32_t>{platform::kTestPlayStart, platform::kTestPlayEnd}));
        EXPECT_NE(m_Project.ReadText("Report_Game.txt").find("App : ver 276"), std::string::npos);
    }
}

TEST_P(GameProgramSignalTest, TheSignalEndsTheGameWhileABoxIsUp)
{
    // The boxes are windows that wait, as on a display.
    setenv(kBoxesVariable, "window", 1);
    struct Case
    {
        const char* m_pWhat;
        std::function<void()> m_Prepare;
        std::string m_strReported; // written just before the box goes up
    };
    std::unique_ptr<HelperProcess> running;
    const Case cases[] = {
        {"the start-up failure's box", [this] { fs::remove(m_Project.Path() / "bmp/Palette.bmp"); },
         std::string("Error : ") + "bmp\\Palette.bmp のロードに失敗！"},
        {"a second copy's box, up before its window is made",
         [&running]
         {
             running = std::make_unique<HelperProcess>(
                 TK_LINK_HELPER, std::vector<std::string>{"hold", std::string(kGameInstanceName)});
             ASSERT_EQ(running->ReadLine(), "held");
         },
         "Error : 既に起動しています"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_pWhat);
        fs::remove(m_Project.Path() / "Report_Game.txt");
        c.m_Prepare();
        auto game = Start({});
        ASSERT_TRUE(WaitForReport(c.m_strReported)) << "no box";
        ASSERT_FALSE(game->WaitFor(500)) << "the box waits for its answer";
        game->Signal(GetParam());
        ASSERT_TRUE(game->WaitFor(5000)) << "still running 5 s after the signal";
        EXPECT_EQ(game->Wait(), kGameStartFailed) << "the start-up failed before the signal";
        EXPECT_NE(m_Project.ReadText("Report_Game.txt").find(c.m_strReported), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(Signals, GameProgramSignalTest, testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const testing::TestParamInfo<int>& info)
                         {
                             return std::string(info.param == SIGTERM  ? "Terminate"
                                                : info.param == SIGINT ? "Interrupt"
                                                                       : "HangUp");
                         });

// A second signal shortly after the first (a double Ctrl+C, a logout that
// sends SIGHUP, then SIGTERM) changes nothing: the game closes on the first
// with its own status, not ended by the second's default action.
TEST_F(GameProgramTest, ASecondSignalWhileTheGameClosesOnTheFirstChangesNothing)
{
    const struct
    {
        const char* m_pWhat;
        int m_nFirst;
        int m_nSecond;
    } cases[] = {
        {"SIGINT, then SIGHUP", SIGINT, SIGHUP},
        {"SIGHUP, then SIGTERM", SIGHUP, SIGTERM},
    };
    const std::string script =
        Script("until scene 0\nwait " + std::to_string(platform::InputScript::kMaxStepFrames) + "\n");
    // The second came at the wrong moment in some runs only: on a loaded machine, at several moments of the close.
    CpuLoad load;
    for (const auto& c : cases)
    {
        for (int delay : {30, 30, 30, 100, 300})
        {
            SCOPED_TRACE(std::string(c.m_pWhat) + " " + std::to_string(delay) + " ms after");
            auto game = Start({"--script", script});
            std::string line;
            for (int i = 0; i < 20 && line != "frame 0: scene 0 (title)"; ++i)
            {
                line = game->ReadLine();
            }
            ASSERT_EQ(line, "frame 0: scene 0 (title)");
            game->Signal(c.m_nFirst);
            std::this_thread::sleep_for(std::chrono::milliseconds(delay));
            game->Signal(c.m_nSecond);
            const std::string output = game->ReadAll();
            EXPECT_EQ(game->Wait(), 0) << "ended by a signal\n" << output;
            EXPECT_NE(output.find("script passed: the game closed"), std::string::npos) << output;
        }
    }
}

// A test play on an X server of the test's own that goes away under the game
// (killed, as a crash or a lost forwarded display ends it): the game's threads
// end, the editor hears the end, and the game ends with its own status, not a
// crash signal. Xlib would end it with exit() under the running threads.
TEST_F(GameProgramTest, AGameWhoseDisplayGoesAwayEndsInOrderAndTheEditorHearsTheEnd)
{
    const std::string stay = "wait " + std::to_string(platform::InputScript::kMaxStepFrames) + "\n";
    struct Case
    {
        const char* m_pWhat;
        std::string m_strScript;  // "": a player's run
        std::string m_strReached; // the line of the output (with a script) or of the report that says it is there
        int m_nMoreMs;            // how long after that the display goes
        int m_nCode;
    };
    const Case cases[] = {
        {"at the title", "until scene 0\n" + stay, "frame 0: scene 0 (title)", 0, 3},
        // The stage's start event runs on the event thread, its first message waiting for a button.
        {"in a stage's start event",
         "until scene 0 within 2\nwait 15\npress z\nuntil scene 1 within 30\nstage data\\stg\\Stage01.stg 1\n"
         "until scene 3 within 5\n" +
             stay,
         ": scene 3 (stage)", 500, 3},
        {"with the start-up failure's box up", "", std::string("Error : ") + "bmp\\Palette.bmp のロードに失敗！", 500,
         platform::kDisplayLostStatus},
    };
    platform::TestPlayListener editor;
    ASSERT_TRUE(editor.Open(platform::EditorEndpoint()));
    setenv(platform::kShowStateVariable, "5", 1);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_pWhat);
        PrivateXServer server;
        if (!server.IsUp())
        {
            GTEST_SKIP() << "no Xvfb to run an X server of the test's own";
        }
        fs::copy(TK_SAMPLE_DIR, m_Project.Path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        fs::remove(m_Project.Path() / "Report_Game.txt");
        std::unique_ptr<HelperProcess> game;
        std::string output;
        if (c.m_strScript.empty())
        {
            fs::remove(m_Project.Path() / "bmp/Palette.bmp");
            game = std::make_unique<HelperProcess>(TK_GAME_PROGRAM, std::vector<std::string>{}, true);
            ASSERT_TRUE(WaitForReport(c.m_strReached)) << "no box";
        }
        else
        {
            game = std::make_unique<HelperProcess>(
                TK_GAME_PROGRAM, std::vector<std::string>{"--no-pacing", "--script", Script(c.m_strScript)}, true);
            std::string line;
            while (line.find(c.m_strReached) == std::string::npos && (line = game->ReadLine()) != "")
            {
                output += line + "\n";
            }
            ASSERT_NE(line.find(c.m_strReached), std::string::npos) << output;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(c.m_nMoreMs));
        ASSERT_TRUE(game->IsRunning()) << output;
        server.Stop(SIGKILL);
        ASSERT_TRUE(game->WaitFor(30000)) << "still running 30 s after the display went";
        output += game->ReadAll();
        EXPECT_EQ(game->Wait(), c.m_nCode) << "-1: ended by a signal\n" << output;
        EXPECT_EQ(Reports(editor), (std::vector<uint32_t>{platform::kTestPlayStart, platform::kTestPlayEnd}));
        EXPECT_NE(m_Project.ReadText("Report_Game.txt").find("Error : the connection to the display was lost"),
                  std::string::npos);
        // And to a player who started it from a terminal, once.
        const std::string lost = "tarnwick-game: the connection to the display was lost\n";
        const size_t at = output.find(lost);
        EXPECT_NE(at, std::string::npos) << output;
        EXPECT_EQ(output.find(lost, at + 1), std::string::npos) << "written twice:\n" << output;
    }
}

// The X server stops answering under the running game (stopped, as a
// forwarded display whose network drops silently): the main thread is held
// in the window system's call, and a signal still ends the game within ten
// seconds, not by the signal but with 1, saying why; the instance lock is free
// for the next start, and the editor of a test play hears the end.
TEST_F(GameProgramTest, ASignalEndsAGameWhoseDisplayNoLongerAnswersWithinTenSeconds)
{
    const std::string atOnce = "the game did not end within 5 seconds of the termination signal and ended at once";
    platform::TestPlayListener editor;
    ASSERT_TRUE(editor.Open(platform::EditorEndpoint()));
    for (bool testPlay : {false, true})
    {
        SCOPED_TRACE(testPlay ? "a test play" : "a player's run");
        PrivateXServer server;
        if (!server.IsUp())
        {
            GTEST_SKIP() << "no Xvfb to run an X server of the test's own";
        }
        if (testPlay)
        {
            setenv(platform::kShowStateVariable, "5", 1);
        }
        fs::remove(m_Project.Path() / "Report_Game.txt");
        HelperProcess game(TK_GAME_PROGRAM, {}, true);
        ASSERT_TRUE(WaitForReport(""));
        // Running once its main thread waits in its loop (the same twice over, a moment apart).
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        for (int seen = 0; seen < 2 && game.IsRunning() && std::chrono::steady_clock::now() < end;)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            seen = game.MainThreadPolls() ? seen + 1 : 0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        server.Freeze();
        // Its next frame waits for the server.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        ASSERT_TRUE(game.IsRunning());
        game.Signal(SIGTERM);
        ASSERT_TRUE(game.WaitFor(10000)) << "still running 10 s after the signal";
        const std::string output = game.ReadAll();
        EXPECT_EQ(game.Wait(), 1) << "-1: ended by a signal\n" << output;
        EXPECT_NE(output.find("tarnwick-game: " + atOnce + "\n"), std::string::npos) << output;
        const std::string report = m_Project.ReadText("Report_Game.txt");
        EXPECT_NE(report.find("Error : " + atOnce + "\r\n"), std::string::npos) << report;
        if (testPlay)
        {
            EXPECT_EQ(Reports(editor), (std::vector<uint32_t>{platform::kTestPlayStart, platform::kTestPlayEnd}));
        }
        else
        {
            HelperProcess next(TK_LINK_HELPER, {"hold", std::string(kGameInstanceName)});
            EXPECT_EQ(next.ReadLine(), "held");
        }
    }
}

// The same with the standard error stream a pipe nobody reads (a pager
// waiting at a full page): the game still ends within its bounds with 1 and
// leaves the lock free; its lines that the stream cannot take are dropped,
// the report log has them.
TEST_F(GameProgramTest, ASignalEndsAHeldGameWhoseErrorStreamNobodyReads)
{
    const std::string atOnce = "the game did not end within 5 seconds of the termination signal and ended at once";
    PrivateXServer server;
    if (!server.IsUp())
    {
        GTEST_SKIP() << "no Xvfb to run an X server of the test's own";
    }
    int stream[2];
    ASSERT_EQ(::pipe(stream), 0);
    const int flags = ::fcntl(stream[1], F_GETFL);
    ::fcntl(stream[1], F_SETFL, flags | O_NONBLOCK);
    const std::string block(4096, 'x');
    while (::write(stream[1], block.data(), block.size()) > 0 || ::write(stream[1], block.data(), 1) > 0)
    {
    }
    ::fcntl(stream[1], F_SETFL, flags);
    int filled = 0;
    ::ioctl(stream[0], FIONREAD, &filled);
    fs::remove(m_Project.Path() / "Report_Game.txt");
    // The game itself, its standard error stream the full pipe.
    HelperProcess game("/bin/sh", {"-c", "exec \"$0\" 2>&" + std::to_string(stream[1]), TK_GAME_PROGRAM});
    ::close(stream[1]);
    ASSERT_TRUE(WaitForReport(""));
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (int seen = 0; seen < 2 && game.IsRunning() && std::chrono::steady_clock::now() < end;)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        seen = game.MainThreadPolls() ? seen + 1 : 0;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    server.Freeze();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_TRUE(game.IsRunning());
    game.Signal(SIGTERM);
    const bool ended = game.WaitFor(15000);
    int unread = 0;
    ::ioctl(stream[0], FIONREAD, &unread);
    ::close(stream[0]);
    ASSERT_TRUE(ended) << "still running 15 s after the signal";
    EXPECT_EQ(game.Wait(), 1) << "-1: ended by a signal";
    EXPECT_EQ(unread, filled) << "the full pipe took a line";
    const std::string report = m_Project.ReadText("Report_Game.txt");
    EXPECT_NE(report.find("Error : " + atOnce + "\r\n"), std::string::npos) << report;
    HelperProcess next(TK_LINK_HELPER, {"hold", std::string(kGameInstanceName)});
    EXPECT_EQ(next.ReadLine(), "held");
}

// With its standard output and error stream one full pipe nobody reads (the
// game started as "tarnwick-game 2>&1 | less", the pager left at a page), no
// line holds the game: its display killed under it, on an 8-bit display whose
// box is up when the display goes, and at a start that fails, it ends by
// itself, says why in its report, and leaves the lock free.
TEST_F(GameProgramTest, WithItsStreamsAFullPipeNobodyReadsTheGameEndsByItselfWhenItsDisplayGoesOrItsStartFails)
{
    enum class Way
    {
        DisplayKilled,       // a player's run at the title, its X server killed
        EightBitsThenKilled, // a box saying the game cannot draw there, then the X server killed
        NoServer,            // DISPLAY names a display where no server runs
        NoServerNorRuntime,  // the same, SDL choosing its driver, without XDG_RUNTIME_DIR (as under su)
        ReportLogAFolder,    // Report_Game.txt is a folder (a script's run)
    };
    struct Case
    {
        const char* m_pWhat;
        Way m_Way;
        int m_nCode;
        std::string m_strReported; // what the report holds at the end ("": no report)
    };
    const Case cases[] = {
        {"its display killed", Way::DisplayKilled, platform::kDisplayLostStatus,
         "Error : the connection to the display was lost"},
        {"an 8-bit display, its box up, then killed", Way::EightBitsThenKilled, platform::kDisplayLostStatus,
         "Error : the game cannot draw in its window on this display:"},
        {"no server at DISPLAY", Way::NoServer, kGameStartFailed,
         "Error : the game needs a display (DISPLAY or WAYLAND_DISPLAY) and could not open one"},
        {"no server at DISPLAY, no XDG_RUNTIME_DIR", Way::NoServerNorRuntime, kGameStartFailed,
         "Error : the game needs a display (DISPLAY or WAYLAND_DISPLAY) and could not open one"},
        {"Report_Game.txt a folder", Way::ReportLogAFolder, kPlayGameFailed, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_pWhat);
        PrivateXServer server(c.m_Way == Way::EightBitsThenKilled ? 8 : 24);
        if (!server.IsUp())
        {
            GTEST_SKIP() << "no Xvfb to run an X server of the test's own";
        }
        VacantXDisplay vacant;
        if (c.m_Way == Way::NoServer || c.m_Way == Way::NoServerNorRuntime)
        {
            ASSERT_FALSE(vacant.Display().empty()) << "no display number could be held";
            server.Keep("DISPLAY", vacant.Display());
        }
        if (c.m_Way == Way::NoServerNorRuntime)
        {
            // The Wayland client library SDL tries first says then that it has no runtime folder.
            server.Keep("SDL_VIDEODRIVER", std::nullopt);
            server.Keep("WAYLAND_DISPLAY", std::nullopt);
            server.Keep("XDG_RUNTIME_DIR", std::nullopt);
        }
        fs::remove_all(m_Project.Path() / "Report_Game.txt");
        std::vector<std::string> arguments;
        if (c.m_Way == Way::ReportLogAFolder)
        {
            fs::create_directory(m_Project.Path() / "Report_Game.txt");
            arguments = {"--headless", "--no-pacing", "--script", Script("until scene 0\n")};
        }
        UnreadPipe pipe;
        ASSERT_GT(pipe.Filled(), 0);
        const std::string to = std::to_string(pipe.WriteEnd());
        arguments.insert(arguments.begin(), {"-c", "exec \"$0\" \"$@\" >&" + to + " 2>&" + to, TK_GAME_PROGRAM});
        HelperProcess game("/bin/sh", arguments);
        if (c.m_Way == Way::DisplayKilled || c.m_Way == Way::EightBitsThenKilled)
        {
            ASSERT_TRUE(WaitForReport(c.m_Way == Way::DisplayKilled ? "" : c.m_strReported)) << "held before its box";
            // At the title once its main thread waits in its loop; the box, once it is up.
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            for (int seen = 0; c.m_Way == Way::DisplayKilled && seen < 2 && game.IsRunning() &&
                               std::chrono::steady_clock::now() < end;)
            {
                std::this_thread::sleep_for(std::chrono::milliseconds(150));
                seen = game.MainThreadPolls() ? seen + 1 : 0;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(c.m_Way == Way::DisplayKilled ? 500 : 2000));
            ASSERT_TRUE(game.IsRunning());
            server.Stop(SIGKILL);
        }
        ASSERT_TRUE(game.WaitFor(10000)) << "still running 10 s on";
        EXPECT_EQ(game.Wait(), c.m_nCode) << "-1: ended by a signal";
        EXPECT_EQ(pipe.Unread(), pipe.Filled()) << "the full pipe took a line";
        if (!c.m_strReported.empty())
        {
            const std::string report = m_Project.ReadText("Report_Game.txt");
            EXPECT_NE(report.find(c.m_strReported), std::string::npos) << report;
            // Said once, by the game: not again by the process of SDL's box, which met the loss as well.
            const std::string lost = "Error : the connection to the display was lost";
            const size_t first = report.find(lost);
            EXPECT_TRUE(first == std::string::npos || report.find(lost, first + lost.size()) == std::string::npos)
                << report;
        }
        HelperProcess next(TK_LINK_HELPER, {"hold", std::string(kGameInstanceName)});
        EXPECT_EQ(next.ReadLine(), "held");
        fs::remove_all(m_Project.Path() / "Report_Game.txt");
    }
}

// Started as a player starts it (no --headless, no SDL_VIDEODRIVER) where no
// display opens, the game does not play on unseen, holding the instance lock:
// it says why and ends with the start-up's failure. A run asked to go without
// a display still does.
TEST_F(GameProgramTest, AGameWithoutTheDisplayItNeedsEndsAtOnceSayingSoAndLeavesTheLockFree)
{
    const std::string needs = "the game needs a display (DISPLAY or WAYLAND_DISPLAY) and could not open one";
    struct Case
    {
        const char* m_pWhat;
        bool m_bDeadServer;         // DISPLAY names a display where no server runs; else it is unset
        const char* m_pVideoDriver; // SDL_VIDEODRIVER; null: unset
        std::vector<std::string> m_Arguments;
        int m_nCode;
    };
    const Case cases[] = {
        {"DISPLAY unset", false, nullptr, {}, kGameStartFailed},
        {"no server at DISPLAY", true, nullptr, {}, kGameStartFailed},
        {"--headless", false, nullptr, {"--headless", "--no-pacing", "--script", Script("until scene 0\n")}, 0},
        {"SDL_VIDEODRIVER=dummy", false, "dummy", {"--no-pacing", "--script", Script("until scene 0\n")}, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_pWhat);
        // Only its way of keeping the environment: the server ends at once.
        PrivateXServer server;
        server.Stop(SIGKILL);
        // A display number where no server runs, held so that none starts there meanwhile.
        VacantXDisplay vacant;
        if (c.m_bDeadServer && vacant.Display().empty())
        {
            ADD_FAILURE() << "no display number from :700 to :799 could be held (/tmp/.X<N>-lock)";
            continue;
        }
        server.Keep("DISPLAY", c.m_bDeadServer ? std::optional<std::string>(vacant.Display()) : std::nullopt);
        server.Keep("WAYLAND_DISPLAY", std::nullopt);
        server.Keep("SDL_VIDEODRIVER", c.m_pVideoDriver ? std::optional<std::string>(c.m_pVideoDriver) : std::nullopt);
        fs::remove(m_Project.Path() / "Report_Game.txt");

        HelperProcess game(TK_GAME_PROGRAM, c.m_Arguments, true);
        ASSERT_TRUE(game.WaitFor(20000)) << "still running 20 s after its start";
        const std::string output = game.ReadAll();
        EXPECT_EQ(game.Wait(), c.m_nCode) << output;
        const std::string report = m_Project.ReadText("Report_Game.txt");
        if (c.m_nCode == 0)
        {
            EXPECT_EQ(output.find(needs), std::string::npos) << output;
            continue;
        }
        EXPECT_NE(output.find("[" + platform::ToUtf8("エラー") + "] " + needs + "\n"), std::string::npos) << output;
        const size_t at = report.find("Error : " + needs + "\r\n");
        EXPECT_NE(at, std::string::npos) << report;
        EXPECT_EQ(report.find(needs, at + needs.size()), std::string::npos) << "written twice:\n" << report;
        HelperProcess next(TK_LINK_HELPER, {"hold", std::string(kGameInstanceName)});
        EXPECT_EQ(next.ReadLine(), "held");
    }
}

// On an X server whose screen has 8 bits per pixel SDL can draw no window:
// the game, started as a player starts it, does not play on unseen. It says
// why (in a box of SDL's own, which draws there, on the standard error stream
// and as an "Error :" line in its report) before it takes the instance lock,
// and ends with the start-up's failure once the box is answered.
TEST_F(GameProgramTest, OnADisplaySdlCannotDrawOnTheGameSaysWhyAndEndsBeforeTakingTheLock)
{
    PrivateXServer server(8);
    if (!server.IsUp() || std::system("command -v xdotool >/dev/null 2>&1") != 0)
    {
        GTEST_SKIP() << "Xvfb or xdotool is not installed";
    }
    const std::string why = "the game cannot draw in its window on this display:";
    const std::string reason = "the window's renderer cannot be made: Unknown window pixel format";
    fs::remove(m_Project.Path() / "Report_Game.txt");
    HelperProcess game(TK_GAME_PROGRAM, {}, true);
    ASSERT_TRUE(WaitForReport("Error : " + why)) << "nothing said";
    {
        // While the box is up, the lock is free.
        HelperProcess next(TK_LINK_HELPER, {"hold", std::string(kGameInstanceName)});
        EXPECT_EQ(next.ReadLine(), "held");
    }
    // The only window on that display: the box. Answered with Enter, again
    // until it goes: a key sent before the box takes keys (a loaded machine)
    // is lost.
    bool ended = false;
    for (int i = 0; i < 30 && !ended; ++i)
    {
        [[maybe_unused]] const int sent = std::system(
            "timeout 10 xdotool search --sync --onlyvisible --class '' windowfocus key Return >/dev/null 2>&1");
        ended = game.WaitFor(1000);
    }
    ASSERT_TRUE(ended) << "still running after the box was answered for 30 s";
    const std::string output = game.ReadAll();
    EXPECT_EQ(game.Wait(), kGameStartFailed) << output;
    const std::string said = "tarnwick-game: " + why + " " + reason;
    const size_t at = output.find(said);
    EXPECT_NE(at, std::string::npos) << output;
    EXPECT_EQ(output.find(why, at + said.size()), std::string::npos) << "written twice:\n" << output;
    const std::string report = m_Project.ReadText("Report_Game.txt");
    EXPECT_NE(report.find("Error : " + why + "\r\n        " + reason), std::string::npos) << report;
    EXPECT_EQ(report.find(why, report.find(why) + why.size()), std::string::npos) << "written twice:\n" << report;
}

// A termination signal while that box is up closes it: the game ends with
// the start-up's failure at once, not cut by the signal's bound, and leaves
// no box on the screen.
TEST_F(GameProgramTest, OnADisplaySdlCannotDrawOnASignalClosesTheBoxAndEndsTheGameAtOnce)
{
    PrivateXServer server(8);
    if (!server.IsUp() || std::system("command -v xdotool >/dev/null 2>&1") != 0)
    {
        GTEST_SKIP() << "Xvfb or xdotool is not installed";
    }
    // The windows the display shows (its root among them).
    const auto shown = []
    {
        std::string windows;
        if (FILE* search = ::popen("xdotool search --onlyvisible --class '' 2>/dev/null", "r"))
        {
            char buffer[256];
            while (std::fgets(buffer, sizeof(buffer), search))
            {
                windows += buffer;
            }
            ::pclose(search);
        }
        return windows;
    };
    const std::string before = shown();
    const std::string why = "the game cannot draw in its window on this display:";
    fs::remove(m_Project.Path() / "Report_Game.txt");
    HelperProcess game(TK_GAME_PROGRAM, {}, true);
    ASSERT_TRUE(WaitForReport("Error : " + why)) << "nothing said";
    bool up = false;
    for (int i = 0; i < 200 && !up; ++i)
    {
        up = shown() != before;
        if (!up)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
    ASSERT_TRUE(up) << "no box";
    game.Signal(SIGTERM);
    ASSERT_TRUE(game.WaitFor(20000)) << "still running 20 s after the signal";
    const std::string output = game.ReadAll();
    EXPECT_EQ(game.Wait(), kGameStartFailed) << output;
    EXPECT_EQ(output.find("ended at once"), std::string::npos) << output;
    // The server takes the box down as it sees the connection of its process close.
    bool left = true;
    for (int i = 0; i < 100 && left; ++i)
    {
        left = shown() != before;
        if (left)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
    EXPECT_FALSE(left) << "a box is left";
}

TEST_F(GameProgramTest, AScriptsVerdictIsTheExitCode)
{
    struct Case
    {
        const char* m_pScript;
        int m_nCode;
        const char* m_pSaid;
    };
    const Case cases[] = {
        {"wait 3\nexpect money 3\n", 1, "script failed: line 2 (expect money 3): saw 0"},
        {"expect leader 1\n", 1, "saw none"},
        {"until scene 2 within 20\n", 2, "timed out after 20 frames in scene 0"},
        {"wait 2\nhop 3\n", 3, "line 2: unknown step \"hop\""},
        {"press esc\nuntil closed within 20\nexpect scene 0\n", 1,
         "line 3 (expect scene 0): the game closed before it"},
        // The first stage's start event waits for a button on the event thread.
        {"until scene 0 within 2\nwait 15\npress z\nuntil scene 1 within 30\nstage data\\stg\\Stage01.stg 1\n"
         "until scene 3 within 5\nwait 30\nstage data\\stg\\Practice.stg 9\n",
         1, "line 8 (stage data\\stg\\Practice.stg 9): an event of the stage map is running"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_pScript);
        std::string output;
        EXPECT_EQ(Play(c.m_pScript, output), c.m_nCode);
        EXPECT_NE(output.find(c.m_pSaid), std::string::npos) << output;
    }
    auto game = Start({"--script", "no-such-script.play"});
    EXPECT_EQ(game->Wait(), 3);
    auto confused = Start({"--speed", "9"});
    EXPECT_NE(confused->ReadAll().find("unknown argument \"--speed\""), std::string::npos);
    EXPECT_EQ(confused->Wait(), 3);
}

TEST_F(GameProgramTest, TheReadmeShowsTheTitleAsTheHarnessCapturesIt)
{
    const fs::path shots = m_Runtime.Path() / "shots";
    std::string output;
    ASSERT_EQ(Play("until scene 0\nwait 30\ncapture title\n", output, {"--capture", shots.string()}), 0) << output;
    std::ifstream in(shots / "title.png", std::ios::binary);
    const std::string captured((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(captured.empty());

    const char* update = std::getenv("TK_UPDATE_PICTURES");
    if (update && std::string(update) == "1")
    {
        std::ofstream(TK_TITLE_PICTURE, std::ios::binary) << captured;
    }
    std::ifstream stored(TK_TITLE_PICTURE, std::ios::binary);
    const std::string expected((std::istreambuf_iterator<char>(stored)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(captured == expected) << "the title differs from " << TK_TITLE_PICTURE
                                      << "; after a deliberate change run with TK_UPDATE_PICTURES=1";

    std::ifstream readme(TK_README, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(readme)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find(fs::path(TK_TITLE_PICTURE).filename().string()), std::string::npos);
}

TEST_F(GameProgramTest, TheCampMenuShowsItsMoneyBoxAndThePartyGridWhereTheyBelong)
{
    const fs::path shots = m_Runtime.Path() / "shots";
    std::string output;
    ASSERT_EQ(Play("until scene 0 within 2\nwait 15\npress z\nuntil scene 1 within 30\nwait 20\nexpect state 1\n"
                   "capture camp\n",
                   output, {"--capture", shots.string()}),
              0)
        << output;
    platform::RgbImage captured;
    ASSERT_TRUE(platform::ReadPngFile(platform::FromUtf8((shots / "camp.png").string()), captured));
    ASSERT_EQ(captured.m_nWidth, 640);
    ASSERT_EQ(captured.m_nHeight, 480);

    // Every window's frame lies one pixel outside it: the money box at
    // (16, 460), the menu at (64, 192), the grid of 8 x 8 cells of 32 pixels at (208, 192).
    const uint32_t frame = captured.Rgb(15, 459);
    for (auto [x, y] : {std::pair{63, 191}, {207, 191}, {464, 191}, {207, 448}, {464, 448}})
    {
        EXPECT_EQ(captured.Rgb(x, y), frame) << x << ", " << y;
    }
    EXPECT_NE(captured.Rgb(206, 190), frame);
    EXPECT_NE(captured.Rgb(465, 449), frame);
    ExpectStoredPicture(captured, "camp/camp-menu.png");
}

} // namespace
