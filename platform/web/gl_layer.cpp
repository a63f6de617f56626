// SPDX-License-Identifier: MIT
// The web build's GL layer (gl_layer.h). Every primitive the game draws reaches the emulation
// the same way: as one batch of interleaved vertices (position, both texture units'
// coordinates, normal, colour) drawn with glDrawArrays from client memory, the one form the
// emulation handles fully. Vertices between glBegin and glEnd are gathered into a batch at
// glEnd; glDrawElements and glDrawArrays gather theirs from the vertex arrays the game pointed
// at, in client memory or in the layer's own copies of the array buffers (the emulation
// reads 16-bit indices only and all arrays from one buffer). Quads become triangles; in the
// line polygon mode, which WebGL lacks, triangles become their edges. Lighting is computed
// here, per vertex as GL's fixed pipeline does it (point lights with attenuation, the
// material's emission), and reaches the emulation as the vertices' colours. A display list
// keeps the calls made while it was compiled and makes them again when called; the attribute
// stacks restore the state this layer has seen set.
// The layer calls GL 1.5 and later functions by name.
#define GL_GLEXT_PROTOTYPES 1
#include "platform/web/gl_layer.h"
// The layer itself calls the emulation: none of the header's names are redirected here.
#include "platform/web/gl_layer_undef.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <vector>

// The emulation puts its hooks on these functions after the module's imports were bound:
// called by name at each call, they reach the hooks (which unit is active, which units
// texture, how each combines, whether the emulation lights) and not the bare WebGL calls.
EM_JS(void, emulated_active_texture, (GLenum unit), { _glActiveTexture(unit); });
EM_JS(void, emulated_enable, (GLenum cap), { _glEnable(cap); });
EM_JS(void, emulated_disable, (GLenum cap), { _glDisable(cap); });
EM_JS(void, emulated_tex_envi, (GLenum target, GLenum pname, GLint param),
      { _glTexEnvi(target, pname, param); });
EM_JS(void, emulated_get_floatv, (GLenum pname, GLfloat* values), { _glGetFloatv(pname, values); });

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

bool is_enabled(GLenum cap) {
    auto found = state.enabled.find(cap);
    return found != state.enabled.end() && found->second;
}

struct Pushed {
    GLbitfield mask;
    Shadow saved;
};
std::vector<Pushed> attribute_stack;

GLint unpack_alignment = 4;
std::vector<GLint> client_stack;

// ---- lighting ----

using Vec4 = std::array<GLfloat, 4>;
constexpr int LIGHTS = 8;

struct Light {
    Vec4 ambient{0, 0, 0, 1}, diffuse{0, 0, 0, 1}, specular{0, 0, 0, 1};
    Vec4 position{0, 0, 1, 0}; // in eye space, as GL keeps it
    GLfloat constant = 1, linear = 0, quadratic = 0;
};

struct Material {
    Vec4 ambient{0.2f, 0.2f, 0.2f, 1}, diffuse{0.8f, 0.8f, 0.8f, 1}, specular{0, 0, 0, 1};
    Vec4 emission{0, 0, 0, 1};
    GLfloat shininess = 0;
};

std::array<Light, LIGHTS> lights = [] {
    std::array<Light, LIGHTS> l{};
    l[0].diffuse = l[0].specular = {1, 1, 1, 1};
    return l;
}();
Material material;
const Vec4 scene_ambient{0.2f, 0.2f, 0.2f, 1}; // GL's light model default, which the game keeps

// The values as the game gave them, for glGetLightfv.
std::map<std::pair<GLenum, GLenum>, Vec4> light_values;

// The model-view matrix now (column-major).
std::array<GLfloat, 16> modelview() {
    std::array<GLfloat, 16> m{};
    emulated_get_floatv(GL_MODELVIEW_MATRIX, m.data());
    return m;
}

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

// ---- batches ----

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

// Triangles as their edges, for the line polygon mode WebGL does not have: each edge drawn as
// a line of its own between the triangle's vertices.
std::vector<Vertex> triangle_edges(const std::vector<Vertex>& triangles) {
    std::vector<Vertex> edges;
    edges.reserve(triangles.size() * 2);
    for (size_t t = 0; t + 2 < triangles.size(); t += 3)
        for (int k : {0, 1, 1, 2, 2, 0})
            edges.push_back(triangles[t + size_t(k)]);
    return edges;
}

