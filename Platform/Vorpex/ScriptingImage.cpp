/*
 * Keeps the list of images and, in each image, its classes both in registration order and in a map
 * keyed by namespace and name. Look-ups take the class registry's lock, the same one under which
 * records are made. The image list and the root domain are created on first use and stay until the
 * process ends.
 */
#include "Platform/Vorpex/ScriptingImage.h"

#include "Platform/Vorpex/ClassRegistry.h"
#include "Platform/Vorpex/CoreLibrary.h"
#include "Platform/Vorpex/ManagedObject.h"
#include "Platform/Vorpex/ScriptingClass.h"
#include "Runtime/Core/Memory/MemoryMacros.h"

#include <cstring>

namespace Nuvra::Vorpex
{
namespace
{
// The separator keeps apart pairs that a dot would merge: ("A.B", "C") and ("A", "B.C") would both
// read "A.B.C". A null part counts as empty, so null and "" name the same global namespace.
std::string KeyOf(const char* namespaceName, const char* name)
{
    std::string key = namespaceName != nullptr ? namespaceName : "";
    key += '\0'; // a separator no name contains
    key += name != nullptr ? name : "";
    return key;
}

std::vector<ScriptingImage*>& GetImages()
{
    static std::vector<ScriptingImage*>* images = NUVRA_NEW(std::vector<ScriptingImage*>, kMemScriptRuntime)();
    return *images;
}

// Walks the shared list without locking; the caller holds the registry lock, and the name must not
// be null.
ScriptingImage* FindImageLocked(const char* name)
{
    for (ScriptingImage* image : GetImages())
    {
        if (std::strcmp(image->GetName(), name) == 0)
            return image;
    }
    return nullptr;
}
} // namespace

ScriptingClass* ScriptingImage::FindClass(const char* namespaceName, const char* name) const
{
    ScopedMutexLock lock(ClassRegistry::GetLock());
    auto found = m_ClassesByFullName.find(KeyOf(namespaceName, name));
    return found != m_ClassesByFullName.end() ? found->second : nullptr;
}

// Takes no lock, unlike FindClass, so the caller must hold the registry lock while both containers
// change.
void ScriptingImage::AddClass(ScriptingClass* klass)
{
    m_Classes.push_back(klass);
    // emplace keeps an existing entry: a second class under the same key joins m_Classes, but
    // look-ups by name go on answering the first.
    m_ClassesByFullName.emplace(KeyOf(klass->m_Namespace.c_str(), klass->m_Name.c_str()), klass);
}

ScriptingImage* GetOrCreateImage(const char* name)
{
    ScopedMutexLock lock(ClassRegistry::GetLock());
    if (ScriptingImage* image = FindImageLocked(name))
        return image;
    ScriptingImage* image = NUVRA_NEW(ScriptingImage, kMemScriptRuntime)(name);
    GetImages().push_back(image);
    return image;
}

ScriptingImage* FindImage(const char* name)
{
    if (name == nullptr)
        return nullptr;
    ScopedMutexLock lock(ClassRegistry::GetLock());
    if (ScriptingImage* image = FindImageLocked(name))
        return image;
    // "Game" is tried as "Game", "Game.dll" and "Game.exe"; "Game.Core" contains a dot, so it
    // stops after "Game.Core.dll".
    if (ScriptingImage* image = FindImageLocked((std::string(name) + ".dll").c_str()))
        return image;
    // A name without an extension may also name a program.
    if (std::strchr(name, '.') != nullptr)
        return nullptr;
    return FindImageLocked((std::string(name) + ".exe").c_str());
}

ScriptingImage* GetCoreLibraryImage()
{
    // Classes register on first use; the core library's are all asked for
    // here so that look-ups by name find them.
    RegisterCoreLibraryClasses();
    return System::Object::VorpexClass()->m_Image;
}

ScriptingDomain* GetRootDomain()
{
    static ScriptingDomain* domain = NUVRA_NEW(ScriptingDomain, kMemScriptRuntime)();
    return domain;
}
} // namespace Nuvra::Vorpex
