/*
 * Helpers shared by the map editor windows and their chip palettes, working on a DialogBase's
 * usable client area, scroll bars, tool bar and menus. PlaceViewOverClient moves the view control
 * over the usable area and attaches the window's bitmap again at that size; PlaceMapView and the
 * size handling in ChipPaletteWindowProc build on it. UpdateMapScrollBars sets the ranges and
 * pages, then reads the positions back into the viewport. The menu helpers change the given menu
 * or a copy, and MarkUndoRedo shows the menu bar again only when an item's marks changed.
 */
#include "editor/stage/MapWindowParts.h"

#include "editor/framework/MenuMarks.h"
#include "editor/resources/StageEditorIds.h"
#include "platform/window/ScrollBarModel.h"

#include <algorithm>

void PlaceViewOverClient(DialogBase& window)
{
    platform::WindowSystem* system = window.System();
    if (platform::NativeWindow* view = system ? system->Resolve(system->GetDlgItem(window.Handle(), kIdMapView)) : nullptr)
    {
        view->SetWindowRect({window.OriginX(), window.OriginY(), window.UsableWidth(), window.UsableHeight()});
    }
    BitmapControl& picture = window.Picture();
    // The bitmap is bound and attached again at the new size, so its canvas matches the view after
    // each placement.
    picture.Binding().Set(kIdMapView, window.UsableWidth(), window.UsableHeight());
    picture.Attach(&window, picture.Binding());
}

void PlaceMapView(DialogBase& window, StageViewport& viewport)
{
    PlaceViewOverClient(window);
    // The viewport takes the same usable size the view was just given.
    viewport.m_nClientWidth = window.UsableWidth();
    viewport.m_nClientHeight = window.UsableHeight();
}

void UpdateMapScrollBars(DialogBase& window, int columns, int rows, StageViewport& viewport)
{
    struct Bar
    {
        ScrollBar& m_Bar;
        int m_nCells;
        int m_nPixels;
    };
    // Columns go with the horizontal bar and the width, rows with the vertical bar and the height;
    // a missing bar is skipped.
    for (const Bar& bar : {Bar{window.HorizontalBar(), columns, window.UsableWidth()},
                           Bar{window.VerticalBar(), rows, window.UsableHeight()}})
    {
        if (!bar.m_Bar.Handle())
        {
            continue;
        }
        platform::ScrollInfo info;
        info.m_nMask = platform::kSifRange | platform::kSifPage;
        info.m_nMin = 0;
        // Range 0 to cells - 1: 40 columns give 0..39, and 0 cells give a maximum of -1.
        info.m_nMax = bar.m_nCells - 1;
        // The page counts whole cells only: a view 10.5 cells wide gives 10, and a negative size
        // gives 0.
        info.m_nPage = static_cast<uint32_t>(std::max(bar.m_nPixels / kMapCellSize, 0));
        platform::SetScrollInfo(bar.m_Bar.Handle(), platform::kSbCtl, info, true);
    }
    // The positions are read back after the new range and page are set, since those can move them.
    ReadMapScrollPosition(window, viewport);
}

void ReadMapScrollPosition(DialogBase& window, StageViewport& viewport)
{
    if (window.HorizontalBar().Handle())
    {
        viewport.m_nScrollColumn = ScrollBarPosition(window.HorizontalBar());
    }
    if (window.VerticalBar().Handle())
    {
        viewport.m_nScrollRow = ScrollBarPosition(window.VerticalBar());
    }
}

int ScrollBarPosition(ScrollBar& bar)
{
    platform::ScrollInfo info;
    info.m_nMask = platform::kSifPos;
    // No bar, or a failed query, reads as position 0.
    if (!bar.Handle() || !platform::GetScrollInfo(bar.Handle(), platform::kSbCtl, info))
    {
        return 0;
    }
    return info.m_nPos;
}

void SetScrollBarPage(ScrollBar& bar, int page)
{
    if (!bar.Handle())
    {
        return;
    }
    platform::ScrollInfo info;
    info.m_nMask = platform::kSifPage;
    info.m_nPage = static_cast<uint32_t>(std::max(page, 0));
    platform::SetScrollInfo(bar.Handle(), platform::kSbCtl, info, true);
}

intptr_t ChipPaletteWindowProc(DialogBase& palette, int& scrollRow, platform::WindowHandle window, uint32_t message,
                               uintptr_t wParam, intptr_t lParam)
{
    // The base handles the message first; its result decides the repaint for messages not named
    // below.
    int handled = palette.OnMessage(window, message, wParam, lParam);
    switch (message)
    {
    case platform::kWmVScroll:
        if (palette.VerticalBar().Handle())
        {
            // The palette's row follows the bar's position after each vertical scroll.
            scrollRow = ScrollBarPosition(palette.VerticalBar());
        }
        handled = 1;
        break;
    case platform::kWmSize:
        if (palette.IsInitialised())
        {
            PlaceViewOverClient(palette);
            // The page becomes the number of whole cells that fit in the new height.
            SetScrollBarPage(palette.VerticalBar(), palette.UsableHeight() / kMapCellSize);
        }
        handled = 1;
        break;
    case platform::kWmClose:
        // Returned before the repaint below; nothing here closes the palette.
        return 1;
    default:
        break;
    }
    // Every handled message except destroy repaints the palette.
    if (handled && message != platform::kWmDestroy)
    {
        palette.OnPaint();
    }
    return handled;
}

void ShowWithPalettes(DialogBase& window, const std::vector<DialogBase*>& palettes, int show)
{
    window.Show(show);
    for (DialogBase* palette : palettes)
    {
        palette->Show(show);
    }
}

void ApplyMenuBar(WindowBase& window, const platform::Menu& menu)
{
    platform::NativeWindow* native = window.Native();
    if (platform::NativeFrame* frame = native ? native->Frame() : nullptr)
    {
        frame->SetMenuBar(&menu);
    }
}

void MarkUndoRedo(WindowBase& window, platform::Menu& menuBar, bool undo, bool redo)
{
    // The tool bar buttons are set on every call; the menu bar is applied again only when an item
    // changed.
    SetButtonState(window.GetToolBar(), kCmdUndo, false, undo);
    SetButtonState(window.GetToolBar(), kCmdRedo, false, redo);
    bool changed = SetItemMarks(menuBar, kCmdUndo, false, !undo);
    // changed stands on the right of ||, so the redo item is marked even when the undo item
    // already changed.
    changed = SetItemMarks(menuBar, kCmdRedo, false, !redo) || changed;
    if (changed)
    {
        ApplyMenuBar(window, menuBar);
    }
}

platform::Menu MarkMapEventPopup(const platform::Menu& popup, bool onEvent, bool clipboard, bool onMap)
{
    // Works on a copy, so the given pop-up is left unchanged.
    platform::Menu marked = popup;
    for (platform::MenuItem& item : marked.m_Items)
    {
        if (!onMap)
        {
            // Off the map, every item with a command is greyed, and items with command 0 are set
            // not greyed.
            item.m_bGrayed = item.m_nCommand != 0;
            continue;
        }
        switch (item.m_nCommand)
        {
        case kCmdEventEdit:
        case kCmdEventCut:
        case kCmdEventCopy:
        case kCmdEventDelete:
            item.m_bGrayed = !onEvent;
            break;
        case kCmdEventPaste:
            item.m_bGrayed = !clipboard;
            break;
        // Commands not named above keep the greyed state they had in the given pop-up.
        default:
            break;
        }
    }
    return marked;
}
