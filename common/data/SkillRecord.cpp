/*
 * Binds a skill record to the data format, loads it, brings its values into range and resets it to
 * defaults, and looks up the rule for a skill kind. BindFields binds the members in a fixed order
 * and adds m_dLearnLevelFactor only from format 96 on. Load reads through those bindings, fills
 * that double from the old int field for older files, and calls Validate only when the reader
 * checks values. SetDefaults clears the record, runs Validate, then sets a hit rate of 100.
 */
#include "SkillRecord.h"

#include "common/data/ProjectData.h"

#include <iterator>

namespace
{

// The targets of the kinds: 自分 0, 相手 1, 時間 2, 地形 3.
constexpr SkillKindRule kKindRules[] = {
    {1, 1, 1, 1}, {1, 1, 1, 1}, {0, 1, 1, 1}, {0, 1, 1, 1}, {2, 0, 1, 0}, {0, 1, 0, 1}, {3, 1, 1, 0},
};

} // namespace

SkillKindRule SkillKindRuleOf(int kind)
{
    // A negative kind or one past the seven entries gets a fallback rule whose first field is -1.
    if (kind < 0 || kind >= static_cast<int>(std::size(kKindRules)))
    {
        return {-1, 1, 1, 1};
    }
    return kKindRules[kind];
}

SkillRecord::SkillRecord()
{
    BindFields(kDataFormatVersion);
}

void SkillRecord::BindFields(int32_t version)
{
    // Clearing first makes each call start from an empty binding list, whatever version was bound
    // before.
    ClearBindings();
    BindInt(m_nSkillA, "m_nSkillA");
    BindInt(m_nSkillB, "m_nSkillB");
    BindInt(m_nSpCost, "m_nSpCost");
    BindInt(m_nCategory, "m_nCategory");
    BindInt(m_nKind, "m_nKind");
    BindInt(m_nTarget, "m_nTarget");
    BindInt(m_nAttribute, "m_nAttribute");
    BindInt(m_nHitRate, "m_nHitRate");
    BindInt(m_nPower, "m_nPower");
    BindInt(m_nCritical, "m_nCritical");
    BindInts(m_nStatChange, kParameterCount, "m_nStatChange");
    BindInt(m_nSpecial, "m_nSpecial");
    BindInt(m_nSpecialValue, "m_nSpecialValue");
    BindInt(m_bQuick, "m_bQuick");
    BindInt(m_nGraphic, "m_nGraphic");
    BindInt(m_nColor, "m_nColor");
    BindInt(m_nLearnRate, "m_nLearnRate");
    BindInt(m_nLearnRateFactor, "m_nLearnRateFactor");
    BindInt(m_nLearnLevelMin, "m_nLearnLevelMin");
    BindInt(m_nLearnLevelMax, "m_nLearnLevelMax");
    BindInt(m_nLearnLevelFactorOld, "m_nLearnLevelFactorOld");
    // Files older than 96 hold no double here; Load then fills it from m_nLearnLevelFactorOld.
    if (VersionAtLeast(version, 96))
    {
        BindDouble(m_dLearnLevelFactor, "m_dLearnLevelFactor");
    }
    BindString(m_strName, "m_strName");
    BindString(m_strText, "m_strText");
    BindString(m_strSound, "m_strSound");
    BindString(m_strSkillD, "m_strSkillD");
}

bool SkillRecord::Load(DataReader& in)
{
    if (!LoadRecord(in))
    {
        return false;
    }
    if (!VersionAtLeast(in.Version(), 96))
    {
        // For example, a version-95 file with m_nLearnLevelFactorOld 3 gives m_dLearnLevelFactor
        // 3.0.
        m_dLearnLevelFactor = m_nLearnLevelFactorOld;
    }
    if (in.ChecksValues())
    {
        Validate();
    }
    return true;
}

void SkillRecord::Validate()
{
    // Only a negative kind is corrected; a kind past the rule table stays and gets
    // SkillKindRuleOf's fallback.
    if (m_nKind < 0)
    {
        m_nKind = 0;
    }
    // The fit uses System's table sizes at the moment of the call, so it depends on System as
    // loaded then.
    FitIndex(m_nCategory, System.m_SkillCategory.Count());
    FitIndex(m_nAttribute, System.m_Attribute.Count());
}

void SkillRecord::SetDefaults()
{
    // Validate runs after the clear so category and attribute are fitted to System's tables; the
    // hit rate is set last, outside Validate.
    ClearRecord(*this);
    Validate();
    m_nHitRate = 100;
}
