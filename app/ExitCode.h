#pragma once

namespace outpost {

/// What the `outpost` process tells its caller; `--help` and the README list the same.
enum ExitCode : int {
    kExitOk = 0,          ///< the run ended and everything was saved
    kExitFailed = 1,      ///< no level could be loaded, or the saved game could not be opened or written
    kExitUsage = 2,       ///< the command line is wrong, or the data directory cannot be used
    kExitDataInUse = 3,   ///< another Outpost is using the data directory
};

}  // namespace outpost
