#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/Object.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace Nuvra::Testing
{
namespace
{
// The registered classes as the class list gives them: ID, name, base ID in
// parentheses, "abstract" for abstract classes.
constexpr const char* kExpectedClassList =
    "0 `Object` abstract; 1 `GameObject` (18); 2 `Component` (18); 3 `LevelGameManager` (9) abstract; "
    "4 `Transform` (2); 5 `TimeManager` (6); 6 `GlobalGameManager` (9) abstract; 8 `Behaviour` (2) abstract; "
    "9 `GameManager` (0) abstract; 11 `AudioManager` (6); 13 `InputManager` (6); 18 `EditorExtension` (0); "
    "19 `Physics2DSettings` (6); 20 `Camera` (8); 21 `Material` (130); 23 `MeshRenderer` (25); "
    "25 `Renderer` (2) abstract; 27 `Texture` (130) abstract; 28 `Texture2D` (27); 30 `GraphicsSettings` (6); "
    "33 `MeshFilter` (2); 43 `Mesh` (130); 47 `QualitySettings` (6); 48 `Shader` (49); 49 `TextAsset` (130); "
    "50 `Rigidbody2D` (2); 53 `Collider2D` (8) abstract; 54 `Rigidbody` (2); 55 `PhysicsManager` (6); "
    "56 `Collider` (2) abstract; 57 `Joint` (2) abstract; 61 `BoxCollider2D` (53); 62 `PhysicsMaterial2D` (130); "
    "64 `MeshCollider` (56); 65 `BoxCollider` (56); 74 `AnimationClip` (207); 78 `TagManager` (6); "
    "81 `AudioListener` (180); 82 `AudioSource` (180); 83 `AudioClip` (271); 84 `RenderTexture` (27); "
    "88 `ParticleEmitter` (2) abstract; 89 `Cubemap` (28); 90 `Avatar` (130); 91 `AnimatorController` (93); "
    "92 `GUILayer` (8); 93 `RuntimeAnimatorController` (130) abstract; 94 `ScriptMapper` (6); 95 `Animator` (320); "
    "96 `TrailRenderer` (25); 98 `DelayedCallManager` (6); 102 `TextMesh` (2); 104 `RenderSettings` (3); "
    "108 `Light` (8); 109 `CGProgram` (49); 111 `Animation` (8); 114 `ScriptBehaviour` (8); 115 `ScriptAsset` (49); "
    "116 `ScriptAssemblyManager` (6); 117 `Texture3D` (27); 119 `Projector` (8); 124 `FlareLayer` (8); "
    "128 `Font` (130); 129 `PlayerSettings` (6); 130 `NamedObject` (18) abstract; 131 `GUITexture` (133); "
    "132 `GUIText` (133); 133 `GUIElement` (8) abstract; 134 `PhysicMaterial` (130); 135 `SphereCollider` (56); "
    "136 `CapsuleCollider` (56); 137 `SkinnedMeshRenderer` (25); 141 `BuildSettings` (6); "
    "143 `CharacterController` (56); 144 `CharacterJoint` (57); 147 `ResourceManager` (6); "
    "148 `NetworkView` (8); 149 `NetworkManager` (6); 150 `PreloadData` (130); 155 `MasterServerInterface` (6); "
    "157 `LightmapSettings` (3); 180 `AudioBehaviour` (8) abstract; 198 `ParticleSystem` (2); "
    "199 `ParticleSystemRenderer` (25); 207 `Motion` (130) abstract; 212 `SpriteRenderer` (25); "
    "213 `Sprite` (130); 224 `RectTransform` (4); 271 `SampleClip` (130); "
    "300 `RuntimeInitializeOnLoadManager` (6); 320 `DirectorPlayer` (8) abstract";

struct ExpectedClass
{
    int32_t m_ClassID;
    std::string m_Name;
    int32_t m_BaseClassID; // 0 when the list gives none
    bool m_IsAbstract;
};

// Parses "<id> `<name>`[ (<base>)][ abstract]" items separated by "; ".
std::vector<ExpectedClass> ParseExpectedClassList()
{
    std::vector<ExpectedClass> classes;
    const std::string text = kExpectedClassList;
    size_t start = 0;
    while (start < text.size())
    {
        size_t end = text.find(';', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string item = text.substr(start, end - start);
        start = end + 1;

        ExpectedClass row{};
        row.m_ClassID = std::stoi(item);
        const size_t nameStart = item.find('`') + 1;
        row.m_Name = item.substr(nameStart, item.find('`', nameStart) - nameStart);
        const size_t base = item.find('(');
        row.m_BaseClassID = base != std::string::npos ? std::stoi(item.substr(base + 1)) : 0;
        row.m_IsAbstract = item.find("abstract") != std::string::npos;
        classes.push_back(row);
    }
    return classes;
}

ClassRegistry& Registry()
{
    return GetClassRegistry();
}

TEST(ClassRegistry, EveryRowOfTheClassListIsRegisteredWithItsNameBaseAndKind)
{
    std::vector<ExpectedClass> expected = ParseExpectedClassList();
    ASSERT_EQ(expected.size(), 91u);
    // The list leaves the asset bundle out; this engine registers it so
    // that stored bundle objects can be made from files.
    expected.push_back(ExpectedClass{142, "AssetBundle", 130, false});
    // Nor does it list the light-probe asset, which scenes' lightmap settings
    // reference and which is read from files like any asset.
    expected.push_back(ExpectedClass{258, "LightProbes", 130, false});
    // Nor the component that gives one camera a sky of its own.
    expected.push_back(ExpectedClass{45, "CameraSkyOverride", 8, false});
    // Nor procedural materials, their textures and the archive they share.
    expected.push_back(ExpectedClass{185, "ProceduralMaterial", 21, false});
    expected.push_back(ExpectedClass{186, "ProceduralTexture", 27, false});
    expected.push_back(ExpectedClass{187, "SubstanceArchive", 130, false});
    EXPECT_EQ(Registry().GetRegisteredClassCount(), expected.size());
    for (const ExpectedClass& row : expected)
    {
        SCOPED_TRACE(row.m_Name);
        const ClassRegistryEntry* entry = Registry().FindClassRegistryEntry(row.m_ClassID);
        ASSERT_NE(entry, nullptr);
        EXPECT_STREQ(entry->m_Name, row.m_Name.c_str());
        EXPECT_EQ(entry->m_IsAbstract, row.m_IsAbstract);
        EXPECT_EQ(Registry().GetSuperClassID(row.m_ClassID), row.m_BaseClassID);
        EXPECT_EQ(Registry().ClassIDFromName(row.m_Name.c_str()), row.m_ClassID);
        // Abstract classes have no factory: nothing can be made of them.
        if (row.m_IsAbstract)
        {
            EXPECT_EQ(entry->m_Factory, nullptr);
        }
        // A class is its own derivative, and everything derives from Object.
        EXPECT_TRUE(Registry().IsDerivedFrom(row.m_ClassID, row.m_ClassID));
        EXPECT_TRUE(Registry().IsDerivedFrom(row.m_ClassID, 0));
    }
}

TEST(ClassRegistry, IsDerivedFromFollowsTheBaseChainOnly)
{
    struct Case
    {
        int32_t m_ClassID;
        int32_t m_BaseClassID;
        bool m_Expected;
    };
    const Case cases[] = {
        {224, 4, true},    // RectTransform derives from Transform
        {4, 224, false},
        {224, 2, true},    // ... and from Component
        {61, 53, true},    // BoxCollider2D from Collider2D
        {65, 53, false},   // BoxCollider is no 2D collider
        {65, 56, true},
        {91, 130, true},   // AnimatorController -> RuntimeAnimatorController -> NamedObject
        {78, 9, true},     // TagManager -> GlobalGameManager -> GameManager
        {78, 18, false},   // managers do not derive from EditorExtension
        {1, 2, false},     // a game object is no component
        {7, 7, false},     // 7 is not registered
        // IDs outside the matrix answer false instead of reading past it.
        {400, 0, false},
        {-3, 0, false},
        {0, 400, false},
        {1 << 20, 18, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.m_ClassID << " from " << c.m_BaseClassID);
        EXPECT_EQ(Registry().IsDerivedFrom(c.m_ClassID, c.m_BaseClassID), c.m_Expected);
    }
}

TEST(ClassRegistry, FindAllDerivedClassesListsAscendingAndCanOmitAbstractClasses)
{
    dynamic_array<int32_t> concrete(kMemTempAlloc);
    Registry().FindAllDerivedClasses(2, concrete, true);
    const std::vector<int32_t> concreteComponents(concrete.begin(), concrete.end());
    const std::vector<int32_t> expectedConcrete = {2,   4,   20,  23,  33, 45,  50,  54,  61,  64,  65,  81,
                                                   82,  92,  95,  96,  102, 108, 111, 114, 119, 124, 131, 132,
                                                   135, 136, 137, 143, 144, 148, 198, 199, 212, 224};
    EXPECT_EQ(concreteComponents, expectedConcrete);

    dynamic_array<int32_t> all(kMemTempAlloc);
    all.push_back(-7); // output is appended to
    Registry().FindAllDerivedClasses(25, all, false);
    const std::vector<int32_t> renderers(all.begin(), all.end());
    EXPECT_EQ(renderers, (std::vector<int32_t>{-7, 23, 25, 96, 137, 199, 212}));
}

TEST(ClassRegistry, LookUpsOfUnknownClassesGiveNeutralAnswers)
{
    EXPECT_EQ(Registry().ClassIDFromName("NavMeshAreas"), -1);
    EXPECT_EQ(Registry().ClassIDFromName("NuvraAdsSettings"), -1);
    EXPECT_EQ(Registry().ClassIDFromName("transform"), -1); // names compare exactly
    EXPECT_EQ(Registry().ClassIDFromName(EngineString("Transform")), 4);
    EXPECT_STREQ(Registry().GetClassName(7), "");
    EXPECT_EQ(Registry().FindClassRegistryEntry(156), nullptr);
    EXPECT_EQ(Registry().GetSuperClassID(18), 0);
    EXPECT_EQ(Registry().GetSuperClassID(130), 18);
    EXPECT_EQ(ProduceObject(7, 0, kMemBaseObject, kCreateObjectDefault), nullptr);
    EXPECT_EQ(ProduceObject(25, 0, kMemBaseObject, kCreateObjectDefault), nullptr); // abstract Renderer
}

TEST(ClassRegistryOrder, RegisteringAClassRegistersItsMissingAncestorsFirst)
{
    ClassRegistry registry;
    registry.EnsureClassRegistered(78); // TagManager, nothing else registered yet

    EXPECT_EQ(registry.GetRegisteredClassCount(), 4u);
    // Each entry was added after its base, so every base link is in place.
    const ClassRegistryEntry* tagManager = registry.FindClassRegistryEntry(78);
    ASSERT_NE(tagManager, nullptr);
    ASSERT_NE(tagManager->m_Base, nullptr);
    EXPECT_EQ(tagManager->m_Base->m_ClassID, 6);
    ASSERT_NE(tagManager->m_Base->m_Base, nullptr);
    EXPECT_EQ(tagManager->m_Base->m_Base->m_ClassID, 9);
    ASSERT_NE(tagManager->m_Base->m_Base->m_Base, nullptr);
    EXPECT_EQ(tagManager->m_Base->m_Base->m_Base->m_ClassID, 0);
    EXPECT_EQ(tagManager->m_Base->m_Base->m_Base->m_Base, nullptr);
}

int g_CallOrder[4];
int g_CallCount = 0;
void FirstRegister(ClassRegistry& registry)
{
    registry.AddClassToRegistry(5, -1, "First", nullptr, false);
}
void SecondRegister(ClassRegistry& registry)
{
    registry.AddClassToRegistry(5, -1, "Second", nullptr, false);
}
void InitializeFive()
{
    g_CallOrder[g_CallCount++] = 5;
}
void InitializeThree()
{
    g_CallOrder[g_CallCount++] = 3;
}

TEST(ClassRegistryOrder, ADuplicateRegistrationCallbackIsReportedAndTheLaterOneWins)
{
    ClassRegistry registry;
    ConsoleCapture console;
    LogCapture log;
    registry.SetClassRegistrationCallback(5, &FirstRegister, nullptr, nullptr, nullptr);
    EXPECT_TRUE(log.Entries().empty());
    registry.SetClassRegistrationCallback(5, &SecondRegister, &InitializeFive, nullptr, nullptr);
    registry.SetClassRegistrationCallback(3, nullptr, &InitializeThree, nullptr, nullptr);

    const std::vector<LogCapture::Entry> entries = log.Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].m_Message, "ClassID: 5 is already registered. ClassID's have to be unique");
    EXPECT_EQ(entries[0].m_Mode, 0x8011u);

    registry.InitializeClasses();
    EXPECT_STREQ(registry.GetClassName(5), "Second");
    // Initialize callbacks run in ascending class ID.
    g_CallCount = 0;
    registry.CallClassInitializeCallbacks();
    ASSERT_EQ(g_CallCount, 2);
    EXPECT_EQ(g_CallOrder[0], 3);
    EXPECT_EQ(g_CallOrder[1], 5);
}

TEST(ClassRegistryOrder, ADuplicateAddKeepsTheFirstEntryAndALaterNameTakesTheNameOver)
{
    ClassRegistry registry;
    const ClassRegistryEntry* first = registry.AddClassToRegistry(10, -1, "Ten", nullptr, false);
    const ClassRegistryEntry* again = registry.AddClassToRegistry(10, -1, "Other", nullptr, true);
    EXPECT_EQ(first, again);
    EXPECT_STREQ(registry.GetClassName(10), "Ten");
    registry.AddClassToRegistry(12, -1, "Ten", nullptr, false);
    EXPECT_EQ(registry.ClassIDFromName("Ten"), 12);
}
TEST(ClassRegistryLookup, EntriesAreFoundByIDInsideAndBeyondTheClassTable)
{
    ClassRegistry registry;
    const ClassRegistryEntry* first = registry.AddClassToRegistry(0, -1, "Zero", nullptr, true);
    const ClassRegistryEntry* last = registry.AddClassToRegistry(kClassLimit - 1, 0, "Last", nullptr, false);
    const ClassRegistryEntry* beyond = registry.AddClassToRegistry(kClassLimit, 0, "Beyond", nullptr, false);
    // The base of a row at the table's end is found by the same look-up.
    EXPECT_EQ(last->m_Base, first);
    EXPECT_EQ(beyond->m_Base, first);

    struct Case
    {
        int32_t m_ClassID;
        const ClassRegistryEntry* m_Expected;
    };
    const Case cases[] = {
        {0, first},
        {kClassLimit - 1, last},
        {kClassLimit, beyond},
        {1, nullptr},               // inside the table, never registered
        {kClassLimit + 1, nullptr}, // beyond it, never registered
        {-1, nullptr},              // no class has a negative ID
        {std::numeric_limits<int32_t>::min(), nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_ClassID);
        EXPECT_EQ(registry.FindClassRegistryEntry(c.m_ClassID), c.m_Expected);
        EXPECT_EQ(registry.IsClassRegistered(c.m_ClassID), c.m_Expected != nullptr);
    }
}
} // namespace
} // namespace Nuvra::Testing
