#pragma once
// Helpers for the persistent-manager and loading tests: files of stand-in
// objects (the Texture2D stand-in, which has a factory in the test binary)
// written at given path IDs, with optional external references.
//
//   TemporaryFolder folder;
//   WriteStandInFile(folder.Path("level0"), {1, 2, 3});

#include "Runtime/Files/FileOperations.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "Tests/Runtime/Objects/StandInClasses.h"
#include "Tests/Runtime/Serialize/EveryKindObject.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace Nuvra
{
// Writes one object of classT per path ID; answers the path.
template <class T = Testing::StandInTexture2D>
std::string WriteObjectFile(const std::string& path, const std::vector<int64_t>& pathIDs,
                            std::initializer_list<const char*> externals = {})
{
    SerializedFileWriter writer(kSerializedFileCurrentVersion, false, true);
    for (const char* external : externals)
        writer.AddExternalReference(external);
    std::vector<Object*> objects;
    for (int64_t pathID : pathIDs)
    {
        Object* object = MakeTestObject<T>();
        objects.push_back(object);
        writer.AddObject(*object, pathID);
    }
    EXPECT_TRUE(writer.WriteToFile(path.c_str()));
    for (Object* object : objects)
        DestroySingleObject(object);
    return path;
}

inline std::string WriteStandInFile(const std::string& path, const std::vector<int64_t>& pathIDs,
                                    std::initializer_list<const char*> externals = {})
{
    return WriteObjectFile<Testing::StandInTexture2D>(path, pathIDs, externals);
}

inline bool ReadWholeFile(const std::string& path, dynamic_array<uint8_t>& bytes)
{
    bytes.resize(GetFileLength(path.c_str()));
    return ReadFromFile(path.c_str(), bytes.data(), 0, bytes.size());
}
} // namespace Nuvra
