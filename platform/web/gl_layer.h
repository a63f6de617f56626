// SPDX-License-Identifier: MIT
// What the browser's legacy GL emulation lacks, given by a thin layer of our own: display lists,
// the second texture unit's coordinates, vertex arrays in several buffers or with 32-bit
// indices, the line polygon mode, lighting with point lights, mipmaps built from one picture,
// the attribute stacks, the f and single-value forms. The web build includes this
// header before every source of the game (the compiler's -include), so the game's calls of
// these functions land in the layer; every other call goes to the emulation unchanged.
#pragma once

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>

// Immediate-mode entry points, each declared with the same parameters as its GL counterpart, so a
// call renamed by the defines below still takes the game's existing arguments without casts or
// edits.
void web_glBegin(GLenum mode);
void web_glEnd();
void web_glVertex2f(GLfloat x, GLfloat y);
void web_glVertex3f(GLfloat x, GLfloat y, GLfloat z);
void web_glTexCoord2f(GLfloat s, GLfloat t);
void web_glNormal3f(GLfloat x, GLfloat y, GLfloat z);
void web_glColor4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a);
// This, web_glActiveTexture and the four buffer functions from web_glGenBuffers to
// web_glDeleteBuffers get no define below, so a call spelled glMultiTexCoord2f, glActiveTexture or
// glBindBuffer still reaches the emulation; only code naming the web_ form directly reaches these.
void web_glMultiTexCoord2f(GLenum unit, GLfloat s, GLfloat t);
void web_glActiveTexture(GLenum unit);
void web_glClientActiveTexture(GLenum unit);

void web_glEnableClientState(GLenum cap);
void web_glDisableClientState(GLenum cap);
void web_glVertexPointer(GLint size, GLenum type, GLsizei stride, const void* pointer);
void web_glNormalPointer(GLenum type, GLsizei stride, const void* pointer);
void web_glColorPointer(GLint size, GLenum type, GLsizei stride, const void* pointer);
void web_glTexCoordPointer(GLint size, GLenum type, GLsizei stride, const void* pointer);
void web_glGenBuffers(GLsizei n, GLuint* names);
void web_glBindBuffer(GLenum target, GLuint name);
void web_glBufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage);
void web_glDeleteBuffers(GLsizei n, const GLuint* names);
void web_glDrawArrays(GLenum mode, GLint first, GLsizei count);

// Display-list calls keep GL's types: GLuint names and a GLboolean from web_glIsList, so code that
// stores list bases in GLuint fields or compares against GL_TRUE compiles unchanged.
GLuint web_glGenLists(GLsizei range);
void web_glNewList(GLuint list, GLenum mode);
void web_glEndList();
void web_glCallList(GLuint list);
void web_glDeleteLists(GLuint list, GLsizei range);
GLboolean web_glIsList(GLuint list);

void web_glEnable(GLenum cap);
void web_glDisable(GLenum cap);
void web_glBindTexture(GLenum target, GLuint texture);
void web_glTexEnvf(GLenum target, GLenum pname, GLfloat param);
void web_glTexEnvi(GLenum target, GLenum pname, GLint param);
void web_glMaterialfv(GLenum face, GLenum pname, const GLfloat* params);
void web_glMaterialf(GLenum face, GLenum pname, GLfloat param);
void web_glLightf(GLenum light, GLenum pname, GLfloat param);
void web_glLightfv(GLenum light, GLenum pname, const GLfloat* params);
// Both getters write into an array the caller owns, so the caller must supply as many floats as
// the queried pname yields, for example 4 for a light's GL_POSITION or 16 for GL_MODELVIEW_MATRIX.
void web_glGetLightfv(GLenum light, GLenum pname, GLfloat* params);
void web_glGetFloatv(GLenum pname, GLfloat* values);
void web_glBlendFunc(GLenum source, GLenum destination);
void web_glDepthMask(GLboolean flag);
void web_glCullFace(GLenum mode);
void web_glShadeModel(GLenum mode);
void web_glPolygonMode(GLenum face, GLenum mode);
// Pushes and pops are used in matching pairs, each pop giving back the state that its push saved.
void web_glPushAttrib(GLbitfield mask);
void web_glPopAttrib();
void web_glPushClientAttrib(GLbitfield mask);
void web_glPopClientAttrib();
void web_glPixelStorei(GLenum pname, GLint param);
// The GLint internal_format here and the GLint result of the mipmap builder match the gl.h and
// glu.h prototypes, so callers that pass or check these values need no changes.
void web_glTexImage2D(GLenum target, GLint level, GLint internal_format, GLsizei width,
                      GLsizei height, GLint border, GLenum format, GLenum type, const void* pixels);
GLint web_gluBuild2DMipmaps(GLenum target, GLint components, GLint width, GLint height,
                            GLenum format, GLenum type, const void* data);
void web_glTexParameteri(GLenum target, GLenum pname, GLint param);
// The index array is untyped; the type argument says how wide each index is, so one entry point
// serves every index width.
void web_glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices);

// These defines must come after the three includes: gl.h and glu.h first declare the real
// functions under their own names, and only code after this point is renamed. If the defines came
// earlier, those headers' prototypes would turn into second, conflicting declarations of the web_
// functions. Because the macros are object-like, they also rename uses that are not calls, such as
// taking a function's address.
#define glBegin web_glBegin
#define glEnd web_glEnd
#define glVertex2f web_glVertex2f
#define glVertex3f web_glVertex3f
#define glTexCoord2f web_glTexCoord2f
#define glNormal3f web_glNormal3f
#define glColor4f web_glColor4f
#define glGenLists web_glGenLists
#define glNewList web_glNewList
#define glEndList web_glEndList
#define glCallList web_glCallList
#define glDeleteLists web_glDeleteLists
#define glIsList web_glIsList
#define glEnable web_glEnable
#define glDisable web_glDisable
#define glBindTexture web_glBindTexture
#define glTexEnvf web_glTexEnvf
#define glTexEnvi web_glTexEnvi
#define glMaterialfv web_glMaterialfv
#define glMaterialf web_glMaterialf
#define glLightf web_glLightf
#define glLightfv web_glLightfv
#define glGetLightfv web_glGetLightfv
#define glBlendFunc web_glBlendFunc
#define glDepthMask web_glDepthMask
#define glCullFace web_glCullFace
#define glShadeModel web_glShadeModel
#define glPolygonMode web_glPolygonMode
#define glPushAttrib web_glPushAttrib
#define glPopAttrib web_glPopAttrib
#define glPushClientAttrib web_glPushClientAttrib
#define glPopClientAttrib web_glPopClientAttrib
#define glPixelStorei web_glPixelStorei
#define glTexImage2D web_glTexImage2D
#define gluBuild2DMipmaps web_gluBuild2DMipmaps
#define glTexParameteri web_glTexParameteri
#define glDrawElements web_glDrawElements
#define glDrawArrays web_glDrawArrays
#define glClientActiveTexture web_glClientActiveTexture
#define glEnableClientState web_glEnableClientState
#define glDisableClientState web_glDisableClientState
#define glVertexPointer web_glVertexPointer
#define glNormalPointer web_glNormalPointer
#define glColorPointer web_glColorPointer
#define glTexCoordPointer web_glTexCoordPointer
// Reads of float state are redirected as well, so a query made with glGetFloatv is answered by
// web_glGetFloatv and not by the emulation directly.
#define glGetFloatv web_glGetFloatv
