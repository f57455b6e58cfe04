#include "platform/audio/SoundFontLoad.h"

#include "StreamsForTests.h"
#include "TempFolder.h"
#include "WaitUntil.h"
#include "common/services/Log.h"
#include "common/sound/MidiPlayer.h"
#include "platform/audio/AudioSystem.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace
{

using platform::AudioSystem;
using platform::FluidMidiDevice;
using platform::Mixer;
using platform::SoundFontLoad;

TEST(SoundFontLoadTest, ASoundFontThatDoesNotLoadIsReportedAsWithoutTheThreadAndNoStreamOpens)
{
    TempFolder folder;
    folder.WriteFile("broken.sf2", std::string("RIFF\x04\0\0\0junk", 12));
    const std::string broken = (folder.Path() / "broken.sf2").string();
    const struct
    {
        std::string m_strPath;
        std::string m_strProblem;
    } cases[] = {
        {"/no/such/font.sf2", "MIDI: SoundFont not found: /no/such/font.sf2"},
        {broken, "MIDI: cannot load the SoundFont " + broken},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_strPath);
        ASSERT_EQ(OpenReportLog("Report.txt"), 1);
        AudioSystem audio(AudioSystem::StartSoundFont(c.m_strPath));
        EXPECT_EQ(audio.Problems(), c.m_strProblem);
        EXPECT_FALSE(audio.MidiDevice().Ready());
        EXPECT_EQ(audio.GetMixer().VoiceCount(), 0);

        // The music manager's MIDI side finds no device to play through, and says nothing.
        MidiPlayer player;
        player.SetDevice(&audio.MidiDevice());
        player.SetChannelCount(1);
        EXPECT_EQ(player.Play(0, "bgm\\Title.mid"), 0);
        EXPECT_EQ(player.Stream(0), nullptr);
        MidiStreamHandle handle = 1;
        EXPECT_EQ(audio.MidiDevice().Open(handle, nullptr), kMidiErrorNoDriver);
        EXPECT_EQ(handle, 0u);
        EXPECT_EQ(folder.ReadText("Report.txt"), "");
    }
}

// The synthesizer's own error on a SoundFont that does not load reaches the
// standard error stream when it can take it, and a stream nobody reads holds
// neither the load nor whoever waits for it (the game's end does).
TEST(SoundFontLoadTest, TheSynthesizersErrorNeverWaitsForTheErrorStream)
{
    TempFolder folder;
    folder.WriteFile("broken.sf2", std::string("RIFF\x04\0\0\0junk", 12));
    const std::string broken = (folder.Path() / "broken.sf2").string();
    const auto loadWith = [&broken](int descriptor)
    {
        return RunInChildWithin(
            [&broken, descriptor]
            {
                ::dup2(descriptor, STDERR_FILENO);
                AudioSystem audio(AudioSystem::StartSoundFont(broken));
                std::_Exit(audio.MidiDevice().Ready() ? 1 : 0);
            },
            std::chrono::seconds(20));
    };
    {
        SCOPED_TRACE("a pipe with room");
        int ends[2];
        ASSERT_EQ(::pipe(ends), 0);
        const std::optional<int> status = loadWith(ends[1]);
        ::close(ends[1]);
        const std::string said = ReadWhatIsThere(ends[0]);
        ::close(ends[0]);
        ASSERT_TRUE(status) << "held";
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
        EXPECT_EQ(said.rfind("fluidsynth: error: ", 0), 0u) << said;
    }
    {
        SCOPED_TRACE("a full pipe nobody reads");
        UnreadPipe pipe;
        ASSERT_GT(pipe.Filled(), 0);
        const std::optional<int> status = loadWith(pipe.WriteEnd());
        ASSERT_TRUE(status) << "held by the error stream";
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
        EXPECT_EQ(pipe.Unread(), pipe.Filled());
    }
}

