// SPDX-License-Identifier: MIT
// The web build's GL layer (gl_layer.h). Vertices between glBegin and glEnd are gathered and
// drawn at glEnd from client arrays, which carry both texture units' coordinates and let quads
// become triangles; a display list keeps the calls made while it was compiled and makes them
// again when called; the attribute stacks restore the state this layer has seen set.
// The layer calls GL 1.5 and later functions by name.
#define GL_GLEXT_PROTOTYPES 1
#include "platform/web/gl_layer.h"
// The layer itself calls the emulation: none of the header's names are redirected here.
#include "platform/web/gl_layer_undef.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <emscripten.h>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

// The emulation puts its texture-environment hooks on these functions when the context is made,
// after the module's imports were bound: called by name at each call, they reach the hooks
// (which unit is active, which units texture, how each combines) and not the bare WebGL calls.
EM_JS(void, emulated_active_texture, (GLenum unit), { _glActiveTexture(unit); });
EM_JS(void, emulated_enable, (GLenum cap), { _glEnable(cap); });
EM_JS(void, emulated_disable, (GLenum cap), { _glDisable(cap); });
EM_JS(void, emulated_tex_envi, (GLenum target, GLenum pname, GLint param),
      { _glTexEnvi(target, pname, param); });

namespace {

// ---- the state the attribute stacks keep ----

constexpr int UNITS = 2;

struct Shadow {
    std::map<GLenum, bool> enabled;       // capabilities other than texturing
    std::array<bool, UNITS> texture_2d{}; // GL_TEXTURE_2D per unit
    std::array<GLuint, UNITS> bound{};    // GL_TEXTURE_2D binding per unit
    int unit = 0;                         // the active texture unit
    GLenum blend_source = GL_ONE, blend_destination = GL_ZERO;
    GLboolean depth_mask = GL_TRUE;
    GLenum cull_face = GL_BACK;
    GLenum polygon_mode = GL_FILL;
    std::array<GLfloat, 4> color{1, 1, 1, 1};
};

Shadow state;

struct Pushed {
    GLbitfield mask;
    Shadow saved;
};
std::vector<Pushed> attribute_stack;

GLint unpack_alignment = 4;
std::vector<GLint> client_stack;

std::map<std::pair<GLenum, GLenum>, std::array<GLfloat, 4>> light_values;

// ---- display lists ----

struct List {
    std::vector<std::function<void()>> calls;
};
std::map<GLuint, std::unique_ptr<List>> lists;
GLuint next_list = 1;
List* compiling = nullptr;
bool execute_while_compiling = false;

// Runs a call now, or keeps it in the list being compiled (and runs it too for
// GL_COMPILE_AND_EXECUTE).
void issue(std::function<void()> call) {
    if (!compiling) {
        call();
        return;
    }
    if (execute_while_compiling) call();
    compiling->calls.push_back(std::move(call));
}

// ---- glBegin / glEnd ----

enum Attribute : unsigned { TEX0 = 1, TEX1 = 2, NORMAL = 4, COLOR = 8 };

struct Vertex {
    float position[3];
    float tex0[2];
    float tex1[2];
    float normal[3];
    float color[4];
};

struct Batch {
    GLenum mode = GL_TRIANGLES;
    unsigned attributes = 0;
    std::vector<Vertex> vertices;
};

bool inside = false;
Batch batch;
Vertex current{{0, 0, 0}, {0, 0}, {0, 0}, {0, 0, 1}, {1, 1, 1, 1}};

// Quads become two triangles each; every other mode is drawn as it came.
void to_drawable(Batch& b) {
    if (b.mode != GL_QUADS) return;
    std::vector<Vertex> out;
    out.reserve(b.vertices.size() / 4 * 6);
    for (size_t q = 0; q + 3 < b.vertices.size(); q += 4) {
        const Vertex* v = &b.vertices[q];
        for (int k : {0, 1, 2, 0, 2, 3})
            out.push_back(v[k]);
    }
    b.vertices = std::move(out);
    b.mode = GL_TRIANGLES;
}

// Triangles as their edges, for the wireframe polygon mode WebGL does not have.
std::vector<GLuint> triangle_edges(GLsizei count, const GLuint* indices) {
    std::vector<GLuint> edges;
    edges.reserve(size_t(count) * 2);
    for (GLsizei t = 0; t + 2 < count; t += 3) {
        const GLuint a = indices ? indices[t] : GLuint(t),
                     b = indices ? indices[t + 1] : GLuint(t + 1),
                     c = indices ? indices[t + 2] : GLuint(t + 2);
        for (GLuint e : {a, b, b, c, c, a})
            edges.push_back(e);
    }
    return edges;
}

void draw_batch(const Batch& b) {
    if (b.vertices.empty()) return;
    const GLsizei stride = sizeof(Vertex);
    const Vertex* v = b.vertices.data();
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, stride, v->position);
    if (b.attributes & NORMAL) {
        glEnableClientState(GL_NORMAL_ARRAY);
        glNormalPointer(GL_FLOAT, stride, v->normal);
    }
    if (b.attributes & COLOR) {
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(4, GL_FLOAT, stride, v->color);
    }
    if (b.attributes & TEX1) {
        glClientActiveTexture(GL_TEXTURE1);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, stride, v->tex1);
    }
    if (b.attributes & TEX0) {
        glClientActiveTexture(GL_TEXTURE0);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, stride, v->tex0);
    }
    const GLsizei count = GLsizei(b.vertices.size());
    if (state.polygon_mode == GL_LINE && b.mode == GL_TRIANGLES) {
        const std::vector<GLuint> edges = triangle_edges(count, nullptr);
        glDrawElements(GL_LINES, GLsizei(edges.size()), GL_UNSIGNED_INT, edges.data());
    } else {
        glDrawArrays(b.mode, 0, count);
    }
    if (b.attributes & TEX1) {
        glClientActiveTexture(GL_TEXTURE1);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    glClientActiveTexture(GL_TEXTURE0);
    if (b.attributes & TEX0) glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    if (b.attributes & COLOR) glDisableClientState(GL_COLOR_ARRAY);
    if (b.attributes & NORMAL) glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

void set_cap(GLenum cap, bool on) {
    if (cap == GL_TEXTURE_2D)
        state.texture_2d[size_t(state.unit)] = on;
    else
        state.enabled[cap] = on;
    if (on)
        emulated_enable(cap);
    else
        emulated_disable(cap);
}

void restore(const Pushed& p) {
    const Shadow& s = p.saved;
    const int unit = state.unit;
    if (p.mask & (GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_POLYGON_BIT |
                  GL_LIGHTING_BIT)) {
        // Every capability seen since: back to what it was (GL's default, off, if unseen).
        for (auto& [cap, on] : state.enabled) {
            auto was = s.enabled.find(cap);
            const bool want = was != s.enabled.end() && was->second;
            if (on != want) set_cap(cap, want);
        }
    }
    if (p.mask & (GL_ENABLE_BIT | GL_TEXTURE_BIT)) {
        for (int u = 0; u < UNITS; ++u) {
            web_glActiveTexture(GLenum(GL_TEXTURE0 + u));
            if ((p.mask & GL_ENABLE_BIT) && state.texture_2d[size_t(u)] != s.texture_2d[size_t(u)])
                set_cap(GL_TEXTURE_2D, s.texture_2d[size_t(u)]);
            if ((p.mask & GL_TEXTURE_BIT) && state.bound[size_t(u)] != s.bound[size_t(u)])
                web_glBindTexture(GL_TEXTURE_2D, s.bound[size_t(u)]);
        }
        web_glActiveTexture(GLenum(GL_TEXTURE0 + ((p.mask & GL_TEXTURE_BIT) ? s.unit : unit)));
    }
    if (p.mask & GL_COLOR_BUFFER_BIT) web_glBlendFunc(s.blend_source, s.blend_destination);
    if (p.mask & GL_DEPTH_BUFFER_BIT) web_glDepthMask(s.depth_mask);
    if (p.mask & GL_POLYGON_BIT) {
        web_glCullFace(s.cull_face);
        state.polygon_mode = s.polygon_mode;
    }
    if (p.mask & GL_CURRENT_BIT) web_glColor4f(s.color[0], s.color[1], s.color[2], s.color[3]);
}

bool power_of_two(GLint n) {
    return n > 0 && (n & (n - 1)) == 0;
}

// WebGL takes no component counts for an internal format: the format itself stands for them.
GLint webgl_internal_format(GLint internal_format, GLenum format) {
    return internal_format >= 1 && internal_format <= 4 ? GLint(format) : internal_format;
}

} // namespace

