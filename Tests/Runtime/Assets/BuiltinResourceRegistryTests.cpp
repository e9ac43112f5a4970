// The built-in resource registry: rows found by exact name and class ID,
// read from the built-in resources file only when first asked for, the
// restricted names before registration, and the one message for every miss.

#include "Runtime/Assets/BuiltinResourceRegistry.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Text/Font.h"
#include "Tests/Runtime/Assets/SceneLoadFixture.h"
#include "Tests/Runtime/Objects/StandInClasses.h"
#include "Tests/Runtime/Serialize/EveryKindObject.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace Nuvra::Testing
{
namespace
{
// The fixture puts a small file where the registry expects the built-in resources and gives each
// test its own registry. A test chooses which objects the file holds, while the registry's rows
// come from RegisterBuiltinResources, so a row may well point at an object that the file lacks.
class BuiltinResourceRegistryTest : public SceneLoadFixture
{
protected:
    // The built-in resources file with the given objects at their identifiers.
    void WriteResourceFile(const std::vector<std::pair<int64_t, Object*>>& objects)
    {
        SerializedFileWriter writer(kSerializedFileCurrentVersion, false, true);
        // The writer takes references, so the objects must stay alive until WriteToFile has
        // returned.
        for (const auto& [identifier, object] : objects)
            writer.AddObject(*object, identifier);
        const std::string path = m_Folder.Path("nuvra default resources");
        ASSERT_TRUE(writer.WriteToFile(path.c_str()));
        // The key is in lower case while the registry reports "Library/nuvra default resources";
        // requests made with the capital still reach this file.
        m_Manager->SetPathRemap("library/nuvra default resources", path.c_str());
        // The given objects are used up here: callers pass fresh ones and must not touch them
        // afterwards. With the originals gone, GetResource has to read from the file.
        for (const auto& [identifier, object] : objects)
            DestroySingleObject(object);
    }
    // The default font's three rows and the soft texture.
    void WriteFontRows()
    {
        // The identifiers must agree with the registry's rows. 10100, 10102 and 10103 are the
        // material, font and texture of "Arial.ttf", and 10001 is the texture "Soft.psd".
        WriteResourceFile({{10100, MakeTestObject<Material>()},
                           {10102, MakeTestObject<Font>()},
                           {10103, MakeTestObject<StandInTexture2D>()},
                           {10001, MakeTestObject<StandInTexture2D>()}});
    }
    // Builds the expected message for a name: Missing("cube.fbx") gives "The resource cube.fbx
    // could not be loaded from the resource file!".
    static std::string Missing(const char* name)
    {
        return std::string("The resource ") + name + " could not be loaded from the resource file!";
    }

    // Starts with no rows and no file path, which is the state the test of requests before
    // registration relies on.
    BuiltinResourceRegistry m_Registry;
};

TEST_F(BuiltinResourceRegistryTest, OneNameServesEachOfItsClassesAndABaseClassFindsNothing)
{
    WriteFontRows();
    m_Registry.RegisterBuiltinResources();
    EXPECT_EQ(m_Registry.GetResourceFilePath(), "Library/nuvra default resources");

    LogCapture log;
    Object* font = m_Registry.GetResource(ClassIDs::Font, "Arial.ttf");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->GetClassID(), ClassIDs::Font);
    // The texture row was not asked for, so it was not read.
    EXPECT_EQ(FindInObjectIDMap(m_Registry.GetResourceInstanceID(ClassIDs::Texture2D, "Arial.ttf")), nullptr);

    Object* material = m_Registry.GetResource(ClassIDs::Material, "Arial.ttf");
    Object* texture = m_Registry.GetResource(ClassIDs::Texture2D, "Arial.ttf");
    ASSERT_NE(material, nullptr);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(material->GetClassID(), ClassIDs::Material);
    EXPECT_EQ(texture->GetClassID(), ClassIDs::Texture2D);
    EXPECT_EQ(m_Registry.GetResource(ClassIDs::Font, "Arial.ttf"), font) << "a second request gives the same object";
    EXPECT_TRUE(log.Entries().empty());

    // The base class of the texture row is no row of its own.
    EXPECT_EQ(m_Registry.GetResource(ClassIDs::Texture, "Arial.ttf"), nullptr);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].m_Message, "The resource Arial.ttf could not be loaded from the resource file!");
}

