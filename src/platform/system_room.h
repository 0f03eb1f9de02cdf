// How much more memory the system lets this process have (system_room.cc).
#pragma once

#include <cstdint>

constexpr int64_t kSystemRoomUnbounded = INT64_MAX;

// Bytes the process may still map under its limits; kSystemRoomUnbounded without a limit.
// Reads the process's own figures: meant for each few megabytes taken, not for each block.
int64_t SystemRoomLeft();
