/*
 * Stands in for the dialog service in tests. It installs itself for its lifetime, records every
 * box and dialog request, and answers each from FIFO queues the test fills beforehand. Each call
 * picks a window system through SystemFor. When there is one, the call opens a ModalRun and then
 * an InputBlock, records the request, takes the next scripted answer and runs at most one queued
 * WhileOpen step through StaysOpen. A run that was already ending, or that ended during the step,
 * makes the call answer as dismissed or cancelled. Without a system, nothing is blocked and the
 * scripted answer always stands.
 */
#include "platform/window/ScriptedDialogs.h"

#include <optional>

namespace platform
{

// Keeps what SetDialogService returns so the destructor can hand it back.
ScriptedDialogs::ScriptedDialogs() : m_pPrevious(SetDialogService(this))
{
}

ScriptedDialogs::~ScriptedDialogs()
{
    // With several instances alive, destroying them in the reverse order of their creation puts
    // each earlier service back in turn.
    SetDialogService(m_pPrevious);
}

void ScriptedDialogs::AnswerFileDialog(std::vector<std::string> paths)
{
    FileAnswer answer;
    // An empty list is a cancel: the dialog then reports that nothing was chosen.
    answer.m_bChosen = !paths.empty();
    answer.m_Paths = std::move(paths);
    m_FileAnswers.push_back(std::move(answer));
}

// Falls back from the owner's system to the active window's, then to the one from UseWindowSystem.
// The result may be null, and callers then skip the modal run and the block.
WindowSystem* ScriptedDialogs::SystemFor(WindowHandle owner) const
{
    if (WindowSystem* system = SystemOfWindow(owner))
    {
        return system;
    }
    if (WindowSystem* system = SystemOfWindow(m_hActive))
    {
        return system;
    }
    return m_pSystem;
}

bool ScriptedDialogs::StaysOpen(WindowSystem::ModalRun* run)
{
    if (!m_WhileOpen.empty())
    {
        std::function<void()> step = std::move(m_WhileOpen.front());
        m_WhileOpen.pop_front();
        step();
    }
    // Without a run there is nothing that could end, so the dialog counts as still open.
    return !run || !run->Ended();
}

int ScriptedDialogs::MessageBox(WindowHandle owner, std::string_view text, std::string_view caption, uint32_t type)
{
    std::optional<WindowSystem::ModalRun> run;
    std::optional<WindowSystem::InputBlock> block; // as a native one, it keeps the windows below from input
    if (WindowSystem* system = SystemFor(owner))
    {
        run.emplace(*system);
        // A box asked for while the runs are ending is neither recorded nor shown. It also
        // consumes no scripted answer.
        if (run->Ended())
        {
            return DismissedAnswer(type);
        }
        // The block is made only after the ended check, so a box that is never shown never blocks
        // input.
        block.emplace(*system);
    }
    // Recorded before the WhileOpen step runs, so the step can already see this box in Boxes().
    m_Boxes.push_back({owner, std::string(text), std::string(caption), type});
    int answer = DismissedAnswer(type);
    if (!m_BoxAnswers.empty())
    {
        answer = m_BoxAnswers.front();
        m_BoxAnswers.pop_front();
    }
    // The scripted answer is consumed even when the run ended meanwhile, so the next box takes the
    // answer after it.
    return StaysOpen(run ? &*run : nullptr) ? answer : DismissedAnswer(type);
}

ScriptedDialogs::FileAnswer ScriptedDialogs::NextFileAnswer()
{
    if (m_FileAnswers.empty())
    {
        return {};
    }
    FileAnswer answer = std::move(m_FileAnswers.front());
    m_FileAnswers.pop_front();
    return answer;
}

bool ScriptedDialogs::OpenFile(const FileDialogRequest& request, std::vector<std::string>& paths)
{
    paths.clear();
    std::optional<WindowSystem::ModalRun> run;
    std::optional<WindowSystem::InputBlock> block; // as a native one, it keeps the windows below from input
    if (WindowSystem* system = SystemFor(request.m_hOwner))
    {
        if (run.emplace(*system).Ended())
        {
            return false;
        }
        block.emplace(*system);
    }
    m_FileRequests.push_back(request);
    // The answer is taken before the step, so an ended dialog still uses up its scripted answer.
    FileAnswer answer = NextFileAnswer();
    if (!StaysOpen(run ? &*run : nullptr))
    {
        return false;
    }
    paths = answer.m_Paths;
    return answer.m_bChosen;
}

bool ScriptedDialogs::SaveFile(const FileDialogRequest& request, std::string& path)
{
    path.clear();
    std::optional<WindowSystem::ModalRun> run;
    std::optional<WindowSystem::InputBlock> block; // as a native one, it keeps the windows below from input
    if (WindowSystem* system = SystemFor(request.m_hOwner))
    {
        if (run.emplace(*system).Ended())
        {
            return false;
        }
        block.emplace(*system);
    }
    m_FileRequests.push_back(request);
    FileAnswer answer = NextFileAnswer();
    if (!StaysOpen(run ? &*run : nullptr) || !answer.m_bChosen)
    {
        return false;
    }
    // m_bChosen is true only for a non-empty path list, so front() exists. Any further paths are
    // ignored.
    path = answer.m_Paths.front();
    return true;
}

bool ScriptedDialogs::BrowseFolder(WindowHandle owner, std::string_view startFolder, std::string_view,
                                   std::string& path)
{
    path.clear();
    std::optional<WindowSystem::ModalRun> run;
    std::optional<WindowSystem::InputBlock> block; // as a native one, it keeps the windows below from input
    if (WindowSystem* system = SystemFor(owner))
    {
        if (run.emplace(*system).Ended())
        {
            return false;
        }
        block.emplace(*system);
    }
    // Only the start folder is recorded; the title parameter is unnamed and not kept.
    m_FolderStarts.emplace_back(startFolder);
    FileAnswer answer = NextFileAnswer();
    if (!StaysOpen(run ? &*run : nullptr) || !answer.m_bChosen)
    {
        return false;
    }
    path = answer.m_Paths.front();
    return true;
}

} // namespace platform
