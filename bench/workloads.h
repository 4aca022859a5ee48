// The workloads that the benchmark's rows are made of.
#pragma once

#include "workload.h"

// pixel_workloads.cpp. Each covers a whole window, or as many bytes.
Workload memorySet(int screenDepth);
Workload memoryCopy(int screenDepth);
Workload softwareClear(GLbitfield buffer);
Workload memorySwap();
Workload drawPixels(int screenDepth, bool fastPath);

enum class Fill { kFlat, kSmoothDepthTested, kBlended, kBilinear };
Workload fillWindow(Fill fill, int screenDepth);

inline constexpr int kTrianglesPerFrame = 200;
Workload trianglesOfArea(int pixels);
Workload stateSwitches();

// geometry_workloads.cpp. Each draws a lit mesh for the chip.
enum class Submission { kDirect, kList, kStripArrays, kTriangleArrays, kIndexedTwice, kLockedIndexedTwice };
Workload mesh(Submission submission, int vertices = 4096);

inline constexpr int kCallsPerFrame = 1000;
Workload listCalls(int listCount);