void web_glBegin(GLenum mode) {
    inside = true;
    batch = Batch{};
    batch.mode = mode;
}

void web_glEnd() {
    inside = false;
    const bool coloured = (batch.attributes & COLOR) != 0;
    Batch b = std::move(batch);
    to_drawable(b);
    if (!compiling) {
        draw_batch(b);
    } else {
        auto kept = std::make_shared<Batch>(std::move(b));
        if (execute_while_compiling) draw_batch(*kept);
        compiling->calls.push_back([kept] { draw_batch(*kept); });
    }
    // What the last vertex set stays current, as it does in GL.
    if (coloured)
        web_glColor4f(current.color[0], current.color[1], current.color[2], current.color[3]);
}

void web_glVertex2f(GLfloat x, GLfloat y) {
    web_glVertex3f(x, y, 0);
}

void web_glVertex3f(GLfloat x, GLfloat y, GLfloat z) {
    if (!inside) return; // a vertex outside glBegin/glEnd has no meaning
    Vertex v = current;
    v.position[0] = x;
    v.position[1] = y;
    v.position[2] = z;
    batch.vertices.push_back(v);
}

void web_glTexCoord2f(GLfloat s, GLfloat t) {
    web_glMultiTexCoord2f(GL_TEXTURE0, s, t);
}

