#pragma once
// The classes nuvra_assets implements (the Resources catalogue's manager,
// the asset-bundle object). The player and every test binary that links
// nuvra_assets call this next to RegisterEngineClasses(), before
// ClassRegistry::InitializeClasses.

namespace Nuvra
{
class ClassRegistry;

void RegisterAssetsClasses(ClassRegistry& registry);
void RegisterAssetsClasses();
} // namespace Nuvra
