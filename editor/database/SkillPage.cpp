/*
 * Edits the skill table through the record-page machinery it inherits. The constructor binds every
 * control to a field of m_Current, so each bound control edits a copy of the selected record. The
 * row text and the category combo read the global System's skill categories. After each dialog
 * setup, UpdateEnabledByKind applies the kind's rule: it may force the target and untick or
 * disable the controls that the kind excludes.
 */
#include "editor/database/SkillPage.h"

#include "common/data/DatabaseVocabulary.h"
#include "common/window/WindowBase.h"
#include "platform/window/ControlMessages.h"

namespace
{

// "%s-%s": the name of the skill's category (empty for a category the System lacks) and the skill's name.
void SkillRowText(std::string& out, int, const SkillRecord& record)
{
    // Reads the global System, not the System page's working copy, so renamed categories appear
    // here only after a save.
    const CheckedVector<CategoryEntry>& categories = ::System.m_SkillCategory;
    // A category index outside the System's list gives an empty name. For example, category 5 with
    // three categories gives "-" followed by the skill's name.
    bool known = record.m_nCategory >= 0 && record.m_nCategory < categories.Count();
    out = (known ? categories.At(record.m_nCategory).m_strName : std::string()) + "-" + record.m_strName;
}

} // namespace

// &SkillRecord::m_nSkillB is handed to the base with the table, the file and the row text.
SkillPage::SkillPage(DatabaseSheet& sheet)
    : EffectRecordPage(kIdSkillPage, sheet, SkillTable, kPathSkill, kIdSkillList, &SkillRecord::m_nSkillB,
                       SkillRowText)
{
    UseClassProcedure(this);
    BuildNameLists();

    // One numeric control: its edit id, the field of m_Current it edits, its range and its spin
    // control's id.
    struct Field
    {
        int m_nId;
        int32_t* m_pValue;
        int m_nMinimum;
        int m_nMaximum;
        int m_nSpin;
    };
    // The bindings point into m_Current. It is only ever assigned over, never replaced, so these
    // pointers stay valid for the page's lifetime.
    const Field fields[] = {
        {1152, &m_Current.m_nSpCost, 0, 99, 1153},
        {kIdEffectHitRate, &m_Current.m_nHitRate, 0, 999, 1141},
        {kIdSkillPower, &m_Current.m_nPower, -999, 999, 11082},
        {kIdEffectCritical, &m_Current.m_nCritical, 0, 999, 1138},
        {1130, &m_Current.m_nSpecialValue, 0, 999, 1087},
        {1142, &m_Current.m_nLearnRate, 0, 100, 1143},
        {1144, &m_Current.m_nLearnRateFactor, 0, 100, 1145},
        {1146, &m_Current.m_nLearnLevelMin, 0, 100, 1147},
        {1148, &m_Current.m_nLearnLevelMax, 0, 100, 1149},
    };
    // The first kParameterCount slots are the stat changes; the fields above follow in table
    // order.
    m_Numbers.resize(kParameterCount + static_cast<int>(std::size(fields)));
    for (int k = 0; k < kParameterCount; ++k)
    {
        m_Numbers.At(k).Binding().Set(kEffectValueIds[k], &m_Current.m_nStatChange[k], -999, 999, 0,
                                      kEffectValueSpins[k], 1);
    }
    // Continues after the stat slots. With kParameterCount at 8, the SP cost would sit in slot 8
    // and the last learn-level field in slot 16.
    int n = kParameterCount;
    for (const Field& field : fields)
    {
        m_Numbers.At(n++).Binding().Set(field.m_nId, field.m_pValue, field.m_nMinimum, field.m_nMaximum, 0,
                                        field.m_nSpin, 1);
    }
    m_Factors.resize(1);
    // The learning penalty is the only double, ranging from 0.0 to 100.0 in steps of 0.1.
    m_Factors.At(0).Binding().Set(kIdSkillPenalty, &m_Current.m_dLearnLevelFactor, 0.0, 100.0, 0, 1151, 0.1);
    m_Texts.resize(3);
    m_Texts.At(0).Binding().Set(kIdEffectName, &m_Current.m_strName, 8, 1);
    m_Texts.At(1).Binding().Set(kIdEffectText, &m_Current.m_strText, 38, 1);
    m_Texts.At(2).Binding().Set(kIdEffectSound, &m_Current.m_strSound, kMaxPathBytes, 0);
    m_Checks.resize(1);
    m_Checks.At(0).Binding().Set(kIdSkillQuick, &m_Current.m_bQuick);
    m_Combos.resize(7);
    // Category, attribute and graphic take their items from the page's item lists; the other
    // combos take fixed word tables.
    m_Combos.At(0).Binding().Set(kIdEffectCategory, &m_Current.m_nCategory, &m_CategoryItems, 0, nullptr);
    m_Combos.At(1).Binding().SetItemTable(kIdEffectKind, &m_Current.m_nKind, SkillKindNames.Words().data(), 0);
    m_Combos.At(2).Binding().SetItemTable(kIdSkillTarget, &m_Current.m_nTarget, SkillTargetNames.Words().data(), 0);
    m_Combos.At(3).Binding().Set(kIdEffectAttribute, &m_Current.m_nAttribute, &m_AttributeItems, 0, nullptr);
    m_Combos.At(4).Binding().SetItemTable(1079, &m_Current.m_nSpecial, SkillSpecialNames.Words().data(), 0);
    m_Combos.At(5).Binding().Set(kIdEffectGraphic, &m_Current.m_nGraphic, &m_GraphicItems, 0, nullptr);
    m_Combos.At(6).Binding().SetItemTable(kIdEffectColour, &m_Current.m_nColor, SkillColorNames.Words().data(), 0);
    BindEffectControls();
}

int SkillPage::OnInitDialog(uintptr_t wParam, intptr_t lParam)
{
    DialogBase::OnInitDialog(wParam, lParam);
    AttachRecordList();
    AttachBound(m_Numbers, m_Factors, m_Texts, m_Checks, m_Combos);
    AttachEffectControls();
    // FinishInitDialog loads the selected record and fills the controls, so the kind rule below
    // sees the kind actually shown.
    FinishInitDialog();
    UpdateEnabledByKind();
    return 0;
}

std::vector<std::string> SkillPage::CategoryNames() const
{
    return EntryNames(::System.m_SkillCategory);
}

void SkillPage::UpdateEnabledByKind()
{
    // A negative target in the rule leaves the target combo as it is.
    SkillKindRule rule = SkillKindRuleOf(ShownKind());
    if (rule.m_nTarget >= 0)
    {
        ComboOf(kIdSkillTarget).SelectData(rule.m_nTarget);
    }
    // A kind that forbids quick use unticks the box directly on the window, before the box is
    // disabled.
    if (!rule.m_bQuick)
    {
        AppWindowSystem->SendMessage(AppWindowSystem->GetDlgItem(Handle(), kIdSkillQuick), platform::kBmSetCheck, 0,
                                     0);
    }
    EnableIds({kIdSkillQuick}, rule.m_bQuick);
    EnableIds({kIdSkillPower}, rule.m_bPower);
    EnableIds({kIdEffectAttribute, kIdEffectCritical}, rule.m_bOthers);
    // The effect values are governed by the same flag as attribute and critical.
    for (int id : kEffectValueIds)
    {
        EnableIds({id}, rule.m_bOthers);
    }
}
