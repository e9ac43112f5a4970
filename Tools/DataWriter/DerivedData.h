#pragma once
// Derived data: fields the data writer computes from the built objects
// instead of reading them from documents, in one table keyed by class. A
// derivation runs once every object holds its document's values and before
// any file is written; later classes (the build settings' scene list, the
// resources catalogue) add theirs with RegisterDerivation.
//
//   RegisterDerivation(ClassIDs::PreloadData, &DerivePreloadData);   // the table's first entry
//
// The PreloadData of an ".assets" file lists every object the objects of its
// owner file ("globalgamemanagers" for "globalgamemanagers.assets", "level<n>"
// for "sharedassets<n>.assets") strongly reference, directly or through other
// objects, that lies in another file: ordered by file, then path ID. What the
// Resources catalogue (the manager of table entry 12) references is left
// out: those assets load when a script asks for them, never with the managers.

#include "Runtime/Objects/PPtr.h"
#include "Runtime/Serialize/IDCollectorFunctor.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Nuvra
{
class Object;
class TypeTree;
}

namespace Nuvra::DataWriter
{
// One asset of the Resources catalogue: its key and the built object.
struct ResourceEntry
{
    std::string m_Key;
    int32_t m_InstanceID = 0;
};

struct DerivationContext
{
    Object* m_Object = nullptr;       // the object whose fields are derived
    // The folder the files its document names resolve against: its own
    // content project's (ProjectFolderOfDocument); empty for the build's root.
    std::string m_ContentRoot;
    int32_t m_File = -1;              // its file, in writing order
    std::vector<Object*> m_OwnerObjects; // the objects of the file it describes (may be empty)
    int32_t m_OwnerFile = -1;
    // The file (writing order) and path ID of a built object; false for an
    // object outside the build.
    std::function<bool(int32_t instanceID, int32_t& file, int64_t& pathID)> m_Locate;
    // The Resources documents' assets, by document path then document order.
    const std::vector<ResourceEntry>* m_Resources = nullptr;
    // Appends bytes to the resource file written beside the object's file
    // (streamed data such as sounds) and tells the file's name, as a Data
    // folder name, and where in it the bytes start.
    std::function<void(const std::vector<uint8_t>& bytes, std::string& fileName, uint64_t& offset)> m_StoreResource;
    // The same for a texture's streamed pixels, into the ".resS" file beside
    // the object's file ("sharedassets0.assets.resS").
    std::function<void(const std::vector<uint8_t>& bytes, std::string& fileName, uint64_t& offset)> m_StoreStreamedPixels;
    // The built-in resources file's shaders as instance IDs of references
    // into that file, with their names; null without that file.
    const std::vector<std::pair<int32_t, std::string>>* m_BuiltinShaders = nullptr;
};

using Derivation = bool (*)(DerivationContext& context, std::string& error);

// Later registrations of a class replace earlier ones.
void RegisterDerivation(int32_t classID, Derivation derivation);
// The derivation of the class or of its closest base; null when none.
Derivation FindDerivation(int32_t classID);

// The built objects among the IDs, leaving out those of one file (-1: none),
// preload lists and managers: ordered by file, then path ID.
std::vector<PPtr<Object>> ListBuiltObjects(const InstanceIDSet& instanceIDs, DerivationContext& context, int32_t leftOutFile);
// What must be in memory before the object is read: what it strongly
// holds, directly or through others, and every script asset it reaches,
// however it holds it (the object itself included).
void CollectReadAheadIDs(Object& object, InstanceIDSet& instanceIDs);

bool DerivePreloadData(DerivationContext& context, std::string& error);

// Classes whose stored form differs from what documents give (a compressed
// clip stores its rotations compressed, lossily, while its document gives
// them as keys): the read-back check reads and compares the document in its
// authored form, then the object is turned into its stored form, which its
// derivation completes.
//   toAuthored: changes the document value before it is read; the token
//     it sets is handed to toStored.
//   toStored: changes the object after the check.
struct Value;
struct AuthoredForm
{
    void (*m_ToAuthored)(const TypeTree& tree, Value& value, int32_t& token) = nullptr;
    void (*m_ToStored)(Object& object, int32_t token) = nullptr;
};
// Later registrations of a class replace earlier ones; an empty form removes it.
void RegisterAuthoredForm(int32_t classID, const AuthoredForm& form);
// The form of the class itself (not of its bases); null when none.
const AuthoredForm* FindAuthoredForm(int32_t classID);

// Script components: the build makes one ScriptAsset for each script class
// its documents name ("Namespace.Class") and points every component of that
// class at it. Classes live in the program's script images, so the program
// that links them installs these two hooks; without them a script
// component is an error.
//   describe: the asset takes the class's names; false with a message for an unknown class.
//   attach: the component takes the asset as its script (and so its class's fields).
struct ScriptComponentHooks
{
    bool (*m_DescribeScript)(Object& asset, const std::string& className, std::string& error) = nullptr;
    bool (*m_AttachScript)(Object& component, Object& asset, std::string& error) = nullptr;
    // Whether the object is a script object of the managed class of that
    // name or of a class derived from it.
    bool (*m_IsScriptOfClass)(Object& object, const std::string& managedClass) = nullptr;
};
void SetScriptComponentHooks(const ScriptComponentHooks& hooks);
const ScriptComponentHooks& GetScriptComponentHooks();
} // namespace Nuvra::DataWriter
