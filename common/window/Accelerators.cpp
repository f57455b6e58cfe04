/*
 * Accelerator tables are kept by id in a map built inside a function on its first use, so a table
 * can be registered during start-up before any other code has touched the map.
 * TranslateAccelerator checks one key-down message against one table and sends the command of the
 * first entry that matches.
 */
#include "common/window/Accelerators.h"

#include "platform/window/WindowSystem.h"

#include <map>
#include <memory>

namespace
{
std::map<int, std::unique_ptr<AcceleratorTable>>& Tables()
{
    static std::map<int, std::unique_ptr<AcceleratorTable>> tables;
    return tables;
}
} // namespace

void RegisterAcceleratorTable(int id, AcceleratorTable table)
{
    // Registering an id a second time replaces the earlier table and destroys it, so a pointer
    // that FindAcceleratorTable returned for that id must not be kept across the new registration.
    Tables()[id] = std::make_unique<AcceleratorTable>(std::move(table));
}

const AcceleratorTable* FindAcceleratorTable(int id)
{
    auto it = Tables().find(id);
    return it == Tables().end() ? nullptr : it->second.get();
}

bool IsKeyDown(const KeyChord& chord, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    constexpr uint32_t kModifiers = platform::kKeyShift | platform::kKeyControl | platform::kKeyAlt;
    // Only Shift, Control and Alt in lParam are compared, and they must match exactly: an entry
    // for Control+S does not fire for Control+Shift+S.
    return message == platform::kWmKeyDown && chord.m_nKey == wParam &&
           chord.m_nModifiers == (static_cast<uint32_t>(lParam) & kModifiers);
}

int TranslateAccelerator(platform::WindowHandle window, const AcceleratorTable& table, uint32_t message,
                         uintptr_t wParam, intptr_t lParam)
{
    platform::WindowSystem* system = platform::SystemOfWindow(window);
    if (message != platform::kWmKeyDown || !system)
    {
        return 0;
    }
    // Entries are checked in table order, so when two entries share a chord, only the first one's
    // command is sent.
    for (const Accelerator& entry : table)
    {
        if (IsKeyDown({entry.m_nKey, entry.m_nModifiers}, message, wParam, lParam))
        {
            system->SendMessage(window, platform::kWmCommand, platform::MakeWParam(entry.m_nCommand, 1), 0);
            return 1;
        }
    }
    return 0;
}