float dot3(const float* a, const float* b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

void normalise(float* v) {
    const float length = std::sqrt(dot3(v, v));
    if (length > 0)
        for (int k = 0; k < 3; ++k)
            v[k] /= length;
}

// GL's lighting of one vertex (eye-space position and normal) with the front material, one
// light model: no local viewer, one-sided, the specular term added to the colour.
void light_vertex(const float* eye, const float* normal, float* colour) {
    float sum[3];
    for (int c = 0; c < 3; ++c)
        sum[c] =
            material.emission[size_t(c)] + scene_ambient[size_t(c)] * material.ambient[size_t(c)];
    for (int i = 0; i < LIGHTS; ++i) {
        if (!is_enabled(GLenum(GL_LIGHT0 + i))) continue;
        const Light& l = lights[size_t(i)];
        float to_light[3];
        float attenuation = 1;
        if (l.position[3] != 0) {
            for (int k = 0; k < 3; ++k)
                to_light[k] = l.position[size_t(k)] / l.position[3] - eye[k];
            const float d = std::sqrt(dot3(to_light, to_light));
            attenuation = 1.0f / (l.constant + l.linear * d + l.quadratic * d * d);
        } else {
            for (int k = 0; k < 3; ++k)
                to_light[k] = l.position[size_t(k)];
        }
        normalise(to_light);
        const float diffuse = std::max(dot3(normal, to_light), 0.0f);
        float specular = 0;
        if (diffuse > 0) {
            float half[3] = {to_light[0], to_light[1], to_light[2] + 1};
            normalise(half);
            const float n_dot_h = std::max(dot3(normal, half), 0.0f);
            specular = material.shininess == 0 ? 1.0f : std::pow(n_dot_h, material.shininess);
        }
        for (int c = 0; c < 3; ++c) {
            const size_t k = size_t(c);
            sum[c] += attenuation * (l.ambient[k] * material.ambient[k] +
                                     diffuse * l.diffuse[k] * material.diffuse[k] +
                                     specular * l.specular[k] * material.specular[k]);
        }
    }
    for (int c = 0; c < 3; ++c)
        colour[c] = std::clamp(sum[c], 0.0f, 1.0f);
    colour[3] = std::clamp(material.diffuse[3], 0.0f, 1.0f);
}

// Every vertex of the batch gets the colour GL's lighting gives it under the model-view matrix
// of now.
void light_batch(Batch& b) {
    const std::array<GLfloat, 16> m = modelview();
    // The normal matrix: the inverse transpose of the upper 3x3 (a cofactor matrix over the
    // determinant). Normals are not renormalised afterwards, as GL_NORMALIZE is off.
    const float a = m[0], bb = m[4], c = m[8], d = m[1], e = m[5], f = m[9], g = m[2], h = m[6],
                i = m[10];
    const float cof[9] = {e * i - f * h,     -(d * i - f * g), d * h - e * g,
                          -(bb * i - c * h), a * i - c * g,    -(a * h - bb * g),
                          bb * f - c * e,    -(a * f - c * d), a * e - bb * d};
    const float det = a * cof[0] + bb * cof[1] + c * cof[2];
    const float scale = det != 0 ? 1.0f / det : 0.0f;
    for (Vertex& v : b.vertices) {
        const float* p = v.position;
        const float eye[3] = {m[0] * p[0] + m[4] * p[1] + m[8] * p[2] + m[12],
                              m[1] * p[0] + m[5] * p[1] + m[9] * p[2] + m[13],
                              m[2] * p[0] + m[6] * p[1] + m[10] * p[2] + m[14]};
        const float* n = v.normal;
        // The inverse transpose is the cofactor matrix over the determinant.
        const float normal[3] = {scale * (cof[0] * n[0] + cof[1] * n[1] + cof[2] * n[2]),
                                 scale * (cof[3] * n[0] + cof[4] * n[1] + cof[5] * n[2]),
                                 scale * (cof[6] * n[0] + cof[7] * n[1] + cof[8] * n[2])};
        light_vertex(eye, normal, v.color);
    }
    b.attributes |= COLOR;
}

void send_batch(const Batch& b) {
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
    glDrawArrays(b.mode, 0, GLsizei(b.vertices.size()));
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

// Draws a batch under the state of now: lit here when lighting is on (the emulation's own
// lighting stays off for it), as lines in the line polygon mode.
void draw_batch(const Batch& kept) {
    if (kept.vertices.empty()) return;
    const bool lit = is_enabled(GL_LIGHTING);
    const bool lines = state.polygon_mode == GL_LINE && kept.mode == GL_TRIANGLES;
    if (!lit && !lines) {
        send_batch(kept);
        return;
    }
    Batch b = kept;
    if (lit) light_batch(b);
    if (lines) {
        b.vertices = triangle_edges(b.vertices);
        b.mode = GL_LINES;
    }
    if (lit) emulated_disable(GL_LIGHTING);
    send_batch(b);
    if (lit) emulated_enable(GL_LIGHTING);
}

// Draws a batch now, or keeps it in the list being compiled.
void issue_batch(Batch b) {
    to_drawable(b);
    if (!compiling) {
        draw_batch(b);
        return;
    }
    auto kept = std::make_shared<Batch>(std::move(b));
    if (execute_while_compiling) draw_batch(*kept);
    compiling->calls.push_back([kept] { draw_batch(*kept); });
}

// ---- vertex arrays and array buffers ----

struct ArraySource {
    bool enabled = false;
    GLint size = 4;
    GLenum type = GL_FLOAT;
    GLsizei stride = 0;
    const void* pointer = nullptr;
    GLuint buffer = 0; // the array buffer bound when the pointer was given; 0: client memory
};

ArraySource vertex_array, normal_array, color_array;
std::array<ArraySource, UNITS> texcoord_arrays;
int client_unit = 0;

// The array buffers' contents: the arrays are read from here when a draw gathers its vertices.
std::map<GLuint, std::vector<uint8_t>> buffers;
GLuint next_buffer = 1;
GLuint array_buffer = 0, element_buffer = 0;

ArraySource* array_of(GLenum cap) {
    switch (cap) {
    case GL_VERTEX_ARRAY:
        return &vertex_array;
    case GL_NORMAL_ARRAY:
        return &normal_array;
    case GL_COLOR_ARRAY:
        return &color_array;
    case GL_TEXTURE_COORD_ARRAY:
        return &texcoord_arrays[size_t(client_unit)];
    default:
        return nullptr;
    }
}

void set_pointer(ArraySource& a, GLint size, GLenum type, GLsizei stride, const void* pointer) {
    a.size = size;
    a.type = type;
    a.stride = stride;
    a.pointer = pointer;
    a.buffer = array_buffer;
}

// The bytes an offset into a buffer names, or a client pointer as it is; nullptr when the
// buffer does not hold `length` bytes there.
const uint8_t* source_bytes(GLuint buffer, const void* pointer, size_t offset, size_t length) {
    if (buffer == 0) return static_cast<const uint8_t*>(pointer) + offset;
    auto found = buffers.find(buffer);
    if (found == buffers.end()) return nullptr;
    const size_t at = reinterpret_cast<uintptr_t>(pointer) + offset;
    if (at + length > found->second.size()) return nullptr;
    return found->second.data() + at;
}

// Element `index` of an array into `out` (at most `n` components; the others keep what out
// held).
void read_element(const ArraySource& a, GLuint index, int n, float* out) {
    const size_t component = a.type == GL_UNSIGNED_BYTE ? 1 : sizeof(float);
    const size_t size = size_t(std::min<GLint>(a.size, n));
    const size_t stride = a.stride != 0 ? size_t(a.stride) : size_t(a.size) * component;
    const uint8_t* at = source_bytes(a.buffer, a.pointer, index * stride, size * component);
    if (!at) return;
    for (size_t k = 0; k < size; ++k) {
        if (a.type == GL_UNSIGNED_BYTE) {
            out[k] = float(at[k]) / 255.0f;
        } else {
            std::memcpy(&out[k], at + k * sizeof(float), sizeof(float));
        }
    }
}

// The vertices a draw from the arrays names: `count` indices of `type` (or, with no type,
// `first` and the ones after it).
Batch gather(GLenum mode, GLsizei count, GLenum type, const void* indices, GLint first) {
    Batch b;
    b.mode = mode;
    if (!vertex_array.enabled || count <= 0) return b;
    const ArraySource& tex0 = texcoord_arrays[0];
    const ArraySource& tex1 = texcoord_arrays[1];
    b.attributes = (tex0.enabled ? TEX0 : 0u) | (tex1.enabled ? TEX1 : 0u) | NORMAL |
                   (color_array.enabled ? COLOR : 0u);
    const size_t index_size = type == GL_UNSIGNED_INT     ? 4
                              : type == GL_UNSIGNED_SHORT ? 2
                              : type == GL_UNSIGNED_BYTE  ? 1
                                                          : 0;
    const uint8_t* index_bytes = nullptr;
    if (index_size != 0) {
        index_bytes = source_bytes(element_buffer, indices, 0, size_t(count) * index_size);
        if (!index_bytes) return b;
    }
    b.vertices.reserve(size_t(count));
    for (GLsizei k = 0; k < count; ++k) {
        GLuint index = GLuint(first + k);
        if (index_size == 4) {
            uint32_t i;
            std::memcpy(&i, index_bytes + size_t(k) * 4, 4);
            index = i;
        } else if (index_size == 2) {
            uint16_t i;
            std::memcpy(&i, index_bytes + size_t(k) * 2, 2);
            index = i;
        } else if (index_size == 1) {
            index = index_bytes[k];
        }
        Vertex v = current;
        v.position[2] = 0;
        read_element(vertex_array, index, 3, v.position);
        if (normal_array.enabled) read_element(normal_array, index, 3, v.normal);
        if (color_array.enabled) {
            v.color[3] = 1;
            read_element(color_array, index, 4, v.color);
        }
        if (tex0.enabled) read_element(tex0, index, 2, v.tex0);
        if (tex1.enabled) read_element(tex1, index, 2, v.tex1);
        b.vertices.push_back(v);
    }
    return b;
}

// ---- textures ----

bool power_of_two(GLint n) {
    return n > 0 && (n & (n - 1)) == 0;
}

// WebGL takes no component counts for an internal format: the format itself stands for them.
GLint webgl_internal_format(GLint internal_format, GLenum format) {
    return internal_format >= 1 && internal_format <= 4 ? GLint(format) : internal_format;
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

bool single_value(GLenum pname) {
    return pname == GL_CONSTANT_ATTENUATION || pname == GL_LINEAR_ATTENUATION ||
           pname == GL_QUADRATIC_ATTENUATION || pname == GL_SPOT_EXPONENT ||
           pname == GL_SPOT_CUTOFF || pname == GL_SHININESS;
}

} // namespace

void web_glBegin(GLenum mode) {
    inside = true;
    batch = Batch{};
    batch.mode = mode;
    // A vertex carries the normal set before glBegin, as in GL.
    batch.attributes = NORMAL;
}

void web_glEnd() {
    inside = false;
    const bool coloured = (batch.attributes & COLOR) != 0;
    issue_batch(std::move(batch));
    batch = Batch{};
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
    if (inside) {
        current.normal[0] = x;
        current.normal[1] = y;
        current.normal[2] = z;
        return;
    }
    issue([=] {
        current.normal[0] = x;
        current.normal[1] = y;
        current.normal[2] = z;
    });
}

void web_glColor4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a) {
    if (inside) {
        current.color[0] = r;
        current.color[1] = g;
        current.color[2] = b;
        current.color[3] = a;
        batch.attributes |= COLOR;
        return;
    }
    issue([=] {
        current.color[0] = r;
        current.color[1] = g;
        current.color[2] = b;
        current.color[3] = a;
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

void web_glClientActiveTexture(GLenum unit) {
    client_unit = unit == GL_TEXTURE1 ? 1 : 0;
}

void web_glEnableClientState(GLenum cap) {
    if (ArraySource* a = array_of(cap)) a->enabled = true;
}

void web_glDisableClientState(GLenum cap) {
    if (ArraySource* a = array_of(cap)) a->enabled = false;
}

void web_glVertexPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) {
    set_pointer(vertex_array, size, type, stride, pointer);
}

void web_glNormalPointer(GLenum type, GLsizei stride, const void* pointer) {
    set_pointer(normal_array, 3, type, stride, pointer);
}

void web_glColorPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) {
    set_pointer(color_array, size, type, stride, pointer);
}

void web_glTexCoordPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) {
    set_pointer(texcoord_arrays[size_t(client_unit)], size, type, stride, pointer);
}

void web_glGenBuffers(GLsizei n, GLuint* names) {
    for (GLsizei i = 0; i < n; ++i) {
        names[i] = next_buffer++;
        buffers[names[i]];
    }
}

void web_glBindBuffer(GLenum target, GLuint name) {
    if (target == GL_ARRAY_BUFFER) array_buffer = name;
    if (target == GL_ELEMENT_ARRAY_BUFFER) element_buffer = name;
}

void web_glBufferData(GLenum target, GLsizeiptr size, const void* data, GLenum) {
    const GLuint name = target == GL_ARRAY_BUFFER           ? array_buffer
                        : target == GL_ELEMENT_ARRAY_BUFFER ? element_buffer
                                                            : 0;
    if (name == 0 || size < 0) return;
    std::vector<uint8_t>& bytes = buffers[name];
    bytes.assign(size_t(size), 0);
    if (data) std::memcpy(bytes.data(), data, size_t(size));
}

void web_glDeleteBuffers(GLsizei n, const GLuint* names) {
    for (GLsizei i = 0; i < n; ++i) {
        buffers.erase(names[i]);
        if (array_buffer == names[i]) array_buffer = 0;
        if (element_buffer == names[i]) element_buffer = 0;
    }
}

void web_glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
    issue_batch(gather(mode, count, type, indices, 0));
}

