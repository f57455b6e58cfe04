// The database's OK on a copy of the sample project with one field changed
// (a class's name, another each time): the editor started on the dummy window
// system, its database opened by the stage editor's command, and the sheet's
// save-all timed. Counters: the file layer's flushes of files and of folders
// per OK. The argument is the time in milliseconds each flush is held for on
// top of the disk's own (0: the disk as it is; 4: a slow disk, a thousandth
// of one whose flushes take 4 s).

#include "common/services/Log.h"
#include "editor/database/ClassPage.h"
#include "editor/database/DatabaseSheet.h"
#include "editor/framework/EditorStartup.h"
#include "editor/resources/StageEditorIds.h"
#include "editor/stage/StageEditorWindow.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/OggVorbisPlayer.h"
#include "platform/core/Files.h"
#include "platform/window/DummyWindowSystem.h"
#include "platform/window/WindowMessages.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace
{

namespace fs = std::filesystem;

std::atomic<int> g_nFileFlushes{0};
std::atomic<int> g_nFolderFlushes{0};
int g_nHeldMs = 0;

void Hold()
{
    if (g_nHeldMs > 0)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(g_nHeldMs));
    }
}

int FileFlush(int fd)
{
    ++g_nFileFlushes;
    Hold();
    return ::fsync(fd);
}

int FolderFlush(int fd)
{
    ++g_nFolderFlushes;
    Hold();
    return ::fsync(fd);
}

void BM_DatabaseOkWithOneFieldChanged(benchmark::State& state)
{
    g_nHeldMs = static_cast<int>(state.range(0));
    char pattern[] = "/tmp/bench_database_XXXXXX";
    const fs::path folder = ::mkdtemp(pattern);
    fs::copy(TK_SAMPLE_DIR, folder / "project", fs::copy_options::recursive);
    fs::create_directories(folder / "runtime");
    setenv("XDG_RUNTIME_DIR", (folder / "runtime").c_str(), 1);
    const fs::path previous = fs::current_path();
    fs::current_path(folder / "project");

    platform::DummyWindowSystem system;
    AppWindowSystem = &system;
    // Music players on a mixer no device pulls: the start-up finds what it needs and nothing sounds.
    platform::Mixer mixer(44100);
    platform::OggVorbisPlayerFactory ogg(mixer);
    EditorPlatform editorPlatform;
    editorPlatform.m_pWindows = &system;
    editorPlatform.m_pOggFactory = &ogg;
    StageEditorWindow* editor = EditorStartup(editorPlatform) ? CurrentStageEditor() : nullptr;
    DatabaseSheet* sheet = nullptr;
    if (editor)
    {
        platform::SendWindowMessage(editor->Handle(), platform::kWmCommand, platform::MakeWParam(kCmdDatabase, 0), 0);
        sheet = dynamic_cast<DatabaseSheet*>(editor->OpenSheet());
    }
    if (!sheet)
    {
        state.SkipWithError("the editor or its database did not open on the sample");
    }
    else
    {
        ClassPage& classes = *static_cast<ClassPage*>(sheet->Page(kPageClass));
        const std::string name = classes.Working().At(1).m_strName;
        platform::NewFileCalls calls = platform::SystemNewFileCalls();
        calls.m_pFlush = FileFlush;
        calls.m_pFlushFolder = FolderFlush;
        platform::SetNewFileCalls(calls);
        g_nFileFlushes = 0;
        g_nFolderFlushes = 0;
        int round = 0;
        for (auto _ : state)
        {
            classes.Working().At(1).m_strName = name + std::to_string(++round % 2);
            sheet->SaveAll();
        }
        platform::SetNewFileCalls(platform::SystemNewFileCalls());
        const double oks = static_cast<double>(state.iterations());
        state.counters["file_flushes"] = g_nFileFlushes / oks;
        state.counters["folder_flushes"] = g_nFolderFlushes / oks;
    }
    EditorShutdown();
    AppWindowSystem = nullptr;
    fs::current_path(previous);
    fs::remove_all(folder);
}
BENCHMARK(BM_DatabaseOkWithOneFieldChanged)->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
