// SPDX-License-Identifier: MIT
// platform_gl_proc in the browser: WebGL has every entry point the game looks up, some of them
// through the web GL layer; there is no swap interval to read or set (the page draws at the
// browser's pace), so those two are missing, as on a driver without the extensions.
#include "platform/gl_proc.h"

// The layer calls GL 1.5 and later functions by name.
#define GL_GLEXT_PROTOTYPES 1
#include "platform/web/gl_layer.h"
#include "platform/web/gl_layer_undef.h"

#include <cstddef>
#include <cstring>

namespace {

// The buffer object calls of the game's vertex buffer path: the layer keeps the buffers and
// draws from them (gl_layer.cpp says why).
void buffer_data(GLenum target, std::ptrdiff_t size, const void* data, GLenum usage) {
    web_glBufferData(target, GLsizeiptr(size), data, usage);
}
void blend_color(GLfloat r, GLfloat g, GLfloat b, GLfloat a) {
    glBlendColor(r, g, b, a);
}

struct Entry {
    const char* name;
    void* function;
};

const Entry entries[] = {
    {"glActiveTexture", reinterpret_cast<void*>(&web_glActiveTexture)},
    {"glClientActiveTexture", reinterpret_cast<void*>(&web_glClientActiveTexture)},
    {"glMultiTexCoord2f", reinterpret_cast<void*>(&web_glMultiTexCoord2f)},
    {"glGenBuffersARB", reinterpret_cast<void*>(&web_glGenBuffers)},
    {"glBindBufferARB", reinterpret_cast<void*>(&web_glBindBuffer)},
    {"glBufferDataARB", reinterpret_cast<void*>(&buffer_data)},
    {"glDeleteBuffersARB", reinterpret_cast<void*>(&web_glDeleteBuffers)},
    {"glBlendColor", reinterpret_cast<void*>(&blend_color)},
};

} // namespace

void* platform_gl_proc(const char* name) {
    for (const Entry& e : entries)
        if (std::strcmp(e.name, name) == 0) return e.function;
    return nullptr;
}