void web_glDrawArrays(GLenum mode, GLint first, GLsizei count) {
    issue_batch(gather(mode, count, 0, nullptr, first));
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
    Vec4 v{};
    const int n = single_value(pname) ? 1 : 4;
    for (int i = 0; i < n; ++i)
        v[size_t(i)] = params[i];
    // One-sided lighting reads the front material only.
    if (face == GL_BACK) return;
    issue([=] {
        switch (pname) {
        case GL_AMBIENT:
            material.ambient = v;
            break;
        case GL_DIFFUSE:
            material.diffuse = v;
            break;
        case GL_AMBIENT_AND_DIFFUSE:
            material.ambient = material.diffuse = v;
            break;
        case GL_SPECULAR:
            material.specular = v;
            break;
        case GL_EMISSION:
            material.emission = v;
            break;
        case GL_SHININESS:
            material.shininess = v[0];
            break;
        default:
            break;
        }
    });
}

void web_glMaterialf(GLenum face, GLenum pname, GLfloat param) {
    web_glMaterialfv(face, pname, &param);
}

void web_glLightfv(GLenum light, GLenum pname, const GLfloat* params) {
    Vec4 v{};
    const int n = single_value(pname) ? 1 : pname == GL_SPOT_DIRECTION ? 3 : 4;
    for (int i = 0; i < n; ++i)
        v[size_t(i)] = params[i];
    light_values[{light, pname}] = v;
    const int index = int(light) - GL_LIGHT0;
    if (index < 0 || index >= LIGHTS) return;
    issue([=] {
        Light& l = lights[size_t(index)];
        switch (pname) {
        case GL_AMBIENT:
            l.ambient = v;
            break;
        case GL_DIFFUSE:
            l.diffuse = v;
            break;
        case GL_SPECULAR:
            l.specular = v;
            break;
        case GL_POSITION: {
            // Into eye space by the model-view matrix of now, as GL does.
            const std::array<GLfloat, 16> m = modelview();
            for (int r = 0; r < 4; ++r)
                l.position[size_t(r)] = m[size_t(r)] * v[0] + m[size_t(4 + r)] * v[1] +
                                        m[size_t(8 + r)] * v[2] + m[size_t(12 + r)] * v[3];
            break;
        }
        case GL_CONSTANT_ATTENUATION:
            l.constant = v[0];
            break;
        case GL_LINEAR_ATTENUATION:
            l.linear = v[0];
            break;
        case GL_QUADRATIC_ATTENUATION:
            l.quadratic = v[0];
            break;
        default:
            break; // no spot lights: the game has none
        }
    });
}