void web_glMultiTexCoord2f(GLenum unit, GLfloat s, GLfloat t) {
    float* into = unit == GL_TEXTURE1 ? current.tex1 : current.tex0;
    into[0] = s;
    into[1] = t;
    if (inside) batch.attributes |= unit == GL_TEXTURE1 ? TEX1 : TEX0;
}

void web_glNormal3f(GLfloat x, GLfloat y, GLfloat z) {
    current.normal[0] = x;
    current.normal[1] = y;
    current.normal[2] = z;
    if (inside)
        batch.attributes |= NORMAL;
    else
        issue([=] { glNormal3f(x, y, z); });
}

void web_glColor4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a) {
    current.color[0] = r;
    current.color[1] = g;
    current.color[2] = b;
    current.color[3] = a;
    if (inside) {
        batch.attributes |= COLOR;
        return;
    }
    issue([=] {
        state.color = {r, g, b, a};
        glColor4f(r, g, b, a);
    });
}

void web_glActiveTexture(GLenum unit) {
    issue([=] {
        state.unit = unit == GL_TEXTURE1 ? 1 : 0;
        emulated_active_texture(unit);
    });
}

GLuint web_glGenLists(GLsizei range) {
    if (range <= 0) return 0;
    const GLuint first = next_list;
    next_list += GLuint(range);
    for (GLsizei i = 0; i < range; ++i)
        lists[first + GLuint(i)] = std::make_unique<List>();
    return first;
}

void web_glNewList(GLuint list, GLenum mode) {
    if (compiling) return; // GL_INVALID_OPERATION: lists do not nest
    auto& slot = lists[list];
    slot = std::make_unique<List>();
    compiling = slot.get();
    execute_while_compiling = mode == GL_COMPILE_AND_EXECUTE;
}

void web_glEndList() {
    compiling = nullptr;
    execute_while_compiling = false;
}

void web_glCallList(GLuint list) {
    auto found = lists.find(list);
    if (found == lists.end() || !found->second) return;
    if (compiling) {
        issue([list] { web_glCallList(list); });
        return;
    }
    for (const auto& call : found->second->calls)
        call();
}

void web_glDeleteLists(GLuint list, GLsizei range) {
    for (GLsizei i = 0; i < range; ++i)
        lists.erase(list + GLuint(i));
}

GLboolean web_glIsList(GLuint list) {
    return lists.count(list) ? GL_TRUE : GL_FALSE;
}

void web_glEnable(GLenum cap) {
    issue([=] { set_cap(cap, true); });
}

void web_glDisable(GLenum cap) {
    issue([=] { set_cap(cap, false); });
}

void web_glBindTexture(GLenum target, GLuint texture) {
    issue([=] {
        if (target == GL_TEXTURE_2D) state.bound[size_t(state.unit)] = texture;
        glBindTexture(target, texture);
    });
}

void web_glTexEnvf(GLenum target, GLenum pname, GLfloat param) {
    // The emulation reads the texture environment through the integer form only.
    web_glTexEnvi(target, pname, GLint(param));
}

void web_glTexEnvi(GLenum target, GLenum pname, GLint param) {
    issue([=] { emulated_tex_envi(target, pname, param); });
}

void web_glMaterialfv(GLenum face, GLenum pname, const GLfloat* params) {
    std::array<GLfloat, 4> v{};
    const int n = pname == GL_SHININESS ? 1 : 4;
    for (int i = 0; i < n; ++i)
        v[size_t(i)] = params[i];
    // The emulation's lighting has ambient, diffuse and specular colours and a shininess, on
    // front faces; an emission stays unused (the game's are black).
    if (pname != GL_AMBIENT && pname != GL_DIFFUSE && pname != GL_SPECULAR && pname != GL_SHININESS)
        return;
    issue([=] { glMaterialfv(face, pname, v.data()); });
}

void web_glMaterialf(GLenum face, GLenum pname, GLfloat param) {
    web_glMaterialfv(face, pname, &param);
}

