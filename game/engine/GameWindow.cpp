/*
 * Holds the game's main window and handles its messages: the platform calls MainWindowProc, which
 * forwards each one to GameWindow.WindowProc. Create sets the layout, makes the window at a fixed
 * spot and then centres it. An ordinary close asks the game's boxes first, then starts the
 * termination deadline and the game end before the window is destroyed. Destruction stops the
 * music, closes both game threads, sends the editor its end report and posts the quit that ends
 * the main loop. Custom messages let other threads have music, boxes and frames served on the main
 * thread.
 */
#include "game/engine/GameWindow.h"

#include "common/services/Log.h"
#include "common/sound/BgmManager.h"
#include "game/engine/GameDialogs.h"
#include "game/engine/MusicRequests.h"
#include "game/engine/SaveUnderWay.h"
#include "game/engine/TestPlay.h"
#include "game/engine/Thread.h"
#include "platform/core/TerminationDeadline.h"

GameMainWindow GameWindow;

namespace
{
// Where the window is made before it is centred.
constexpr int kInitialX = 100;
constexpr int kInitialY = 100;
} // namespace

intptr_t MainWindowProc(platform::WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    return GameWindow.WindowProc(window, message, wParam, lParam);
}

platform::WindowHandle MainWindowHandle()
{
    return GameWindow.Handle();
}

bool GameMainWindow::Create(platform::WindowSystem& system)
{
    SetWindowSystem(&system);
    Init(0, nullptr, nullptr, MainWindowProc);
    WriteErrorLog("E");
    SetLayout(kGameScreenWidth, kGameScreenHeight, 100, 100, kGameScreenWidth, kGameScreenHeight, kGameWindowStyle, 0,
              0, 0, 0, 0);
    WriteErrorLog("F");
    if (!FrameWindow::Create("", kInitialX, kInitialY))
    {
        return false;
    }
    CenterOnDesktop();
    return true;
}

intptr_t GameMainWindow::WindowProc(platform::WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    // Every message first updates the key state in m_Keys, before any case below can return.
    platform::OnKeyMessage(m_Keys, message, wParam);
    switch (message)
    {
    case platform::kWmCreate:
    case platform::kWmMove:
    case platform::kWmSize:
    case platform::kWmActivateApp:
    case platform::kWmGetMinMaxInfo:
        OnMessage(window, message, wParam, lParam);
        return 0;
    case platform::kWmDestroy:
        OnMessage(window, message, wParam, lParam);
        OnDestroy();
        return 0;
    case platform::kWmKeyUp:
    case platform::kWmPaint:
    case platform::kWmCommand:
    case platform::kWmMouseMove:
    case platform::kWmLButtonDown:
    case platform::kWmRButtonDown:
        return 0;
    case platform::kWmClose:
    case kWmCloseAtOnce:
        // kWmCloseAtOnce skips the boxes' consent and the deadline; an ordinary close that
        // BeginClose refuses leaves the window in place until a later close.
        if (message == kWmCloseAtOnce)
        {
            GameBoxes.BeginShutdown();
        }
        else if (!GameBoxes.BeginClose())
        {
            return 0; // after the boxes
        }
        else
        {
            // The game's close is bounded as a signal's end is: a save under way is waited for up to the bound
            // of the end's writes, and tells what became of it.
            platform::StartTerminationDeadline(platform::EndCause::Close);
            BeginGameEnd(false);
        }
        if (platform::WindowSystem* system = platform::SystemOfWindow(window))
        {
            system->DestroyWindow(window);
        }
        return 0;
    case platform::kWmKeyDown:
        // When a key handler is set it takes every key-down, so Escape closes the window only when
        // no handler is set.
        if (m_KeyHandler)
        {
            m_KeyHandler(wParam);
        }
        else if (wParam == platform::kVkEscape)
        {
            platform::PostWindowMessage(window, platform::kWmClose, 0, 0);
        }
        return 0;
    case kWmPlayMusic:
        ServeMusicRequests();
        return 0;
    case kWmShowBox:
        GameBoxes.ServeBoxes();
        return 0;
    case kWmShowFrame:
        if (m_FrameHandler)
        {
            m_FrameHandler();
        }
        return 0;
    default:
        return platform::DefWindowProc(window, message, wParam, lParam);
    }
}

void GameMainWindow::OnDestroy()
{
    WriteErrorLog("WM_DESTROY");
    // The boxes are shut down before the threads are closed, so that a game thread waiting for a
    // box is not left waiting.
    GameBoxes.BeginShutdown();
    Bgm.Stop();
    WriteErrorLog("Bgm.Stop()");
    thEvent.Close();
    WriteErrorLog("thEvent.Exit()");
    thGame.Close();
    WriteErrorLog("thGame.Exit()");
    DropMusicRequests();
    SendDataToEditor_End(1);
    WriteErrorLog("SendDataToEditor_End(TRUE);");
    // Cleared so that a kWmShowFrame still in the queue calls nothing.
    m_FrameHandler = nullptr;
    if (platform::WindowSystem* system = System())
    {
        // This quit ends the message loop that RunLoop runs.
        system->PostQuit(0);
    }
}
