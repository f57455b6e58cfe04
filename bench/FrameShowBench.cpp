// What showing the game's frames costs, and how well the frame pacing keeps
// their time. The window is SDL's, on the X server at DISPLAY when one
// answers (SDL's own choice of driver, as in the game; SDL_VIDEODRIVER=dummy
// keeps it in memory); the label names the driver.
//
// - BM_FullScreenFrame/bits/changed: one 640 x 480 frame of the depth, taken
//   from the frame exchange and shown in a window of 1280 x 1024 (a full
//   screen of this size, where the picture is scaled to 1280 x 960): with
//   changed 1 a new picture (one pixel differs from the last), converted to
//   32-bit colours, uploaded, scaled and presented, as every frame was before
//   a frame like the one on screen was left alone; with changed 0 the same
//   picture again, which is compared and left. Each round shows a frame and
//   then copies the 1280 x 1024 32-bit pixels that a present puts out
//   (memcpy); the counter "x_memcpy" is the median of the rounds' ratios.
// - BM_FramePacing/new: frames paced at 60 a second for 10 seconds (--seconds
//   N changes it) on a game thread, each a new picture that the thread draws
//   and submits and the main thread shows in a 640 x 480 window, as in the
//   game. new 1: the pacing of the game (asleep until the due moment); new 0:
//   the pacing as it was, asleep but for the last millisecond, which it spent
//   yielding in a loop. Counters: "frames"; "mean_period_ms", the mean time
//   from one frame's start to the next; "latest_ms", how long after its due
//   moment the latest frame started; "cpu_share", the process's processor
//   time over the run as a share of one core.

#include "PairedTiming.h"
#include "game/engine/FrameTimer.h"
#include "game/engine/Thread.h"
#include "platform/core/Clock.h"
#include "platform/display/DisplayDevice.h"
#include "platform/display/FrameExchange.h"
#include "platform/sdl/SdlFrameUploader.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{

using Clock = std::chrono::steady_clock;
using platform::PixelSurface;

int PacingSeconds = 10;

