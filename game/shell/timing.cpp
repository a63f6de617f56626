// SPDX-License-Identifier: MIT
#include "game/shell/timing.h"

#include "game/play/message_queue.h"
#include "platform/clock.h"

double update_messages_if_due() {
    const double interval = seconds_since(message_timer, perf_now);
    if (interval <= 0.0333) return -1.0;
    message_timer = perf_counter_now();
    // The two queues advance by the whole interval, so a long frame fades them in one go:
    // message_queue first, then alert_queue.
    message_queue.update(static_cast<float>(interval));
    alert_queue.update(static_cast<float>(interval));
    return interval;
}
