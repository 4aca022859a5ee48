// The fast rasterizer's share of a context.
#pragma once

struct GlFRSpanletSlots {};

struct GlFastRasterMachine {};
