// Undoes what DrvSetContext does. The caller holds the process lock.
#pragma once

struct WglContext;

// Leaves the calling thread with the stand-by context. Fails between glBegin and glEnd.
bool releaseCurrentContext();

// Parts a context from its drawable without telling the GL context.
void unbindContext(WglContext* context);
