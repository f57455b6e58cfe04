#pragma once

// The editor started on a small project, on the dummy backend, for tests that
// reach the editor's modal dialogs as the author does: from inside the
// editor's own loop (an idle step does what the author does first), through
// the stage editor's commands, its palettes, the world-map editor and the
// database. A run ends with the editor's loop (a watch ends a loop that does
// not end by itself) and its shut-down, and tells what the shut-down wrote.

#include "common/window/EditorApp.h"
#include "editor/database/DatabaseSheet.h"
#include "editor/event/ActionKindDialog.h"
#include "editor/event/EventDialog.h"
#include "editor/framework/EditorProgram.h"
#include "editor/framework/ModalRuns.h"
#include "editor/resources/WorldMapEditorIds.h"
#include "editor/stage/EnemyPalette.h"
#include "editor/stage/EventPalette.h"
#include "editor/stage/WorldMapEditState.h"
#include "editor/stage/WorldMapEditorWindow.h"
#include "editor/stage/WorldMapPalettes.h"
#include "tests/editor/framework/DialogAuthor.h"
#include "tests/editor/stage/StageWindowFixture.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// The 挿入 button of the database's enemy page, whose header cannot be
// included beside the stage's enemy palette's (both name their list kIdEnemyList).
constexpr int kBattleAiInsert = 1068;

// Long enough for a loaded machine; the test fails, not hangs, when an end never comes.
constexpr int kModalRunsPatience = 30000; // milliseconds

// What an enclosing dialog's author does to open the next dialog of the way.
using ModalStep = std::function<void(DialogBase& dialog)>;

// An author of the editor's modal runs and of its boxes and file dialogs for
// the object's life: it takes the runner's and the dialog service's places
// and gives them back as they were.
class InstalledAuthor : public ModalRunner, public platform::DialogService
{
public:
    InstalledAuthor() : m_pPreviousRunner(SetModalRunner(this)), m_pPreviousDialogs(platform::SetDialogService(this))
    {
    }
    ~InstalledAuthor() override
    {
        platform::SetDialogService(m_pPreviousDialogs);
        SetModalRunner(m_pPreviousRunner);
    }
    InstalledAuthor(const InstalledAuthor&) = delete;
    InstalledAuthor& operator=(const InstalledAuthor&) = delete;

    // The end's message, as the termination watch posts it; once.
    void SendEnd()
    {
        if (!m_bEndSent)
        {
            m_bEndSent = true;
            platform::PostWindowMessage(MainWindow.Handle(), kWmTerminate, 0, 0);
        }
    }
    bool EndSent() const { return m_bEndSent; }

private:
    bool m_bEndSent = false;
    ModalRunner* m_pPreviousRunner;
    platform::DialogService* m_pPreviousDialogs;
};

// A window of the application whose idle steps, inside the editor's loop,
// do what the author does there: one step in each idle turn, in order.
class IdleOpener : public WindowBase
{
public:
    void OnIdle() override
    {
        if (m_nNext < m_Steps.size())
        {
            std::function<void()> step = m_Steps[m_nNext++];
            step();
        }
    }
    std::vector<std::function<void()>> m_Steps;
    size_t m_nNext = 0;
};

// A way to a modal run: from the editor's loop, then inside each run on the way.
struct ModalWay
{
    std::string m_strDialog;        // what the author opened, for the messages
    std::function<void()> m_Open;   // from the editor's loop: opens the first modal run (or none)
    std::vector<ModalStep> m_Steps; // each enclosing modal run's step to the next
    std::string m_strTarget;        // resource id, or box or file dialog title; empty: no modal run
};

// How one run of the editor ended.
struct EditorRunEnd
{
    int m_nCode = -1;
    bool m_bTimedOut = false;
    bool m_bMainGone = false;
    bool m_bWritten = false;
    std::optional<std::string> m_EditConfig;
    std::optional<std::string> m_VariableNames;
};

