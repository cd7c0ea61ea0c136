#pragma once

namespace sneak::app {

// Lets the developer overlay draw every parent's view cone (yellow; red while the parent sees the child) and
// the door test's smaller cone (grey).
void RegisterViewConeGizmos();

}  // namespace sneak::app
