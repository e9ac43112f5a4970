#pragma once

namespace Game
{
// The room props that break: breakable and self-removing props, the
// crumbling object and the delayed blast push.
void RegisterPropClasses();
} // namespace Game
