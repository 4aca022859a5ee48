/* The first picture of every driver: one smooth triangle. */
#include "two_windows.h"

static void draw(void) {
  glClearColor(0.08f, 0.08f, 0.12f, 1);
  glClear(GL_COLOR_BUFFER_BIT);

  glBegin(GL_TRIANGLES);
  glColor3f(1, 0, 0);
  glVertex2f(-0.8f, -0.7f);
  glColor3f(0, 1, 0);
  glVertex2f(0.8f, -0.7f);
  glColor3f(0, 0, 1);
  glVertex2f(0, 0.7f);
  glEnd();
}

int main(void) { return showInTwoWindows(draw); }
