// SPDX-License-Identifier: MIT
#include "platform/pointer_motion.h"

#include <GL/freeglut.h>

// Only motion is registered on a desktop; the second callback goes unused.
void register_pointer_motion(void (*motion)(int x, int y), void (*)(int dx, int dy)) {
    glutPassiveMotionFunc(motion);
}
