// The processor's features, probed once for the process under the window-system layer's lock.
#include <cpuid.h>

#include "core/context.h"
#include "core/life_cycle.h"

namespace {

constexpr unsigned kFeatureLeaf = 1;

bool probed;
GLuint processorFlags;

GLuint probeProcessor() {
  unsigned eax, ebx, ecx, edx;
  // This answers false on a processor whose ID flag cannot be toggled, which has no cpuid.
  if (!__get_cpuid(kFeatureLeaf, &eax, &ebx, &ecx, &edx)) return 0;
  return edx & bit_MMX ? GLuint{kCpuMmx} : 0;
}

}  // namespace

void __glI386GetCPUFlags(GlContext* gc) {
  if (!probed) processorFlags = probeProcessor();
  probed = true;
  gc->constants.cpuFlags |= processorFlags;
}
