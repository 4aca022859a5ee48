// The process's one DirectDraw object, shared by the drawables, the device and the texture manager.
// Any thread may call these, whatever locks it holds.
#pragma once

struct IDirectDraw;

// Takes a reference, creating the object and the primary surface for the first one. Null on failure.
IDirectDraw* __wglAllocateDDrawObject();

// Gives back a reference that __wglAllocateDDrawObject returned.
void __wglFreeDDrawObject(IDirectDraw* directDraw);
