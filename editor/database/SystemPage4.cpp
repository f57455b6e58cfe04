/*
 * Edits the System's attribute, skill-category and item-category name lists, its BGM paths and its
 * menu-command switches. The three name lists work on copies made at construction, and Save writes
 * them back into the global System. The BGM edits and the command check boxes are bound straight
 * into ::System. Save then writes the whole System to its file, whether or not the page's window
 * was ever made.
 */
#include "editor/database/SystemPage4.h"

#include "common/data/DataFile.h"
#include "common/data/DataFilePaths.h"
#include "common/data/ProjectData.h"
#include "common/services/DialogItems.h"
#include "common/sound/BgmManager.h"
#include "editor/database/DatabaseSheet.h"
#include "editor/framework/ComboBox.h"
#include "editor/framework/EditorBitmaps.h"
#include "editor/framework/MusicFileField.h"

namespace
{

// The upper bound on rows passed for each of the three name lists.
constexpr int kMaxShownEntries = 99;

// The list's shape: numbered rows of the entries' names, the trailing row, a row always selected.
template <class Entry>
void BindNameList(ListBox<Entry>& list, int id, CheckedVector<Entry>& bound, CheckedVector<Entry>& working, int base,
                  int minimum)
{
    // There is no current record: the list edits its working copy, and the other arguments follow
    // the shape used by the table pages.
    list.Binding().Set(id, &bound, &working, nullptr, 1, minimum, kMaxShownEntries, base, 1, 0,
                       [](std::string& out, int, const Entry& entry) { out = entry.m_strName; });
}

} // namespace

SystemPage4::SystemPage4(DatabaseSheet& sheet)
    : DatabasePage(kIdSystemPage4, sheet), m_Attributes(::System.m_Attribute),
      m_SkillCategories(::System.m_SkillCategory), m_ItemCategories(::System.m_ItemCategory), m_Music(kMusicSlotCount),
      m_Commands(kMenuCommandCount)
{
    UseClassProcedure(this);
    // Attributes start at base 1, so entry 0 is never listed, and they may be emptied. Each
    // category list starts at 0 and keeps at least one entry.
    BindNameList(m_AttributeList, kIdAttributeList, ::System.m_Attribute, m_Attributes, 1, 0);
    BindNameList(m_SkillCategoryList, kIdSkillCategoryList, ::System.m_SkillCategory, m_SkillCategories, 0, 1);
    BindNameList(m_ItemCategoryList, kIdItemCategoryList, ::System.m_ItemCategory, m_ItemCategories, 0, 1);
    for (int slot = 0; slot < kMusicSlotCount; ++slot)
    {
        m_Music.At(slot).Binding().Set(kMusicSlots[slot].m_nEdit, &::System.m_strBgm[slot], kMaxPathBytes, 0);
    }
    CheckedVector<MenuCommandEntry>* menus[] = {&::System.m_FormationMenu, &::System.m_PlacementMenu,
                                                &::System.m_MapCharaMenu, &::System.m_MapMenu,
                                                &::System.m_BattleCharaMenu};
    const int lengths[] = {kFormationMenuLength, kPlacementMenuLength, kMapCharaMenuLength, kMapMenuLength,
                           kBattleCharaMenuLength};
    // box runs across all five menus, so the ids of one menu follow on from those of the one
    // before. If the first menu has 4 entries, the second menu's entry 0 uses box 4.
    int box = 0;
    for (int menu = 0; menu < 5; ++menu)
    {
        for (int entry = 0; entry < lengths[menu]; ++entry, ++box)
        {
            // Where the System's menu is shorter than its fixed length, the check box is bound to
            // m_Spare instead. Its ticks are then never written into the System.
            int32_t* value = entry < menus[menu]->Count() ? &menus[menu]->At(entry).m_bEnabled : &m_Spare[box];
            m_Commands.At(box).Binding().Set(kMenuCommandIds[box], value);
        }
    }
}

SystemPage4::~SystemPage4() = default;

int SystemPage4::OnInitDialog(uintptr_t wParam, intptr_t lParam)
{
    DialogBase::OnInitDialog(wParam, lParam);
    m_AttributeList.Attach(this, m_AttributeList.Binding());
    BindControl(&m_AttributeList);
    m_SkillCategoryList.Attach(this, m_SkillCategoryList.Binding());
    BindControl(&m_SkillCategoryList);
    m_ItemCategoryList.Attach(this, m_ItemCategoryList.Binding());
    BindControl(&m_ItemCategoryList);
    AttachBound(m_Music, m_Commands);
    m_AttributeList.SetAcceleratorsAndMenu(117, 116, 1, 1);
    m_SkillCategoryList.SetAcceleratorsAndMenu(130, 169, 1, 2);
    m_ItemCategoryList.SetAcceleratorsAndMenu(131, 174, 1, 3);
    // The activation work runs before the rows are selected and the controls filled.
    OnSetActive();
    m_AttributeList.SetCurSel(0, 1);
    m_SkillCategoryList.SetCurSel(0, 1);
    m_ItemCategoryList.SetCurSel(0, 1);
    DataToControls();
    SetInitialised(1);
    return 0;
}

