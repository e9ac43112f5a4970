// Binding values: the evaluated values cut to the kept count, unbound
// skeleton bindings, and which controller layers carry the root-motion
// bone through their skeleton masks.

#include "Runtime/Animation/Motivo/BindingValues.h"

#include "Tests/Runtime/Animation/Motivo/MotivoTestSupport.h"
#include "Tests/Support/AvatarFixtures.h"
#include "Tests/Support/ControllerFixtures.h"

#include <gtest/gtest.h>

namespace Nuvra::Motivo
{
namespace
{
TEST(BindingValues, LayersCarryTheRootMotionBoneByTheirMasks)
{
    memory::ChainedAllocator blob;
    TOSVector tos;
    Testing::CountingAllocator allocator;
    AvatarConstant* avatar = Nuvra::Testing::BuildGenericRig(blob, tos, 3, 1);
    const uint32_t bone = avatar->m_AvatarSkeleton->m_ID[1];
    const uint32_t other = avatar->m_AvatarSkeleton->m_ID[2];

    ControllerConstant* controller = NewBlobRecord<ControllerConstant>(blob);
    Nuvra::Testing::FillRecords(controller->m_LayerArray, 5, blob);
    struct Case
    {
        std::initializer_list<SkeletonMaskElement> m_Mask;
        uint8_t m_Carries;
    };
    const Case cases[] = {
        {{}, 1},                          // no mask at all
        {{{bone, 0.5f}}, 1},              // the bone weighted
        {{{other, 1.0f}, {bone, 0.0f}}, 0}, // the bone's entry at weight 0
        {{{bone, 0.0f}, {bone, 1.0f}}, 0}, // the first entry decides
        {{{other, 1.0f}}, 0},             // the bone not in the mask
    };
    for (uint32_t i = 1; i < 5; ++i)
    {
        SkeletonMask* mask = NewBlobRecord<SkeletonMask>(blob);
        Nuvra::Testing::FillArray(mask->m_Data, cases[i].m_Mask, blob);
        controller->m_LayerArray[i]->m_SkeletonMask.Set(mask);
    }

    ValueArrayConstant* setValues = CreateValueArrayConstant(kPositionValueType, 4, allocator);
    BindingValues* values = CreateBindingValues(controller, nullptr, *setValues, 3, *avatar, allocator);
    ASSERT_EQ(values->m_LayerCount, 5u);
    for (uint32_t i = 0; i < 5; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(values->m_LayerRootMotionMask[i], cases[i].m_Carries);
    }
    EXPECT_EQ(values->m_ValueConstant->m_ValueArray.size(), 3u);
    EXPECT_EQ(values->m_DefaultValueArray->m_PositionCount, 3u);
    ASSERT_EQ(values->m_SkeletonBindingCount, 3u);
    EXPECT_EQ(values->m_SkeletonBindings[2].m_ScaleIndex, TransformBinding::kUnbound);
    DestroyBindingValues(values, allocator);

    // Without a controller: no layer flags; without a skeleton: no bindings.
    AvatarConstant* empty = NewBlobRecord<AvatarConstant>(blob);
    values = CreateBindingValues(nullptr, nullptr, *setValues, 9, *empty, allocator);
    EXPECT_EQ(values->m_LayerRootMotionMask, nullptr);
    EXPECT_EQ(values->m_SkeletonBindings, nullptr);
    EXPECT_EQ(values->m_ValueConstant->m_ValueArray.size(), 4u);
    DestroyBindingValues(values, allocator);
    DestroyValueArrayConstant(setValues, allocator);
    EXPECT_EQ(allocator.m_Live, 0);
}
} // namespace
} // namespace Nuvra::Motivo
