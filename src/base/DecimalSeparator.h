// The decimal separator of the user's regional settings, which the value texts of
// fractional numbers use (Readings.h). Read afresh at every call (the user locale on
// Windows, the C library's current numeric locale elsewhere), so a change shows without
// restarting the host.
#pragma once

namespace ix::base {

// A single byte; '.' when the setting cannot be read or is not a single byte.
char DecimalSeparator();

} // namespace ix::base
