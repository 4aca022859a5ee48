// The tests that a single fragment passes on its way to the colour buffer.
#pragma once

#include "raster/buffers.h"

// The clip box and nothing else, then the colorStore slot.
void __glDoStore(GlColorBuffer* buffer, const GlFragment* fragment);

void __glDoNullStore(GlColorBuffer* buffer, const GlFragment* fragment);

// The store slot trusts its caller to clip when no test is enabled. This gives a store that never does.
GlStoreProc clippingStore(const GlContext* gc);

// Rebuilds the alpha-test table from the alpha function and its reference.
void __glValidateAlphaTest(GlContext* gc);