void web_glLightf(GLenum light, GLenum pname, GLfloat param) {
    web_glLightfv(light, pname, &param);
}

// The values as they were given (a position is not carried into eye space here).
void web_glGetLightfv(GLenum light, GLenum pname, GLfloat* params) {
    auto found = light_values.find({light, pname});
    const Vec4 v = found != light_values.end() ? found->second : Vec4{};
    const bool single = pname == GL_CONSTANT_ATTENUATION || pname == GL_LINEAR_ATTENUATION ||
                        pname == GL_QUADRATIC_ATTENUATION;
    for (int i = 0; i < (single ? 1 : 4); ++i)
        params[i] = v[size_t(i)];
}

void web_glGetFloatv(GLenum pname, GLfloat* values) {
    if (pname == GL_LIGHT_MODEL_AMBIENT) {
        std::copy(scene_ambient.begin(), scene_ambient.end(), values);
        return;
    }
    emulated_get_floatv(pname, values);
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

void web_glTexParameteri(GLenum target, GLenum pname, GLint param) {
    // WebGL has no border colour to clamp to: the edge's texels are the nearest it has.
    if ((pname == GL_TEXTURE_WRAP_S || pname == GL_TEXTURE_WRAP_T) && param == GL_CLAMP)
        param = GL_CLAMP_TO_EDGE;
    glTexParameteri(target, pname, param);
}