inline std::optional<std::string> FileText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class EditorModalRunsTest : public StageWindowTest, public DialogAuthor
{
protected:
    EditorModalRunsTest() : DialogAuthor(m_System) {}

    // ---- the ways to a dialog ----
    void StageCommand(int id)
    {
        platform::SendWindowMessage(Window()->Handle(), platform::kWmCommand, platform::MakeWParam(id, 0), 0);
    }
    WorldMapEditorWindow* World() const
    {
        return Window() ? static_cast<WorldMapEditorWindow*>(Window()->WorldMapWindow()) : nullptr;
    }
    void WorldCommand(int id)
    {
        StageCommand(kCmdWorldMap);
        ASSERT_NE(World(), nullptr);
        platform::SendWindowMessage(World()->Handle(), platform::kWmCommand, platform::MakeWParam(id, 0), 0);
    }
    // The world-map editor's close box.
    void WorldClose()
    {
        StageCommand(kCmdWorldMap);
        ASSERT_NE(World(), nullptr);
        platform::SendWindowMessage(World()->Handle(), platform::kWmClose, 0, 0);
    }
    // A button of the stage's event palette (0: none), or a command of its menu.
    void StageEventPalette(int button, int menuCommand = 0)
    {
        StageCommand(kCmdBarEvents);
        DialogBase* palette = Window()->EventPalette();
        ASSERT_NE(palette, nullptr);
        PressOrSend(*palette, button, menuCommand);
    }
    void StageEnemyPalette(int button)
    {
        StageCommand(kCmdBarEnemies);
        DialogBase* palette = Window()->EnemyPalette();
        ASSERT_NE(palette, nullptr);
        Click(*palette, button);
    }
    void WorldEventPalette(int button, int menuCommand = 0)
    {
        WorldCommand(kCmdBarEvents);
        DialogBase* palette = World()->EventPalette();
        ASSERT_NE(palette, nullptr);
        PressOrSend(*palette, button, menuCommand);
    }
    // The database on the page; the buttons of the page clicked in turn.
    void DatabasePage(int page, const std::vector<int>& buttons)
    {
        StageCommand(kCmdDatabase);
        auto* sheet = dynamic_cast<DatabaseSheet*>(Window()->OpenSheet());
        ASSERT_NE(sheet, nullptr);
        ASSERT_EQ(sheet->SelectPage(page), 1);
        for (int button : buttons)
        {
            Click(*sheet->Page(page), button);
        }
    }
    void PressOrSend(DialogBase& window, int button, int menuCommand)
    {
        if (button)
        {
            Click(window, button);
        }
        if (menuCommand)
        {
            platform::SendWindowMessage(window.Handle(), platform::kWmCommand, platform::MakeWParam(menuCommand, 0), 0);
        }
    }
    ModalStep ClickOn(int button)
    {
        return [this, button](DialogBase& dialog) { Click(dialog, button); };
    }
    // A real variable chosen in the combo box, then its rename button.
    ModalStep RenameVariable(int combo, int button)
    {
        return [this, combo, button](DialogBase& dialog)
        {
            Choose(dialog, combo, 1);
            Click(dialog, button);
        };
    }
    // The event dialog of the stage's palette, a new action inserted, its kind chosen.
    std::vector<ModalStep> ToActionDialog(int code, std::vector<ModalStep> further = {})
    {
        std::vector<ModalStep> steps{ClickOn(kIdActionInsert), ClickOn(ActionKindTable[code].m_nButtonId)};
        steps.insert(steps.end(), further.begin(), further.end());
        return steps;
    }

    // ---- one run of the editor ----
    // The editor started on a project of five lands with an event template on
    // each palette, neither of its two files there yet. False (a failure
    // reported) when it did not start.
    bool StartForRun()
    {
        ResetEditState();
        std::filesystem::remove(EditConfigPath());
        std::filesystem::remove(VariableNamesPath());
        std::filesystem::create_directories(m_Folder.Path() / "data/stg");
        std::filesystem::create_directories(m_Folder.Path() / "data/plt");
        std::filesystem::create_directories(m_Folder.Path() / "data/wplt");
        StartWithLands(5);
        if (testing::Test::HasFatalFailure())
        {
            return false;
        }
        Prepare();
        return true;
    }
    // The editor's loop, whose idle turns take the steps in order, until it
    // ends (a loop that does not end within the patience is ended with a
    // quit); then the shut-down, and the files it wrote.
    EditorRunEnd RunAndShutDown(std::vector<std::function<void()>> steps)
    {
        EditorRunEnd outcome;
        IdleOpener opener;
        opener.m_Steps = std::move(steps);
        App.AddWindow(&opener);
        AppActive = 1;
        const platform::WindowHandle main = MainWindow.Handle();
        std::atomic<bool> ended = false;
        std::atomic<bool> timedOut = false;
        std::thread watch(
            [&]
            {
                for (int waited = 0; waited < kModalRunsPatience && !ended; waited += 10)
                {
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                }
                if (!ended)
                {
                    timedOut = true;
                    m_System.PostQuit(1);
                }
            });
        outcome.m_nCode = RunEditorLoop(m_System);
        ended = true;
        watch.join();
        App.RemoveWindow(&opener);
        AppActive = 0;

        outcome.m_bTimedOut = timedOut;
        outcome.m_bMainGone = !m_System.IsWindow(main);
        outcome.m_bWritten = EditorShutdown();
        m_bStarted = false;
        outcome.m_EditConfig = FileText(EditConfigPath());
        outcome.m_VariableNames = FileText(VariableNamesPath());
        ResetProjectData();
        return outcome;
    }
    std::filesystem::path EditConfigPath() const { return m_Folder.Path() / "data/EditConfig.dat"; }
    std::filesystem::path VariableNamesPath() const { return m_Folder.Path() / "data/GValInfo.dat"; }

    // What each run starts from: one template on each event palette, a world
    // map of 3 x 3 cells, a named variable, the stage as if just saved.
    void Prepare()
    {
        Event event;
        event.m_strName = "宝箱";
        event.m_Page.resize(1);
        Stage.m_PaletteEvent.assign(1, event);
        WorldMap = WorldMapRecord();
        WorldMap.Resize(3, 3);
        WorldMapEvent place;
        place.Init();
        place.m_strName = "城";
        place.m_Page.At(0).m_nKind = kWorldPageStage;
        WorldMap.m_Palette.assign(1, place);
        GValInfo.At(1).m_str = "フラグ";
        StageEdit.NoteStageSaved(Stage);
    }
    void ResetEditState()
    {
        ResetStageEditState();
        WorldMapEdit.ClearHistory();
        WorldMapEdit.SetFreeMemoryProbe([] { return uint64_t{1} << 40; });
    }
    void TearDown() override
    {
        StageWindowTest::TearDown();
        WorldMapEdit.ClearHistory();
    }
};
