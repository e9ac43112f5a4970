#pragma once
// UnloadAssetBundle: takes a loaded bundle apart again: out of the manager,
// its serialized files' objects destroyed (or, when they are to stay,
// detached from the files), the bundle object destroyed, the files closed,
// the archive unmounted and freed, and its folder given back to the
// download cache or deleted. Main thread.
//
//   UnloadAssetBundle(bundle, true);    // the bundle's loaded objects go too

namespace Nuvra
{
class AssetBundle;

void UnloadAssetBundle(AssetBundle* bundle, bool unloadAllLoadedObjects);
} // namespace Nuvra
