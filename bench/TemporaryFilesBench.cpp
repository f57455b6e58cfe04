// The sweep of left temporary files at a program's start, with many of them
// left in one folder: 200 and 2,000 files, each taken; the files swept a
// second (items_per_second) show whether the sweep grows with the files alone. Every iteration
// makes the files again outside the timing. The processes' descriptors are
// those of the machine as it runs.

#include "platform/core/TemporaryFiles.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{

namespace fs = std::filesystem;

// Makes the files, last changed an hour before the moment given.
void LeaveFiles(const fs::path& folder, int count, const timespec& before)
{
    timespec old = before;
    old.tv_sec -= 3600;
    const timespec times[2] = {old, old};
    for (int i = 0; i < count; ++i)
    {
        char name[64];
        std::snprintf(name, sizeof(name), "SaveData%02d.dat.tmp-%06d", i % 99 + 1, i);
        const std::string path = (folder / name).string();
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0 || ::write(fd, "left", 4) != 4 || ::futimens(fd, times) != 0)
        {
            std::fprintf(stderr, "cannot make %s\n", path.c_str());
            std::exit(1);
        }
        ::close(fd);
    }
}

void BM_SweepLeftFiles(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    char pattern[] = "/tmp/bench_sweep_XXXXXX";
    const fs::path folder = ::mkdtemp(pattern);
    const std::vector<platform::TemporaryFileFolder> folders = {
        {folder.string(), [](std::string_view) { return true; }}};
    for (auto _ : state)
    {
        state.PauseTiming();
        const timespec start = platform::FileClockNow();
        LeaveFiles(folder, count, start);
        state.ResumeTiming();
        const std::vector<std::string> removed = platform::RemoveLeftTemporaryFiles(folders, start);
        if (static_cast<int>(removed.size()) != count)
        {
            state.SkipWithError("not every left file was removed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * count);
    fs::remove_all(folder);
}
BENCHMARK(BM_SweepLeftFiles)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
