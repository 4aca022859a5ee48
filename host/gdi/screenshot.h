// ZELHOST_SCREENSHOT=path: the screen as a program's drawing left it. The picture is taken just before the
// program closes an OpenGL window or exits, unless nothing can have been drawn since the last one.
#pragma once

namespace zelhost {

// A context was made current, or a frame was swapped.
void makeScreenshotDue();

void takeScreenshotIfDue();

}  // namespace zelhost
