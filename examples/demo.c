/* A golden knot among glass spheres, mirrored in a tiled floor that runs off into the haze: lit, textured,
 * mipmapped, fogged, blended and depth-tested, all from display lists. */
#include <math.h>

#include "two_windows.h"

/* Compiles three surfaces into display lists, loads a mipmapped texture, and composes the picture
   in a fixed order: sky, mirrored objects, floor, then the objects themselves. The surfaces are
   functions of (u, v) that one routine samples into strips. Drawing expects a context whose
   matrices are still the identity, because the sky uses clip coordinates and the camera multiplies
   onto what is there. */
enum { kKnot = 1, kSphere, kFloor };

static const float kTurn = 6.2831853f;
static const GLfloat kHaze[] = {0.62f, 0.70f, 0.82f, 1};

typedef struct {
  float x, y, z;
} Vector;

static Vector mix(Vector a, float s, Vector b, float t) {
  return (Vector){a.x * s + b.x * t, a.y * s + b.y * t, a.z * s + b.z * t};
}

/* The vectors must not be parallel, or the length divided by is zero. */
static Vector unitCross(Vector a, Vector b) {
  const Vector c = {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  return mix(c, 1 / sqrtf(c.x * c.x + c.y * c.y + c.z * c.z), c, 0);
}

/* Each surface gives the vertex at (u, v), both running from 0 to 1. */
static void defineSurface(GLuint list, int rows, int columns, void (*vertexAt)(float u, float v)) {
  glNewList(list, GL_COMPILE);
  for (int row = 0; row < rows; ++row) {
    glBegin(GL_TRIANGLE_STRIP);
    /* Runs to columns + 1 pairs so that v reaches 1 and closes the surface: 20 columns take 42
       vertices. Starting each pair on the upper row makes the outside counterclockwise, which
       culling relies on. */
    for (int i = 0; i < 2 * (columns + 1); ++i)
      vertexAt((float)(row + i % 2) / rows, (float)(i / 2) / columns);
    glEnd();
  }
  glEndList();
}

static Vector trefoil(float u) {
  /* The radius swings between 0.55 and 1.45 three times while the curve goes round twice, so u = 0
     and u = 1 meet. */
  const float radius = 1 + 0.45f * cosf(3 * kTurn * u);
  return (Vector){radius * sinf(2 * kTurn * u), radius * cosf(2 * kTurn * u), 0.5f * sinf(3 * kTurn * u)};
}

static void knotVertex(float u, float v) {
  /* The direction of the curve is taken from a point slightly further on. Its length does not
     matter, since unitCross normalises. */
  const Vector centre = trefoil(u), along = mix(trefoil(u + 0.001f), 1, centre, -1);
  const Vector side = unitCross(along, (Vector){0, 0, 1});
  /* Two unit vectors at right angles to the curve and to each other span the tube's cross-section,
     so the normal has unit length too. */
  const Vector normal = mix(side, cosf(kTurn * v), unitCross(side, along), sinf(kTurn * v));
  const Vector position = mix(centre, 1, normal, 0.27f);
  glNormal3f(normal.x, normal.y, normal.z);
  glVertex3f(position.x, position.y, position.z);
}

static void sphereVertex(float u, float v) {
  const float ring = sinf(kTurn * u / 2);
  const Vector point = {ring * sinf(kTurn * v), cosf(kTurn * u / 2), ring * cosf(kTurn * v)};
  glNormal3f(point.x, point.y, point.z);
  glVertex3f(point.x, point.y, point.z);
}

static void floorVertex(float u, float v) {
  const float x = 80 * v - 40, z = 80 * u - 70;
  /* The texture repeats every 2.5 units and holds two tiles each way, so a tile is 1.25 wide. */
  glTexCoord2f(x / 2.5f, z / 2.5f);
  glVertex3f(x, 0, z);
}

/* Four tiles with grout between them. Each level averages the one before. */
static void loadTiles(void) {
  enum { kSize = 128 };
  static GLubyte texels[kSize * kSize][3];
  static const GLubyte kColors[3][3] = {{235, 228, 212}, {38, 62, 92}, {120, 116, 110}};
  for (int i = 0; i < kSize * kSize; ++i) {
    const int x = i % kSize, y = i / kSize, grout = x % 64 < 2 || y % 64 < 2;
    for (int c = 0; c < 3; ++c) texels[i][c] = kColors[grout ? 2 : (x / 64 + y / 64) % 2][c];
  }

  /* The rows of the smallest levels, 6 and 3 bytes, are not padded to the default 4. */
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  for (int level = 0, size = kSize; size > 0; ++level, size /= 2) {
    glTexImage2D(GL_TEXTURE_2D, level, GL_RGB8, size, size, 0, GL_RGB, GL_UNSIGNED_BYTE, texels);
    for (int i = 0; i < size * size / 4; ++i) {
      /* Averaging in place works because the source is never before the target: at size 128, texel
         65 reads 258, 259, 386 and 387. At size 1 the loop does not run, so size / 2 is never a
         zero divisor. */
      const int from = i / (size / 2) * 2 * size + i % (size / 2) * 2;
      for (int c = 0; c < 3; ++c) {
        texels[i][c] =
            (texels[from][c] + texels[from + 1][c] + texels[from + size][c] + texels[from + size + 1][c]) / 4;
      }
    }
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
}

static void drawSky(void) {
  glBegin(GL_QUADS);
  /* The lower edge has the clear colour, so the sky joins the haze without a seam. */
  glColor3fv(kHaze);
  glVertex2f(-1, 0.45f);
  glVertex2f(1, 0.45f);
  glColor3f(0.22f, 0.36f, 0.64f);
  glVertex2f(1, 1);
  glVertex2f(-1, 1);
  glEnd();
}

static void placeCamera(void) {
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  const double aspect = (double)viewport[2] / viewport[3];
  glMatrixMode(GL_PROJECTION);
  glFrustum(-0.42 * aspect, 0.42 * aspect, -0.42, 0.42, 1, 100);
  glMatrixMode(GL_MODELVIEW);
  /* Looking down by 11 degrees puts the horizon at tan 11° / 0.42, about 0.46, close to the sky's
     lower edge at 0.45. */
  glRotatef(11, 1, 0, 0);
  glTranslatef(0, -2.7f, -7.2f);
}

static void setMaterial(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha, GLfloat shininess) {
  glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, (const GLfloat[]){red, green, blue, alpha});
  glMaterialfv(GL_FRONT, GL_SPECULAR, (const GLfloat[]){0.9f, 0.9f, 0.8f, 1});
  glMaterialf(GL_FRONT, GL_SHININESS, shininess);
}

static void drawSphere(GLfloat x, GLfloat z, GLfloat radius) {
  glPushMatrix();
  /* Raised by its own radius, the sphere rests on the floor at y = 0. */
  glTranslatef(x, radius, z);
  glScalef(radius, radius, radius);
  glCallList(kSphere);
  glPopMatrix();
}

static void drawObjects(void) {
  glPushAttrib(GL_ENABLE_BIT);
  /* The position goes through the current matrix, so setting it here mirrors the light along with
     the reflection. */
  glLightfv(GL_LIGHT0, GL_POSITION, (const GLfloat[]){-0.5f, 0.8f, 0.7f, 0});
  glEnable(GL_LIGHTING);
  glEnable(GL_CULL_FACE);

  setMaterial(0.95f, 0.62f, 0.12f, 1, 24);
  glPushMatrix();
  glTranslatef(0, 1.75f, 0);
  glRotatef(-22, 0, 1, 0);
  glCallList(kKnot);
  glPopMatrix();

  /* Glass goes last, from back to front. */
  glEnable(GL_NORMALIZE);
  glEnable(GL_BLEND);
  setMaterial(0.2f, 0.85f, 0.5f, 0.7f, 40);
  drawSphere(-4.6f, -5, 1);
  setMaterial(0.95f, 0.15f, 0.2f, 0.7f, 40);
  drawSphere(1.7f, 1.5f, 0.62f);
  setMaterial(0.2f, 0.5f, 1, 0.7f, 40);
  drawSphere(-1.8f, 1.7f, 0.42f);
  glPopAttrib();
}

static void draw(void) {
  defineSurface(kKnot, 180, 20, knotVertex);
  defineSurface(kSphere, 20, 32, sphereVertex);
  defineSurface(kFloor, 32, 32, floorVertex);
  loadTiles();

  glClearColor(kHaze[0], kHaze[1], kHaze[2], 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  /* Must precede the camera, the depth test and the fog, each of which would affect it. */
  drawSky();
  placeCamera();
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, (const GLfloat[]){0.3f, 0.3f, 0.35f, 1});
  glEnable(GL_LIGHT0);
  glEnable(GL_DEPTH_TEST);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glFogi(GL_FOG_MODE, GL_LINEAR);
  glFogf(GL_FOG_START, 6);
  /* Haze covers half at a distance of 18 and all from 30, so the floor's far edge does not show. */
  glFogf(GL_FOG_END, 30);
  glFogfv(GL_FOG_COLOR, kHaze);
  glEnable(GL_FOG);

  /* The reflection is the scene upside down, seen through a floor that is not quite opaque. */
  glPushMatrix();
  glScalef(1, -1, 1);
  /* Mirroring reverses the winding, so without this culling would remove the outsides. The
     attribute push in drawObjects does not cover it, hence the reset below. */
  glFrontFace(GL_CW);
  drawObjects();
  glFrontFace(GL_CCW);
  glPopMatrix();

  glPushAttrib(GL_ENABLE_BIT);
  glEnable(GL_TEXTURE_2D);
  glEnable(GL_BLEND);
  /* Lets 28% of the reflection through. The floor must follow the reflection, which its depth
     would otherwise hide. */
  glColor4f(1, 1, 1, 0.72f);
  glCallList(kFloor);
  glPopAttrib();

  drawObjects();
}

int main(void) { return showInTwoWindows(draw); }
