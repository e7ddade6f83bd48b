// ThreadCount: the threads of the host's own process, for the check that the plug-in
// leaves none behind once it is unloaded (ixhost --check-unload, `expect workers`).
#pragma once

namespace ix::host {

// The threads this process has now; -1 when the system does not tell.
int ProcessThreadCount();

} // namespace ix::host
