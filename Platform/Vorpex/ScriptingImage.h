#pragma once
// Images (the assemblies classes belong to) and the one domain.
//
// An image is made the first time a class names it; classes register in
// their image under namespace and name when their record is complete.
// Generic instances are not registered by name: looking up "List`1" answers
// the generic definition, as reflection over an assembly would.

#include <string>
#include <unordered_map>
#include <vector>

namespace Nuvra::Vorpex
{
class ScriptingClass;

// The core library's image name.
inline constexpr const char* kCoreLibraryImageName = "mscorlib.dll";

class ScriptingImage
{
public:
    explicit ScriptingImage(std::string name) : m_Name(std::move(name)) {}

    const char* GetName() const { return m_Name.c_str(); }
    // Null when absent.
    ScriptingClass* FindClass(const char* namespaceName, const char* name) const;
    void AddClass(ScriptingClass* klass);
    // Every registered class, in registration order.
    const std::vector<ScriptingClass*>& GetClasses() const { return m_Classes; }

private:
    std::string m_Name;
    std::vector<ScriptingClass*> m_Classes;
    std::unordered_map<std::string, ScriptingClass*> m_ClassesByFullName;
};

struct ScriptingDomain
{
    std::string m_Name;
};

// The image of that name, made when missing. Call under the registry lock.
ScriptingImage* GetOrCreateImage(const char* name);
// The image of that name, also tried with ".dll" appended; null when absent.
ScriptingImage* FindImage(const char* name);
ScriptingImage* GetCoreLibraryImage();
ScriptingDomain* GetRootDomain();
} // namespace Nuvra::Vorpex