// A message of the sound libraries that a standard error stream nobody reads
// does not take is kept in the report log: the synthesizer's own, GLib's
// (which it reads SoundFonts with) and ALSA's (which SDL's audio uses). The
// synthesizer's comes before the log is opened, as it does in both programs,
// which read the SoundFont while they start.
TEST(SoundFontLoadTest, ASoundLibrarysMessageTheErrorStreamDoesNotTakeIsKeptInTheReportLog)
{
    TempFolder folder;
    folder.WriteFile("broken.sf2", std::string("RIFF\x04\0\0\0junk", 12));
    const std::string broken = (folder.Path() / "broken.sf2").string();
    struct Row
    {
        const char* m_pWhat;
        std::function<bool()> m_Say; // false when the library is not there
        std::string m_strKept;
    };
    const Row rows[] = {
        {"the synthesizer's error on the SoundFont", [] { return true; }, "fluidsynth: error: "},
        {"a warning of GLib's",
         []
         {
             using Log = void (*)(const char*, int, const char*, ...);
             const auto log = reinterpret_cast<Log>(::dlsym(RTLD_DEFAULT, "g_log"));
             if (log)
             {
                 log("tarnwick-test", 1 << 4 /* G_LOG_LEVEL_WARNING */, "%s", "a warning for the report log");
             }
             return log != nullptr;
         },
         "tarnwick-test-WARNING **: a warning for the report log\r\n"},
        {"an error of ALSA's",
         []
         {
             using Open = int (*)(void**, const char*, int, int);
             void* alsa = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_NOLOAD);
             const auto open = alsa ? reinterpret_cast<Open>(::dlsym(alsa, "snd_pcm_open")) : nullptr;
             void* pcm = nullptr;
             return open && open(&pcm, "tarnwick_no_such_pcm", 0, 0) < 0;
         },
         "tarnwick_no_such_pcm"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.m_pWhat);
        UnreadPipe pipe;
        ASSERT_GT(pipe.Filled(), 0);
        const std::optional<int> status = RunInChildWithin(
            [&folder, &broken, &row, &pipe]
            {
                ::dup2(pipe.WriteEnd(), STDERR_FILENO);
                AudioSystem audio(AudioSystem::StartSoundFont(broken));
                audio.MidiDevice().Ready();
                if (OpenReportLog("Report.txt") != 1)
                {
                    std::_Exit(2);
                }
                if (!row.m_Say())
                {
                    std::_Exit(7);
                }
                const bool kept = WaitUntil(
                    [&folder, &row] { return folder.ReadText("Report.txt").find(row.m_strKept) != std::string::npos; },
                    std::chrono::seconds(10));
                std::_Exit(kept ? 0 : 1);
            },
            std::chrono::seconds(30));
        ASSERT_TRUE(status) << "held by the error stream";
        if (WIFEXITED(*status) && WEXITSTATUS(*status) == 7)
        {
            continue; // the library is not there
        }
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "not kept: " << *status;
        EXPECT_EQ(pipe.Unread(), pipe.Filled());
    }
}

class SoundFontLoadOfTheSystemFont : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!std::filesystem::exists(platform::kDefaultSoundFont))
        {
            GTEST_SKIP() << "no SoundFont at " << platform::kDefaultSoundFont;
        }
    }
};

// Starts the load from a thread that blocks no signal, as in a program's first
// moment, then blocks SIGUSR1 to take it itself, as the game does with its
// close signals, and raises it. Ends with 0 when the signal waited for this
// thread (had the reading thread or one of its helpers taken it, its default
// action would have ended the process) and this thread's mask was left alone.
void LoadWhileTheProgramTakesASignal()
{
    sigset_t none;
    sigemptyset(&none);
    pthread_sigmask(SIG_SETMASK, &none, nullptr);
    sigset_t usr1;
    sigemptyset(&usr1);
    sigaddset(&usr1, SIGUSR1);
    bool maskKept = true;
    bool loaded = false;
    {
        SoundFontLoad load(platform::kDefaultSoundFont, AudioSystem::kOutputRate);
        sigset_t after;
        pthread_sigmask(SIG_BLOCK, &usr1, &after);
        for (int signal = 1; signal < SIGRTMIN; ++signal)
        {
            maskKept = maskKept && !sigismember(&after, signal);
        }
        ::kill(::getpid(), SIGUSR1);
        loaded = load.Take().m_pSynth != nullptr;
    }
    const timespec now{0, 0};
    const bool taken = sigtimedwait(&usr1, nullptr, &now) == SIGUSR1;
    std::_Exit(maskKept && loaded && taken ? 0 : 1);
}

TEST_F(SoundFontLoadOfTheSystemFont, TheReadingThreadLeavesSignalsToTheProgramsOwnThreads)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(LoadWhileTheProgramTakesASignal(), testing::ExitedWithCode(0), "");
}

TEST_F(SoundFontLoadOfTheSystemFont, ADeviceGoesWhileItsFontIsReadAndAnotherWaitsForItsFirstStream)
{
    Mixer mixer(AudioSystem::kOutputRate);
    {
        // As a program closed in its first moment: nothing waits for more than the load.
        FluidMidiDevice dropped(mixer, AudioSystem::StartSoundFont());
        EXPECT_EQ(mixer.VoiceCount(), 1);
        int16_t frames[64] = {};
        mixer.Mix(reinterpret_cast<uint8_t*>(frames), sizeof(frames));
    }
    EXPECT_EQ(mixer.VoiceCount(), 0);

    FluidMidiDevice device(mixer, AudioSystem::StartSoundFont());
    MidiStreamHandle handle = 0;
    EXPECT_EQ(device.Open(handle, nullptr), kMidiOk);
    EXPECT_NE(handle, 0u);
    EXPECT_TRUE(device.Ready());
    EXPECT_EQ(device.LoadError(), "");
    EXPECT_EQ(device.Close(handle), kMidiOk);
}

} // namespace
