/*
 * Turns the program's menu descriptions into Qt menus. FillMenu walks an item list recursively
 * into separators, submenus and actions whose triggers pass the item's command to a callback.
 * MakeMenuBar fills one drop-down per top item, and RunPopupMenu runs a pop-up in Qt's own loop
 * and returns the command chosen.
 */
#include "platform/qt/QtMenus.h"

#include "platform/qt/QtText.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <optional>

namespace platform
{

void FillMenu(QMenu* target, const std::vector<MenuItem>& items, const MenuCommand& chosen)
{
    for (const MenuItem& item : items)
    {
        if (item.m_bSeparator)
        {
            target->addSeparator();
            continue;
        }
        if (!item.m_SubItems.empty())
        {
            // A submenu item reports no command itself; its items fill the new submenu with the
            // same callback.
            FillMenu(target->addMenu(FromCp932(item.m_strText)), item.m_SubItems, chosen);
            continue;
        }
        QAction* action = target->addAction(FromCp932(item.m_strText));
        // Only a checked item becomes checkable, so unchecked items show no check mark.
        action->setCheckable(item.m_bChecked);
        action->setChecked(item.m_bChecked);
        action->setEnabled(!item.m_bGrayed);
        int command = item.m_nCommand;
        QObject::connect(action, &QAction::triggered, [chosen, command] { chosen(command); });
    }
}

QMenuBar* MakeMenuBar(QWidget* window, const Menu& menu, const MenuCommand& chosen)
{
    auto* bar = new QMenuBar(window);
    for (const MenuItem& item : menu.m_Items)
    {
        FillMenu(bar->addMenu(FromCp932(item.m_strText)), item.m_SubItems, chosen);
    }
    return bar;
}

int RunPopupMenu(QWidget* owner, const Menu& menu, Point screen, WindowSystem* system)
{
    QMenu popup(owner);
    int chosen = 0;
    // Stays 0 if the pop-up is dismissed without a choice.
    FillMenu(&popup, menu.m_Items, [&chosen](int command) { chosen = command; });
    std::optional<WindowSystem::ModalRun> run;
    if (system)
    {
        run.emplace(*system, [&popup] { popup.close(); });
        // A run that ended at once shows no menu.
        if (run->Ended())
        {
            return 0;
        }
    }
    popup.exec(QPoint(screen.m_nX, screen.m_nY));
    // An ended run yields 0 even if an item was triggered.
    return run && run->Ended() ? 0 : chosen;
}

} // namespace platform
