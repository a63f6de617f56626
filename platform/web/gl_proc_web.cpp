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

void gen_buffers(GLsizei n, GLuint* buffers) {
    glGenBuffers(n, buffers);
}
void bind_buffer(GLenum target, GLuint buffer) {
    glBindBuffer(target, buffer);
}
void buffer_data(GLenum target, std::ptrdiff_t size, const void* data, GLenum usage) {
    glBufferData(target, GLsizeiptr(size), data, usage);
}
void delete_buffers(GLsizei n, const GLuint* buffers) {
    glDeleteBuffers(n, buffers);
}
void client_active_texture(GLenum unit) {
    glClientActiveTexture(unit);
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
    {"glClientActiveTexture", reinterpret_cast<void*>(&client_active_texture)},
    {"glMultiTexCoord2f", reinterpret_cast<void*>(&web_glMultiTexCoord2f)},
    {"glGenBuffersARB", reinterpret_cast<void*>(&gen_buffers)},
    {"glBindBufferARB", reinterpret_cast<void*>(&bind_buffer)},
    {"glBufferDataARB", reinterpret_cast<void*>(&buffer_data)},
    {"glDeleteBuffersARB", reinterpret_cast<void*>(&delete_buffers)},
    {"glBlendColor", reinterpret_cast<void*>(&blend_color)},
};

} // namespace

void* platform_gl_proc(const char* name) {
    for (const Entry& e : entries)
        if (std::strcmp(e.name, name) == 0) return e.function;
    return nullptr;
}
