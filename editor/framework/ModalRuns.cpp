/*
 * Keeps the one process-wide modal runner, which ScriptedModalRuns installs for its lifetime and
 * restores on destruction, and defers steps until modal runs end. Each scripted run records the
 * dialog, plays the next answer if one is left, closes a still-open dialog with 0, then stores its
 * end result.
 */
#include "editor/framework/ModalRuns.h"

#include "editor/framework/DialogBase.h"

namespace
{
ModalRunner* g_pRunner = nullptr;
} // namespace

void AfterModalRuns(platform::WindowHandle window, std::function<void()> step)
{
    platform::WindowSystem* system = platform::SystemOfWindow(window);
    // Without a window system for the handle the step is dropped and never runs.
    if (!system)
    {
        return;
    }
    // A window still there is still its object's: a handle names one window only.
    system->EndModalRuns(
        [window, step = std::move(step)]
        {
            if (platform::ResolveWindow(window))
            {
                step();
            }
        });
}

ModalRunner* SetModalRunner(ModalRunner* runner)
{
    ModalRunner* previous = g_pRunner;
    g_pRunner = runner;
    return previous;
}

ModalRunner* CurrentModalRunner()
{
    return g_pRunner;
}

ScriptedModalRuns::ScriptedModalRuns() : m_pPrevious(SetModalRunner(this))
{
}

ScriptedModalRuns::~ScriptedModalRuns()
{
    SetModalRunner(m_pPrevious);
}

void ScriptedModalRuns::Run(DialogBase& dialog)
{
    // An answer may open nested dialogs that push more records, so the record is found again by
    // index, not by reference.
    size_t index = m_Runs.size();
    RunRecord run;
    run.m_nDialogId = dialog.ResourceId();
    if (platform::NativeWindow* native = dialog.Native())
    {
        run.m_strTitle = native->Text();
    }
    run.m_bAnswered = m_nNext < m_Answers.size();
    m_Runs.push_back(run);
    if (run.m_bAnswered)
    {
        // Moved out first: an answer may open dialogs that take the next answers.
        Script answer = std::move(m_Answers[m_nNext++]);
        answer(dialog);
    }
    if (!dialog.HasEnded())
    {
        dialog.Close(0);
    }
    m_Runs[index].m_nResult = dialog.EndResult();
}
