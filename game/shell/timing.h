// SPDX-License-Identifier: MIT
// The message queues' cadence on top of the frame timing.
#pragma once

#include "game/clock/game_clock.h"

// Updates both message queues when more than 1/30 s has passed; returns the interval used, or a
// negative value when the update was skipped.
double update_messages_if_due();