bool SystemPage4::OnPageCommand(uintptr_t wParam, intptr_t)
{
    const int id = platform::LowWord(wParam);
    const int code = platform::HighWord(wParam);
    const bool clicked = code == platform::kBnClicked;
    // The name lists: the buttons, then the lists' own notifications.
    struct NameList
    {
        ListBoxBase* m_pList;
        int m_nList, m_nInsert, m_nEdit, m_nDelete;
    };
    const NameList lists[] = {
        {&m_AttributeList, kIdAttributeList, kIdAttributeInsert, kIdAttributeEdit, kIdAttributeDelete},
        {&m_SkillCategoryList, kIdSkillCategoryList, kIdSkillCategoryInsert, kIdSkillCategoryEdit,
         kIdSkillCategoryDelete},
        {&m_ItemCategoryList, kIdItemCategoryList, kIdItemCategoryInsert, kIdItemCategoryEdit, kIdItemCategoryDelete},
    };
    for (int n = 0; n < 3; ++n)
    {
        const NameList& list = lists[n];
        if (id == list.m_nInsert && clicked)
        {
            list.m_pList->InsertNew();
        }
        else if (id == list.m_nDelete && clicked)
        {
            list.m_pList->Delete(-1);
        }
        else if ((id == list.m_nEdit && clicked) || (id == list.m_nList && code == platform::kLbnDblClk))
        {
            if (n == 0)
            {
                EditEntry(m_AttributeList, m_pAttributeDialog, kIdAttributeTypeDialog);
            }
            else
            {
                // Set before the shared category dialog holder is used: 0 for skill categories, 1
                // for item categories.
                m_nCategorySelector = n - 1;
                EditEntry(n == 1 ? m_SkillCategoryList : m_ItemCategoryList, m_pCategoryDialog, kIdCategoryTypeDialog);
            }
        }
        else if (id == list.m_nList && code == platform::kLbnSelChange)
        {
            list.m_pList->StoreSelected();
            // The list is refilled only when the selection is a real entry row.
            if (list.m_pList->GetDataPos() != -1)
            {
                list.m_pList->Refill();
            }
        }
    }
    for (int slot = 0; slot < kMusicSlotCount; ++slot)
    {
        if (id == kMusicSlots[slot].m_nBrowse && clicked)
        {
            BrowseBgm(slot);
        }
        else if (id == kMusicSlots[slot].m_nPlay && clicked)
        {
            PlayBgm(slot);
        }
    }
    // Always true: no command of this page ends the command early.
    return true;
}

template <class Dialog, class Entry>
void SystemPage4::EditEntry(ListBox<Entry>& list, std::unique_ptr<Dialog>& holder, int dialogId)
{
    // The dialog factory captures the symbol bitmap and the application by reference.
    const DibBitmap* symbols = Host().SharedBitmap(kBitmapSymbol);
    EditorApp* app = Sheet().Application();
    list.RunEntryDialog(holder, app, 0, 1,
                        [&](Entry& entry, ControlAnchor* anchor) {
                            return std::make_unique<Dialog>(entry, symbols, dialogId, list.OwnerWindow(), 0,
                                                            kWindowDialog, app, anchor, 1);
                        });
}

void SystemPage4::BrowseBgm(int slot)
{
    BrowseMusicFile(Handle(), kMusicSlots[slot].m_nEdit, kMaxPathBytes);
}

void SystemPage4::PlayBgm(int slot)
{
    PlayMusicFile(Handle(), kMusicSlots[slot].m_nEdit, kMaxPathBytes);
}

void SystemPage4::OnPageDestroyed()
{
    // Stops any BGM preview started by the play buttons, so it does not outlive the page.
    Bgm.Stop();
}

int SystemPage4::Save(DatabaseSaveErrors& errors)
{
    // Only a page whose window was made has controls to read. Otherwise the working copies still
    // equal the System they were copied from.
    if (Handle())
    {
        ControlsToData();
        ::System.m_Attribute = m_Attributes;
        ::System.m_SkillCategory = m_SkillCategories;
        ::System.m_ItemCategory = m_ItemCategories;
    }
    const char* path = DataFilePaths[kPathSystem];
    std::string reason;
    // The file is written on each of the two save passes of the sheet. Any failure is reported
    // under its path and gives 0.
    if (!SaveRecordFile(::System, path, &reason, SameBytes::Keep))
    {
        errors.Add(path, reason);
        return 0;
    }
    return 1;
}
