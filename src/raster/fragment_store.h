// The tests that a single fragment passes on its way to the colour buffer.
#pragma once

struct GlColorBuffer;
struct GlContext;
struct GlFragment;

// The clip box and nothing else, then the colorStore slot.
void __glDoStore(GlColorBuffer* buffer, const GlFragment* fragment);

// The store slot trusts its caller to clip when no test is enabled. This gives a store that never does.
using GlClippingStore = void (*)(GlColorBuffer* buffer, const GlFragment* fragment);
GlClippingStore clippingStore(const GlContext* gc);

// Rebuilds the alpha-test table from the alpha function and its reference.
void __glValidateAlphaTest(GlContext* gc);
