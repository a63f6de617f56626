// SPDX-License-Identifier: MIT
// The window's events into the game: GLUT calls one fixed set of callbacks, registered once, which
// hand each event to the current mode's callback (frames.h), to the recording of a demo, or,
// while a demo replays, to nobody.
#pragma once

// Registers the callbacks with GLUT: from here on the window's events reach the mode's callbacks.
void register_glut_callbacks();

// The window's events are recorded into the demo being recorded (begin_recording) and then
// dispatched; the first reading of each frame comes from the real clocks.
void record_glut_events();

// A demo replays: the window's own events change nothing and there is no idle step.
void ignore_glut_events();
