// The library's life in a process, from load to unload.
#pragma once

// Set once the library has let go of everything, its locks included.
extern bool processTerminated;
