// Derives a visual from a pixel format, and has the device create a context for it.

#include "icd/gl_modes.h"

#include "base/convert.h"
#include "base/environment.h"
#include "core/context.h"
#include "device/hooks.h"
#include "icd/context_list.h"
#include "icd/memory.h"

// Windows defines this layout, so a packing option that changed it must stop the build.
static_assert(sizeof(PIXELFORMATDESCRIPTOR) == 40);

namespace {

constexpr int kWordBits = 32;

// For example, 5 bits at shift 11 give 0xF800. Shifting a 32-bit value by 32 or more is undefined
// in C++, so such a shift yields an empty mask instead.
GLuint channelMask(int bits, int shift) {
  return shift < kWordBits ? lowBitsMask(clampTo(bits, 0, kWordBits)) << shift : 0;
}

// GLFORCEZBITS overrides the format's depth when it lies between 1 and 32: 24 is taken, while 40
// or an unset variable leaves cDepthBits in force.
GLint depthBitsFor(const PIXELFORMATDESCRIPTOR* pfd) {
  const long forced = environmentNumber("GLFORCEZBITS", 0);
  return forced >= 1 && forced <= kWordBits ? forced : pfd->cDepthBits;
}

}  // namespace

// The visual is cleared first, so whatever has no source in the pixel format stays zero. That
// includes drawableKind, which a drawable's set-up decides for its own copy.
void __wglFormatGLModes(GlContextModes* modes, const PIXELFORMATDESCRIPTOR* pfd) {
  *modes = {};
  modes->rgbMode = pfd->iPixelType == PFD_TYPE_RGBA;
  modes->colorIndexMode = pfd->iPixelType == PFD_TYPE_COLORINDEX;
  modes->doubleBuffer = (pfd->dwFlags & PFD_DOUBLEBUFFER) != 0;
  modes->stereo = pfd->dwFlags & PFD_STEREO;
  modes->haveAccum = pfd->cAccumBits > 0;
  modes->haveDepth = pfd->cDepthBits > 0;
  modes->haveStencil = pfd->cStencilBits > 0;

  modes->redBits = pfd->cRedBits;
  modes->greenBits = pfd->cGreenBits;
  modes->blueBits = pfd->cBlueBits;
  modes->alphaBits = pfd->cAlphaBits;
  modes->redMask = channelMask(pfd->cRedBits, pfd->cRedShift);
  modes->greenMask = channelMask(pfd->cGreenBits, pfd->cGreenShift);
  modes->blueMask = channelMask(pfd->cBlueBits, pfd->cBlueShift);
  modes->alphaMask = channelMask(pfd->cAlphaBits, pfd->cAlphaShift);
  // Both get the colour depth whatever the pixel type; rgbMode and colorIndexMode tell which one
  // applies.
  modes->rgbBits = modes->indexBits = pfd->cColorBits;

  modes->accumRedBits = pfd->cAccumRedBits;
  modes->accumGreenBits = pfd->cAccumGreenBits;
  modes->accumBlueBits = pfd->cAccumBlueBits;
  modes->accumAlphaBits = pfd->cAccumAlphaBits;
  modes->depthBits = depthBitsFor(pfd);
  modes->stencilBits = pfd->cStencilBits;
}

bool __wglCreateHWContext(WglContext* context) {
  // The visual must be complete before the device is handed a pointer to it.
  __wglFormatGLModes(&context->modes, &context->pfd);
  // This table lives only until the function returns, so the context cannot keep the pointer to
  // it.
  const GlImports imports = importsFor(context);
  context->gc = __glDevice->createContext(&imports, &context->modes);
  return context->gc != nullptr;
}

// Needs a context that __wglCreateHWContext made successfully, as gc is followed without a null
// check.
bool __wglDestroyHWContext(WglContext* context) { return context->gc->exports.destroyContext(context->gc); }
