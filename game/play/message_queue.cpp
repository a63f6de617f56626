// SPDX-License-Identifier: MIT
// Message queue updates.
#include "game/play/message_queue.h"

MessageQueue message_queue;
MessageQueue alert_queue;

void post_alert(const std::string& text, float hold_time, float delay) {
    ScreenMessage m;
    m.alpha = 1.0f;
    m.fade_step = 0.1f;
    m.x = 0.05f;
    m.y = 0.8f;
    m.hold_time = hold_time;
    m.delay = delay;
    m.text = text;
    alert_queue.post(m);
}

void MessageQueue::update(float seconds) {
    if (messages_.empty()) return;
    ScreenMessage& m = messages_.front();
    if (m.delay > 0.0f) {
        m.delay -= seconds;
    } else if (m.hold_time > 0.0f) {
        m.hold_time -= seconds;
    } else if (m.alpha > 0.0f) {
        // The fade is counted in updates, not seconds: updates come at most 30 times a
        // second, so a fade step of 0.1 always takes about a third of a second or more.
        m.alpha -= m.fade_step;
    } else {
        messages_.pop_front();
    }
}
