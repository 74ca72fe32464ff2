#pragma once

namespace publisher {

/// What the emulator does wrong on one route, for tests. Applied in this order: wait, then close
/// the connection, answer with `status`, or send half of the real answer's body and close.
struct RouteFault {
    double delaySeconds = 0;
    bool closeConnection = false;  ///< end the connection without answering
    int status = 0;                ///< 0: the route's own status
    bool truncateBody = false;     ///< announce the whole body, send half of it
};

}  // namespace publisher
