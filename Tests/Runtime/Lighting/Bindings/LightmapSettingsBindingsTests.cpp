// The LightmapSettings internal calls driven through the managed API over
// the current lightmap settings. Uses the binary's scripting runtime.

#include "Platform/Vorpex/InternalCalls.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Runtime/Lighting/LightmapSettings.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Textures/Texture2D.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "ScriptingAPI/Lighting/LightmapSettings.h"
#include "Tests/Runtime/Scripting/CatchManaged.h"
#include "Tests/Runtime/Scripting/InternalCallNameList.h"

#include <gtest/gtest.h>

namespace Nuvra::Testing
{
namespace
{
using NuvraEngine::LightmapData;
using ManagedLightmapSettings = NuvraEngine::LightmapSettings;

// Drives the static managed lightmap calls against a settings object that the fixture creates and
// places in the manager table, then compares the stored native list with the managed records.
// Three textures serve as lightmaps, and Pair turns their indices into managed records. The main
// test is one sequence: the list stored by its first step is what the refused call must leave
// untouched, and later steps replace and then empty it. The scripting runtime must already be
// running, as nothing here starts it.
class LightmapSettingsBindingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Settings = static_cast<LightmapSettings*>(
            ProduceObject(LightmapSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        // Defaults are set before the object goes into the table, so it is in a known state once
        // it becomes current.
        m_Settings->ResetToDefaults();
        SetManagerInTable(kLightmapSettingsIndex, m_Settings);
        // The loop variable is a reference to the pointer, so the assignment fills the array slot
        // itself.
        for (Texture2D*& texture : m_Textures)
        {
            texture = static_cast<Texture2D*>(Texture2D::Produce(kMemBaseObject, kCreateObjectDefault));
            RegisterRuntimeObject(texture);
        }
    }
    void TearDown() override
    {
        // The slot is cleared before the settings are destroyed, so the table does not hold a
        // pointer to a dead object.
        SetManagerInTable(kLightmapSettingsIndex, nullptr);
        DestroySingleObject(m_Settings);
        // Unlike an ID-based cleanup, this destroys all three pointers unconditionally, so a test
        // that destroys a texture must put a live one back in its slot.
        for (Texture2D* texture : m_Textures)
            DestroySingleObject(texture);
    }

    NuvraEngine::Texture2D* Wrap(int index)
    {
        return static_cast<NuvraEngine::Texture2D*>(GetOrCreateScriptingWrapper(m_Textures[index]));
    }
    // A negative index stands for no texture: Pair(0, -1) gives a record with texture 0 as its
    // light map and null as its directional one.
    LightmapData* Pair(int color, int indirect)
    {
        LightmapData* data = LightmapData::New();
        data->m_Light = color >= 0 ? Wrap(color) : nullptr;
        data->m_Dir = indirect >= 0 ? Wrap(indirect) : nullptr;
        return data;
    }

    // Owned by the fixture; the manager table only refers to it between SetUp and TearDown.
    LightmapSettings* m_Settings = nullptr;
    Texture2D* m_Textures[3] = {};
};
} // namespace

TEST(LightmapSettingsBindingsCompleteness, BothLightmapCallsAreRegistered)
{
    const auto listed = ScriptingTests::ReadListedInternalCallNames();
    const auto calls = listed.find("NuvraEngine.LightmapSettings");
    ASSERT_NE(calls, listed.end());
    // Pins the listed calls to the getter and the setter; a further listed call needs this number
    // changed.
    EXPECT_EQ(calls->second.size(), 2u);
    for (const std::string& name : calls->second)
        EXPECT_TRUE(Vorpex::IsInternalCallRegistered(name.c_str())) << "not registered: " << name;
}

TEST_F(LightmapSettingsBindingsTest, ScriptsReplaceTheListWholeAndReadFreshRecords)
{
    System::ArrayOf<LightmapData*>* maps = Vorpex::NewArray<LightmapData*>(2);
    (*maps)[0] = Pair(0, -1);
    (*maps)[1] = Pair(1, 2);
    ManagedLightmapSettings::set_lightmaps(maps);
    ASSERT_EQ(m_Settings->GetLightmaps().size(), 2u);
    // Texture 2 was given only as the second record's directional map, so finding it here shows
    // that both the element order and the field mapping survived.
    EXPECT_EQ(m_Settings->GetLightmaps()[1].m_IndirectLightmap.Dereference(), m_Textures[2]);

    // The list is read twice without a change in between, to tell equal content from shared record
    // objects.
    System::ArrayOf<LightmapData*>* first = ManagedLightmapSettings::get_lightmaps();
    System::ArrayOf<LightmapData*>* second = ManagedLightmapSettings::get_lightmaps();
    ASSERT_EQ(first->GetLength(), 2);
    // Comparing pointers works because wrapping the same texture again returns the wrapper it
    // already has.
    EXPECT_EQ((*first)[0]->m_Light, Wrap(0));
    EXPECT_EQ((*first)[0]->m_Dir, nullptr);
    EXPECT_EQ((*first)[1]->m_Dir, Wrap(2));
    // Each read builds new records: they differ from those of the other read and from the ones the
    // script passed in.
    EXPECT_NE((*first)[0], (*second)[0]);
    EXPECT_NE((*first)[0], (*maps)[0]);

    // A null third element is refused by index and the stored list stays.
    System::ArrayOf<LightmapData*>* broken = Vorpex::NewArray<LightmapData*>(3);
    (*broken)[0] = Pair(2, -1);
    (*broken)[1] = Pair(2, -1);
    // The two valid elements use texture 2 while the stored first record uses texture 0. A setter
    // that stored elements before meeting the null at index 2 would therefore show up in the size
    // or in the first record below.
    const ScriptingTests::RaisedException raised =
        ScriptingTests::CatchManaged([&] { ManagedLightmapSettings::set_lightmaps(broken); });
    EXPECT_EQ(raised.m_ClassName, "NullReferenceException");
    EXPECT_EQ(raised.m_Message, "Element 2 is null");
    ASSERT_EQ(m_Settings->GetLightmaps().size(), 2u);
    EXPECT_EQ(m_Settings->GetLightmaps()[0].m_Lightmap.Dereference(), m_Textures[0]);

    // A destroyed texture is stored as none; a null array empties the list.
    System::ArrayOf<LightmapData*>* one = Vorpex::NewArray<LightmapData*>(1);
    (*one)[0] = Pair(1, -1);
    // The record in the array was built while this texture was alive, so it still holds the
    // wrapper of an object that is now gone.
    DestroySingleObject(m_Textures[1]);
    // A fresh texture refills the slot for TearDown. It is a different object, so the record must
    // not resolve to it.
    m_Textures[1] = static_cast<Texture2D*>(Texture2D::Produce(kMemBaseObject, kCreateObjectDefault));
    RegisterRuntimeObject(m_Textures[1]);
    ManagedLightmapSettings::set_lightmaps(one);
    ASSERT_EQ(m_Settings->GetLightmaps().size(), 1u);
    EXPECT_EQ(m_Settings->GetLightmaps()[0].m_Lightmap.Dereference(), nullptr);
    ManagedLightmapSettings::set_lightmaps(nullptr);
    EXPECT_TRUE(m_Settings->GetLightmaps().empty());
    // With nothing stored the getter returns an array of length zero, not null.
    EXPECT_EQ(ManagedLightmapSettings::get_lightmaps()->GetLength(), 0);
}
} // namespace Nuvra::Testing
