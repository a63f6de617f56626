// SPDX-License-Identifier: MIT
#include "game/render/gl_entry_points.h"

#include "platform/gl_proc.h"

namespace {

// One stub per entry: resolve, store, call. The stub keeps its place when the lookup fails.
#define DH_STUB(fn, R, PARAMS, ARGS)                                                               \
    R stub_##fn PARAMS {                                                                           \
        auto found = reinterpret_cast<decltype(GlEntryPoints::fn)>(platform_gl_proc(#fn));         \
        if (!found) return R();                                                                    \
        gl_entry_points.fn = found;                                                                \
        return found ARGS;                                                                         \
    }

// Each stub asks platform_gl_proc by the function's own name and casts the result to the table's
// pointer type. On success it overwrites its table entry, so later calls go straight to the
// driver; on failure it returns R(), nothing for void and 0 for int, and stays in place to look
// again next time.
DH_STUB(glActiveTexture, void, (GLenum t), (t))
DH_STUB(glClientActiveTexture, void, (GLenum t), (t))
DH_STUB(glMultiTexCoord2f, void, (GLenum t, GLfloat s, GLfloat r), (t, s, r))
DH_STUB(glGenBuffersARB, void, (GLsizei n, GLuint* b), (n, b))
DH_STUB(glBindBufferARB, void, (GLenum t, GLuint b), (t, b))
DH_STUB(glBufferDataARB, void, (GLenum t, std::ptrdiff_t n, const void* d, GLenum u), (t, n, d, u))
DH_STUB(glDeleteBuffersARB, void, (GLsizei n, const GLuint* b), (n, b))
DH_STUB(glBlendColor, void, (GLfloat r, GLfloat g, GLfloat b, GLfloat a), (r, g, b, a))
DH_STUB(glGenQueriesARB, void, (GLsizei n, GLuint* q), (n, q))
DH_STUB(glBeginQueryARB, void, (GLenum t, GLuint q), (t, q))
DH_STUB(glEndQueryARB, void, (GLenum t), (t))
DH_STUB(glGetQueryObjectuivARB, void, (GLuint q, GLenum p, GLuint* r), (q, p, r))
DH_STUB(wglGetSwapIntervalEXT, int, (), ())
DH_STUB(wglSwapIntervalEXT, int, (int i), (i))
#undef DH_STUB

constexpr GlEntryPoints stubs{
    // Aggregate initialisation is by position, so this order must match the member order of
    // GlEntryPoints; two swapped entries of the same signature would still compile and call the
    // wrong function.
    stub_glActiveTexture,       stub_glClientActiveTexture, stub_glMultiTexCoord2f,
    stub_glGenBuffersARB,       stub_glBindBufferARB,       stub_glBufferDataARB,
    stub_glDeleteBuffersARB,    stub_glBlendColor,          stub_glGenQueriesARB,
    stub_glBeginQueryARB,       stub_glEndQueryARB,         stub_glGetQueryObjectuivARB,
    stub_wglGetSwapIntervalEXT, stub_wglSwapIntervalEXT,
};

} // namespace

// Copied from a constexpr table, so the entries are stubs from constant initialisation, before any
// dynamic initialiser can call through them.
GlEntryPoints gl_entry_points = stubs;

void reset_gl_entry_points() {
    // After this every entry resolves again at its next call, which matters when a new context may
    // offer different functions.
    gl_entry_points = stubs;
}