void web_glLightfv(GLenum light, GLenum pname, const GLfloat* params) {
    std::array<GLfloat, 4> v{};
    const bool single = pname == GL_CONSTANT_ATTENUATION || pname == GL_LINEAR_ATTENUATION ||
                        pname == GL_QUADRATIC_ATTENUATION || pname == GL_SPOT_EXPONENT ||
                        pname == GL_SPOT_CUTOFF;
    const int n = single ? 1 : pname == GL_SPOT_DIRECTION ? 3 : 4;
    for (int i = 0; i < n; ++i)
        v[size_t(i)] = params[i];
    light_values[{light, pname}] = v;
    // The emulation's lights have colours and a position but no attenuation or spot: those
    // are kept for glGetLightfv only.
    if (pname != GL_AMBIENT && pname != GL_DIFFUSE && pname != GL_SPECULAR && pname != GL_POSITION)
        return;
    issue([=] { glLightfv(light, pname, v.data()); });
}

void web_glLightf(GLenum light, GLenum pname, GLfloat param) {
    web_glLightfv(light, pname, &param);
}

// The values as they were given (a position is not carried into eye space here).
void web_glGetLightfv(GLenum light, GLenum pname, GLfloat* params) {
    auto found = light_values.find({light, pname});
    const std::array<GLfloat, 4> v =
        found != light_values.end() ? found->second : std::array<GLfloat, 4>{};
    const bool single = pname == GL_CONSTANT_ATTENUATION || pname == GL_LINEAR_ATTENUATION ||
                        pname == GL_QUADRATIC_ATTENUATION;
    for (int i = 0; i < (single ? 1 : 4); ++i)
        params[i] = v[size_t(i)];
}

void web_glBlendFunc(GLenum source, GLenum destination) {
    issue([=] {
        state.blend_source = source;
        state.blend_destination = destination;
        glBlendFunc(source, destination);
    });
}

void web_glDepthMask(GLboolean flag) {
    issue([=] {
        state.depth_mask = flag;
        glDepthMask(flag);
    });
}

void web_glCullFace(GLenum mode) {
    issue([=] {
        state.cull_face = mode;
        glCullFace(mode);
    });
}

void web_glShadeModel(GLenum) {
    // The emulation shades smoothly, which is the game's only model.
}

void web_glPolygonMode(GLenum, GLenum mode) {
    issue([=] { state.polygon_mode = mode; });
}

void web_glPushAttrib(GLbitfield mask) {
    issue([=] { attribute_stack.push_back({mask, state}); });
}

void web_glPopAttrib() {
    issue([] {
        if (attribute_stack.empty()) return;
        const Pushed p = attribute_stack.back();
        attribute_stack.pop_back();
        restore(p);
    });
}

void web_glPushClientAttrib(GLbitfield) {
    client_stack.push_back(unpack_alignment);
}

void web_glPopClientAttrib() {
    if (client_stack.empty()) return;
    web_glPixelStorei(GL_UNPACK_ALIGNMENT, client_stack.back());
    client_stack.pop_back();
}

void web_glPixelStorei(GLenum pname, GLint param) {
    if (pname == GL_UNPACK_ALIGNMENT) unpack_alignment = param;
    glPixelStorei(pname, param);
}

void web_glTexImage2D(GLenum target, GLint level, GLint internal_format, GLsizei width,
                      GLsizei height, GLint border, GLenum format, GLenum type,
                      const void* pixels) {
    glTexImage2D(target, level, webgl_internal_format(internal_format, format), width, height,
                 border, format, type, pixels);
}

GLint web_gluBuild2DMipmaps(GLenum target, GLint components, GLint width, GLint height,
                            GLenum format, GLenum type, const void* data) {
    web_glTexImage2D(target, 0, components, width, height, 0, format, type, data);
    // WebGL 1 makes mipmaps of power-of-two pictures only; the others keep one level and
    // sample it linearly.
    if (power_of_two(width) && power_of_two(height))
        glGenerateMipmap(target);
    else
        glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    return 0;
}

void web_glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
    if (state.polygon_mode == GL_LINE && mode == GL_TRIANGLES && type == GL_UNSIGNED_INT) {
        const std::vector<GLuint> edges =
            triangle_edges(count, static_cast<const GLuint*>(indices));
        glDrawElements(GL_LINES, GLsizei(edges.size()), GL_UNSIGNED_INT, edges.data());
        return;
    }
    glDrawElements(mode, count, type, indices);
}

void web_glTexParameteri(GLenum target, GLenum pname, GLint param) {
    // WebGL has no border colour to clamp to: the edge's texels are the nearest it has.
    if ((pname == GL_TEXTURE_WRAP_S || pname == GL_TEXTURE_WRAP_T) && param == GL_CLAMP)
        param = GL_CLAMP_TO_EDGE;
    glTexParameteri(target, pname, param);
}
