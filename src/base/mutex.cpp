// The mutex, as the system's critical section.
#include "base/mutex.h"

#include <windows.h>

static_assert(sizeof(Mutex) >= sizeof(CRITICAL_SECTION));

Mutex::Mutex() { InitializeCriticalSection(reinterpret_cast<CRITICAL_SECTION*>(section_)); }

Mutex::~Mutex() { DeleteCriticalSection(reinterpret_cast<CRITICAL_SECTION*>(section_)); }

void Mutex::lock() { EnterCriticalSection(reinterpret_cast<CRITICAL_SECTION*>(section_)); }

void Mutex::unlock() { LeaveCriticalSection(reinterpret_cast<CRITICAL_SECTION*>(section_)); }