TEST_F(BuiltinResourceRegistryTest, InstanceIDsAnswerBeforeAnyLoadAndNamesKeepTheirCase)
{
    WriteFontRows();
    m_Registry.RegisterBuiltinResources();
    LogCapture log;
    const int32_t soft = m_Registry.GetResourceInstanceID(ClassIDs::Texture2D, "Soft.psd");
    EXPECT_NE(soft, 0);
    EXPECT_EQ(FindInObjectIDMap(soft), nullptr) << "answered without reading the file";
    // An unknown name gives 0 without a message. Only GetResource reports a miss.
    EXPECT_EQ(m_Registry.GetResourceInstanceID(ClassIDs::Texture2D, "Nothing.psd"), 0);
    EXPECT_EQ(m_Registry.GetResourceInstanceID(ClassIDs::Mesh, "cube.fbx"), 0);
    // The file written above holds no mesh at all, yet this ID is not 0: the answer comes from the
    // table and says nothing about whether a load would succeed.
    EXPECT_NE(m_Registry.GetResourceInstanceID(ClassIDs::Mesh, "Cube.fbx"), 0);
    EXPECT_TRUE(log.Entries().empty());

    // The persistent manager knows the pair, so the ID is the one a load uses.
    EXPECT_EQ(soft, m_Manager->PathAndPathIDToInstanceID("Library/nuvra default resources", 10001));
    Object* texture = m_Registry.GetResource(ClassIDs::Texture2D, "Soft.psd");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetInstanceID(), soft);

    // The capture has been open since before the ID queries and the good load, so the single entry
    // below belongs to this request alone.
    EXPECT_EQ(m_Registry.GetResource(ClassIDs::Mesh, "cube.fbx"), nullptr);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].m_Message, Missing("cube.fbx"));
}

TEST_F(BuiltinResourceRegistryTest, AStoredObjectOfAnotherClassOrAMissingObjectGivesTheMessage)
{
    // The font's row holds a texture; the material's row holds nothing.
    WriteResourceFile({{10102, MakeTestObject<StandInTexture2D>()}});
    m_Registry.RegisterBuiltinResources();
    LogCapture log;
    EXPECT_EQ(m_Registry.GetResource(ClassIDs::Font, "Arial.ttf"), nullptr);
    EXPECT_EQ(m_Registry.GetResource(ClassIDs::Material, "Arial.ttf"), nullptr);
    // A wrong class and a missing object end in the same message, so the log does not tell the two
    // apart.
    ASSERT_EQ(log.Entries().size(), 2u);
    EXPECT_EQ(log.Entries()[0].m_Message, Missing("Arial.ttf"));
    EXPECT_EQ(log.Entries()[1].m_Message, Missing("Arial.ttf"));
}

TEST_F(BuiltinResourceRegistryTest, BeforeRegistrationOnlyTheRestrictedNamesReachTheMessage)
{
    WriteFontRows();
    LogCapture log;
    // Neither this name nor the shader's on the next line is in the restricted list below, so both
    // give null and leave the log empty.
    EXPECT_EQ(m_Registry.GetResource(ClassIDs::Font, "Arial.ttf"), nullptr);
    EXPECT_EQ(m_Registry.GetResource(ClassIDs::Shader, "Internal-ErrorShader.shader"), nullptr);
    EXPECT_TRUE(log.Entries().empty()) << "unrestricted names are refused silently";

    const char* restricted[] = {"Internal-Halo.shader", "Internal-GUITexture.shader", "Soft.psd",
                                "UI/UI-Default.shader", "UI/UI-DefaultFont.shader",   "Normal-Diffuse.shader"};
    // Each name is asked for as a Texture2D, even the shaders. The message still comes, so before
    // registration the name decides and not the class.
    for (const char* name : restricted)
        EXPECT_EQ(m_Registry.GetResource(ClassIDs::Texture2D, name), nullptr) << name;
    // An assertion and not an expectation, because the loop below indexes six entries.
    ASSERT_EQ(log.Entries().size(), 6u);
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(log.Entries()[i].m_Message, Missing(restricted[i]));
    EXPECT_TRUE(m_Registry.GetResourceFilePath().empty());
}

TEST_F(BuiltinResourceRegistryTest, UnloadingDestroysWhatWasReadAndEmptiesTheTable)
{
    WriteFontRows();
    m_Registry.RegisterBuiltinResources();
    Object* font = m_Registry.GetResource(ClassIDs::Font, "Arial.ttf");
    ASSERT_NE(font, nullptr);
    // Remembered before unloading, since the font must not be followed once it is destroyed.
    const int32_t fontID = font->GetInstanceID();
    m_Registry.UnloadAllResources();
    EXPECT_EQ(FindInObjectIDMap(fontID), nullptr);
    EXPECT_EQ(m_Registry.GetEntryCount(), 0u);

    // The path and the unrestricted access stay: a request reaches the message.
    EXPECT_EQ(m_Registry.GetResourceFilePath(), "Library/nuvra default resources");
    LogCapture log;
    // "WarningSign.psd" is not one of the restricted names, so an unregistered registry would have
    // refused it in silence. That it is reported shows that unloading does not undo the
    // registration's open access, although no rows are left.
    EXPECT_EQ(m_Registry.GetResource(ClassIDs::Texture2D, "WarningSign.psd"), nullptr);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].m_Message, Missing("WarningSign.psd"));
}
} // namespace
} // namespace Nuvra::Testing
