#pragma once

// The dialog service of tests: records every box and dialog and answers from a
// script. Installed for its lifetime.
//
// Each box and dialog is a modal run of its owner's window system (else of
// the active window's, else of the one given to UseWindowSystem), as the
// native ones are, and keeps that system's windows from input while it is up
// (WindowSystem::InputBlock): while the modal runs end (the program's end), a
// box or dialog is not shown (nor recorded) and answers as closed, and one
// whose WhileOpen step brought the end answers so too.

#include "platform/window/Dialogs.h"
#include "platform/window/WindowSystem.h"

#include <deque>
#include <functional>

namespace platform
{

class ScriptedDialogs : public DialogService
{
public:
    struct Box
    {
        WindowHandle m_hOwner = nullptr;
        std::string m_strText;
        std::string m_strCaption;
        uint32_t m_nType = 0;
    };

    struct FileAnswer
    {
        bool m_bChosen = false;
        std::vector<std::string> m_Paths;
    };

    ScriptedDialogs();
    ~ScriptedDialogs() override;
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

    // Answers of the next boxes, in order; once used up a box is dismissed.
    void AnswerBoxes(std::initializer_list<int> answers) { m_BoxAnswers.insert(m_BoxAnswers.end(), answers); }
    // The next file or folder dialog chooses these paths (none: cancelled).
    void AnswerFileDialog(std::vector<std::string> paths);
    void SetActiveWindow(WindowHandle window) { m_hActive = window; }
    // The window system of a box or dialog whose owner names none.
    void UseWindowSystem(WindowSystem* system) { m_pSystem = system; }
    // The next box, file or folder dialog runs the step while it is up (after
    // it was recorded, before its answer): what happens while the author
    // looks at it, such as the end's message.
    void WhileOpen(std::function<void()> step) { m_WhileOpen.push_back(std::move(step)); }

    const std::vector<Box>& Boxes() const { return m_Boxes; }
    const std::vector<FileDialogRequest>& FileRequests() const { return m_FileRequests; }
    const std::vector<std::string>& FolderRequests() const { return m_FolderStarts; }

    int MessageBox(WindowHandle owner, std::string_view text, std::string_view caption, uint32_t type) override;
    WindowHandle ActiveWindow() override { return m_hActive; }
    bool OpenFile(const FileDialogRequest& request, std::vector<std::string>& paths) override;
    bool SaveFile(const FileDialogRequest& request, std::string& path) override;
    bool BrowseFolder(WindowHandle owner, std::string_view startFolder, std::string_view title,
                      std::string& path) override;

private:
    FileAnswer NextFileAnswer();
    WindowSystem* SystemFor(WindowHandle owner) const;
    // Runs the next WhileOpen step; false when the owner's modal runs ended meanwhile.
    bool StaysOpen(WindowSystem::ModalRun* run);

    DialogService* m_pPrevious;
    std::vector<Box> m_Boxes;
    std::deque<int> m_BoxAnswers;
    std::vector<FileDialogRequest> m_FileRequests;
    std::vector<std::string> m_FolderStarts;
    std::deque<FileAnswer> m_FileAnswers;
    WindowHandle m_hActive = nullptr;
    WindowSystem* m_pSystem = nullptr;
    std::deque<std::function<void()>> m_WhileOpen;
};

} // namespace platform
