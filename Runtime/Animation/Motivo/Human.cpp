/*
 * Puts hand and human records into their default state; the constructors delegate to the init
 * functions, so a new record and a reinitialised one get the same values.
 */
#include "Runtime/Animation/Motivo/Human.h"

namespace Nuvra::Motivo
{
namespace
{
constexpr float kDefaultTwist = 0.5f;
constexpr float kDefaultStretch = 0.05f;
} // namespace

Hand::Hand()
{
    HandInit(*this);
}

Human::Human()
{
    HumanInit(*this);
}

void HandInit(Hand& hand)
{
    // Absence needs -1 because 0 is a valid node index.
    for (int32_t& node : hand.m_HandBoneIndex)
        node = -1;
}

void HumanInit(Human& human)
{
    human.m_RootX = xform();
    human.m_Skeleton.Set(nullptr);
    human.m_SkeletonPose.Set(nullptr);
    human.m_LeftHand.Set(nullptr);
    human.m_RightHand.Set(nullptr);
    human.m_Handles.m_Count = 0;
    human.m_Handles.m_Data.Set(nullptr);
    human.m_ColliderArray.m_Count = 0;
    human.m_ColliderArray.m_Data.Set(nullptr);
    for (int32_t bone = 0; bone < kHumanBoneCount; ++bone)
    {
        human.m_HumanBoneIndex[bone] = -1;
        human.m_ColliderIndex[bone] = -1;
        // Dividing by the table's sum turns the default weights into shares of the whole body.
        human.m_HumanBoneMass[bone] = kHumanBoneMassDefaults[bone] / kHumanBoneMassSum;
    }
    // The scalars and flags from here on have no initialiser in the struct, so a field added there
    // without one needs a line here.
    human.m_Scale = 1.0f;
    human.m_ArmTwist = kDefaultTwist;
    human.m_ForeArmTwist = kDefaultTwist;
    human.m_UpperLegTwist = kDefaultTwist;
    human.m_LegTwist = kDefaultTwist;
    human.m_ArmStretch = kDefaultStretch;
    human.m_LegStretch = kDefaultStretch;
    human.m_FeetSpacing = 0.0f;
    human.m_HasLeftHand = false;
    human.m_HasRightHand = false;
    human.m_HasTDoF = false;
}
} // namespace Nuvra::Motivo
