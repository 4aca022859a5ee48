// What each part of the stand-in does when the controls are reset or the machine restarts.
// All of it runs under the machine lock.
#pragma once

namespace zelhost {

void forgetPlannedFailures();
void resetVideoMemoryLimit();
void resetSurfaceAlignment();
void resetGuardPages();

void discardDirectDrawObjects();
void discardWindows();
void discardMessages();
void discardGdiObjects();
void discardMemory();
void discardThreadSlots();
void discardFiles();
void discardRegistry();
void clearLedger();

void resetSystemPalette();
void resetDesktop();

}  // namespace zelhost
