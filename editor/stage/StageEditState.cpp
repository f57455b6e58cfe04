/*
 * Defines the editor-wide StageEdit object and the tool-state changes that run when a stage view
 * starts and when the palette or tool switches. ResetTools sets the active tool state back to its
 * start values and rewrites the enemy and event palette slots; SwitchPalette stores the active
 * state in its slot before it loads another.
 */
#include "editor/stage/StageEditState.h"

#include "common/services/Log.h"

#include <algorithm>
#include <new>

StageEditState StageEdit;

// The probe wraps GetFreePhysicalMemory until SetFreeMemoryProbe replaces it; every enemy pick
// starts as -1, none.
StageEditState::StageEditState() : m_FreeMemoryProbe([] { return uint64_t{GetFreePhysicalMemory()}; })
{
    for (auto& row : m_PickedEnemy)
    {
        row.fill(-1);
    }
    ResetTools(false);
}

void StageEditState::Reset(const StageRecord& stage)
{
    // Only whether the stage has placed events matters here.
    ResetTools(!stage.m_Event.empty());
}

void StageEditState::ResetTools(bool stageHasEvents)
{
    m_nPalette = kPaletteMapChip;
    m_nTool = kToolPen;
    m_nPenMode = kToolPen;
    m_nPltNum = 0;
    m_nPickX = -1;
    m_nPickY = -1;
    m_nBlockWidth = 1;
    m_nBlockHeight = 1;
    m_pEditedEvent = nullptr;
    m_pEditedPlacement = nullptr;

    // An empty slot: pen, entry -1, row -1 and a 0 x 0 block. The map chip slot and m_nPaletteRow
    // are not reset.
    const PaletteSlot none{0, 0, -1, -1, 0, 0};
    m_Slot[kPaletteEnemy] = none;
    m_Slot[kPaletteEvent] = stageHasEvents ? PaletteSlot{0, 0, 0, 0, 1, 1} : none;
}

void PaletteToolState::SetPenMode(int32_t n)
{
    m_nTool = n;
    // Tools past 3, such as kPenModePicking, change the tool but keep the last drawing pen mode.
    if (n >= kToolPen && n < kToolCount)
    {
        m_nPenMode = n;
    }
}

void PaletteToolState::SwitchPalette(int32_t palette)
{
    if (palette == m_nPalette || palette < 0 || palette >= kPaletteCount)
    {
        return;
    }
    // An active palette out of range is not stored.
    if (m_nPalette >= 0 && m_nPalette < kPaletteCount)
    {
        m_Slot[m_nPalette] = {m_nTool, m_nPenMode, m_nPltNum, m_nPaletteRow, m_nBlockWidth, m_nBlockHeight};
    }
    const PaletteSlot& slot = m_Slot[palette];
    m_nTool = slot.m_nTool;
    m_nPenMode = slot.m_nPenMode;
    m_nPltNum = slot.m_nPltNum;
    m_nPaletteRow = slot.m_nPaletteRow;
    m_nBlockWidth = slot.m_nBlockWidth;
    m_nBlockHeight = slot.m_nBlockHeight;
    m_nPalette = palette;
}

int StageEditState::BlockWidth() const
{
    // Example: a width of 100 reads as 64, and -3 reads as 0.
    return std::clamp(m_nBlockWidth, 0, kMaxBlockSide);
}

int StageEditState::BlockHeight() const
{
    return std::clamp(m_nBlockHeight, 0, kMaxBlockSide);
}