// A window of SDL's with the game's frame uploader; SDL's video goes with it.
class ShowWindow
{
public:
    ShowWindow(int width, int height)
    {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        {
            m_strError = SDL_GetError();
            return;
        }
        m_bVideo = true;
        m_pWindow = SDL_CreateWindow("bench", 0, 0, width, height, SDL_WINDOW_SHOWN);
        if (!m_pWindow)
        {
            m_strError = SDL_GetError();
            return;
        }
        m_pUploader = std::make_unique<platform::SdlFrameUploader>(m_pWindow);
        if (!m_pUploader->IsReady())
        {
            m_strError = SDL_GetError();
        }
        // Mapped and shown before the timing starts.
        for (int i = 0; i < 10; ++i)
        {
            SDL_PumpEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    ~ShowWindow()
    {
        m_pUploader.reset();
        if (m_pWindow)
        {
            SDL_DestroyWindow(m_pWindow);
        }
        if (m_bVideo)
        {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    }

    // Empty when the window is ready.
    const std::string& Error() const { return m_strError; }
    platform::SdlFrameUploader& Uploader() { return *m_pUploader; }
    std::string Driver() const { return SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "none"; }

private:
    bool m_bVideo = false;
    SDL_Window* m_pWindow = nullptr;
    std::unique_ptr<platform::SdlFrameUploader> m_pUploader;
    std::string m_strError;
};

// A 640 x 480 picture of the depth, with a palette for 8 bits.
struct Picture
{
    explicit Picture(int bits)
    {
        m_Device.SetMode(640, 480, bits);
        m_pSurface = m_Device.CreateSurface(640, 480, platform::SurfaceMemory::System);
        for (int i = 0; i < 256; ++i)
        {
            m_Palette[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i * 7), 1};
        }
        Draw(0);
    }

    // A picture of its own for each n: stripes that move with it and a square that runs across.
    void Draw(int n)
    {
        const bool rgb = m_pSurface->BytesPerPixel() == 2;
        for (int y = 0; y < 480; y += 16)
        {
            const uint32_t value = 1u + static_cast<uint32_t>(y / 16 + n) % 250;
            m_pSurface->Fill({0, y, 640, y + 16}, rgb ? (value * 263u) & 0xFFFFu : value);
        }
        const int x = (n * 4) % 600;
        m_pSurface->Fill({x, 200, x + 40, 240}, rgb ? 0xFFFFu : 255u);
    }

    void Submit(platform::FrameExchange& exchange) const { exchange.Submit(*m_pSurface, &m_Palette); }

    platform::DisplayDevice m_Device;
    std::unique_ptr<PixelSurface> m_pSurface;
    platform::DisplayPaletteEntries m_Palette{};
};

void BM_FullScreenFrame(benchmark::State& state)
{
    const int bits = static_cast<int>(state.range(0));
    const bool changed = state.range(1) != 0;
    ShowWindow window(1280, 1024);
    if (!window.Error().empty())
    {
        state.SkipWithError(("no window to show frames in: " + window.Error()).c_str());
        return;
    }
    Picture picture(bits);
    platform::FrameExchange exchange;
    picture.Submit(exchange);
    window.Uploader().PresentLatest(exchange);
    const size_t presentedBytes = size_t{1280} * 1024 * 4;
    std::vector<uint8_t> from(presentedBytes, 0x5A);
    std::vector<uint8_t> to(presentedBytes);
    PairedTiming timing;
    uint32_t toggle = 0;
    for (auto _ : state)
    {
        if (changed)
        {
            toggle ^= 1;
            picture.m_pSurface->SetPixel(639, 479, toggle);
        }
        picture.Submit(exchange);
        const double seconds = timing.Round([&] { window.Uploader().PresentLatest(exchange); },
                                            [&]
                                            {
                                                std::memcpy(to.data(), from.data(), presentedBytes);
                                                benchmark::DoNotOptimize(to.data());
                                                benchmark::ClobberMemory();
                                            });
        state.SetIterationTime(seconds);
    }
    state.counters["x_memcpy"] = timing.MedianRatio();
    state.SetLabel(window.Driver());
}

// The pacing as it was: asleep but for the last millisecond, spent yielding.
bool YieldingPaceFrame(int fps)
{
    Thread* self = Thread::Current();
    while (!WaitFrameTimer(fps))
    {
        if (self->QuitRequested())
        {
            return false;
        }
        const int32_t left = static_cast<int32_t>(NextFrameDue() - platform::TickCount());
        if (left > 1)
        {
            self->Sleep(static_cast<uint32_t>(left - 1));
        }
        else
        {
            std::this_thread::yield();
        }
    }
    return !self->QuitRequested();
}

double ProcessorSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void BM_FramePacing(benchmark::State& state)
{
    const bool sleeping = state.range(0) != 0;
    ShowWindow window(640, 480);
    if (!window.Error().empty())
    {
        state.SkipWithError(("no window to show frames in: " + window.Error()).c_str());
        return;
    }
    for (auto _ : state)
    {
        Picture picture(8);
        platform::FrameExchange exchange;
        std::mutex mutex;
        std::condition_variable wake;
        bool ready = false;
        bool done = false;
        exchange.SetWakeCallback(
            [&]
            {
                std::lock_guard lock(mutex);
                ready = true;
                wake.notify_one();
            });
        std::vector<Clock::duration> periods;
        Clock::duration latest{};
        ResetFrameTimers();
        SetFramePacing(true);
        const double cpuBefore = ProcessorSeconds();
        const Clock::time_point start = Clock::now();
        Thread game("bench-game");
        game.Start(
            [&]
            {
                Clock::time_point last{};
                for (int n = 0; Clock::now() - start < std::chrono::seconds(PacingSeconds); ++n)
                {
                    const uint32_t due = NextFrameDue();
                    if (!(sleeping ? PaceFrame(60) : YieldingPaceFrame(60)))
                    {
                        break;
                    }
                    const Clock::time_point now = Clock::now();
                    if (n > 0)
                    {
                        periods.push_back(now - last);
                        latest = std::max(latest, now - platform::TickInstant(due));
                    }
                    last = now;
                    picture.Draw(n);
                    picture.Submit(exchange);
                }
                std::lock_guard lock(mutex);
                done = true;
                wake.notify_one();
            });
        for (;;)
        {
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [&] { return ready || done; });
                if (done)
                {
                    break;
                }
                ready = false;
            }
            window.Uploader().PresentLatest(exchange);
        }
        game.Exit();
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        const double cpu = ProcessorSeconds() - cpuBefore;
        SetFramePacing(false);
        exchange.SetWakeCallback(nullptr);

        Clock::duration total{};
        for (Clock::duration period : periods)
        {
            total += period;
        }
        const double frames = static_cast<double>(periods.size());
        state.counters["frames"] = frames + 1;
        state.counters["mean_period_ms"] =
            frames > 0 ? std::chrono::duration<double, std::milli>(total).count() / frames : 0.0;
        state.counters["latest_ms"] = std::chrono::duration<double, std::milli>(latest).count();
        state.counters["cpu_share"] = cpu / wall;
        state.SetIterationTime(wall);
    }
    state.SetLabel(window.Driver());
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<char*> args(argv, argv + argc);
    for (auto it = args.begin() + 1; it != args.end(); ++it)
    {
        if (std::string(*it) == "--seconds" && it + 1 != args.end())
        {
            PacingSeconds = std::max(1, std::atoi(*(it + 1)));
            args.erase(it, it + 2);
            break;
        }
    }
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
    {
        return 1;
    }
    benchmark::RegisterBenchmark("BM_FullScreenFrame", BM_FullScreenFrame)
        ->ArgNames({"bits", "changed"})
        ->ArgsProduct({{8, 16}, {1, 0}})
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_FramePacing", BM_FramePacing)
        ->ArgName("new")
        ->Arg(0)
        ->Arg(1)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
