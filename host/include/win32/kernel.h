/* Threads, locks, memory, modules, files and the environment. */
#pragma once

#include "types.h"

/* Threads */

#define TLS_MINIMUM_AVAILABLE 64
/* TlsAlloc's failure value; compare with it, since 0 is a valid index. */
#define TLS_OUT_OF_INDEXES ((DWORD)0xFFFFFFFF)

WINBASEAPI DWORD WINAPI GetCurrentThreadId(void);
WINBASEAPI HANDLE WINAPI GetCurrentProcess(void);
WINBASEAPI DWORD WINAPI GetLastError(void);
WINBASEAPI void WINAPI SetLastError(DWORD error);
WINBASEAPI void WINAPI Sleep(DWORD milliseconds);
WINBASEAPI DWORD WINAPI TlsAlloc(void);
WINBASEAPI BOOL WINAPI TlsFree(DWORD index);
/* A null result may be a stored null, so it doesn't prove failure by itself. */
WINBASEAPI LPVOID WINAPI TlsGetValue(DWORD index);
WINBASEAPI BOOL WINAPI TlsSetValue(DWORD index, LPVOID value);

/* Locks */

typedef struct _RTL_CRITICAL_SECTION {
  /* These fields belong to the lock calls; programs pass the structure by address and must not
     copy or move it once initialized. */
  PVOID DebugInfo;
  LONG LockCount;
  LONG RecursionCount;
  HANDLE OwningThread;
  HANDLE LockSemaphore;
  ULONG_PTR SpinCount;
} CRITICAL_SECTION, *LPCRITICAL_SECTION;

WINBASEAPI void WINAPI InitializeCriticalSection(LPCRITICAL_SECTION section);
WINBASEAPI void WINAPI DeleteCriticalSection(LPCRITICAL_SECTION section);
/* The owning thread may enter again without blocking, and must then leave as many times as it
   entered. */
WINBASEAPI void WINAPI EnterCriticalSection(LPCRITICAL_SECTION section);
WINBASEAPI void WINAPI LeaveCriticalSection(LPCRITICAL_SECTION section);
/* Returns the new value, so a reference count can act on the result without reading the variable
   again. */
WINBASEAPI LONG WINAPI InterlockedIncrement(LONG volatile* value);
WINBASEAPI LONG WINAPI InterlockedDecrement(LONG volatile* value);

/* Memory */

#define GMEM_FIXED 0x0000
#define GMEM_ZEROINIT 0x0040
/* GMEM_FIXED is 0, so this equals GMEM_ZEROINIT: a zeroed block whose handle is its address. */
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)

/* Combines with MEM_RESERVE, as 0x3000, to reserve and commit in one call. */
#define MEM_COMMIT 0x1000
#define MEM_RESERVE 0x2000
/* Frees a whole reservation, so VirtualFree must then get a size of 0 and the base address. */
#define MEM_RELEASE 0x8000

/* The protections are alternatives: pass one of them rather than a combination. */
#define PAGE_NOACCESS 0x01
#define PAGE_READONLY 0x02
#define PAGE_READWRITE 0x04
#define PAGE_EXECUTE 0x10
#define PAGE_EXECUTE_READ 0x20
#define PAGE_EXECUTE_READWRITE 0x40

WINBASEAPI HGLOBAL WINAPI GlobalAlloc(UINT flags, SIZE_T size);
WINBASEAPI HGLOBAL WINAPI GlobalFree(HGLOBAL block);
WINBASEAPI SIZE_T WINAPI GlobalSize(HGLOBAL block);
WINBASEAPI LPVOID WINAPI VirtualAlloc(LPVOID address, SIZE_T size, DWORD type, DWORD protection);
WINBASEAPI BOOL WINAPI VirtualFree(LPVOID address, SIZE_T size, DWORD type);
/* The old protection is written through the last argument, which lets a caller restore it
   afterwards. */
WINBASEAPI BOOL WINAPI VirtualProtect(LPVOID address, SIZE_T size, DWORD protection, PDWORD old);
/* Belongs after writing machine code and before running it. */
WINBASEAPI BOOL WINAPI FlushInstructionCache(HANDLE process, LPCVOID address, SIZE_T size);
/* The sense is inverted: nonzero means the address can't be read as code. */
WINBASEAPI BOOL WINAPI IsBadCodePtr(FARPROC address);

/* Modules */

#define DLL_PROCESS_DETACH 0
#define DLL_PROCESS_ATTACH 1
#define DLL_THREAD_ATTACH 2
#define DLL_THREAD_DETACH 3

WINBASEAPI HMODULE WINAPI GetModuleHandleA(LPCSTR name);
WINBASEAPI HMODULE WINAPI LoadLibraryA(LPCSTR name);
WINBASEAPI BOOL WINAPI FreeLibrary(HMODULE module);
/* The result has a generic signature; cast it to the function's real type, calling convention
   included, before calling it. */
WINBASEAPI FARPROC WINAPI GetProcAddress(HMODULE module, LPCSTR name);
#define GetModuleHandle GetModuleHandleA
#define LoadLibrary LoadLibraryA

/* Files */

#define INVALID_HANDLE_VALUE ((HANDLE)(LONG_PTR)-1)
#define GENERIC_WRITE 0x40000000
#define CREATE_ALWAYS 2
#define FILE_ATTRIBUTE_NORMAL 0x80

typedef struct _SECURITY_ATTRIBUTES {
  DWORD nLength;
  LPVOID lpSecurityDescriptor;
  BOOL bInheritHandle;
} SECURITY_ATTRIBUTES, *LPSECURITY_ATTRIBUTES;
/* The structure is left incomplete, so callers can pass a pointer, such as null, but can't create
   one. */
typedef struct _OVERLAPPED* LPOVERLAPPED;

WINBASEAPI HANDLE WINAPI CreateFileA(LPCSTR name, DWORD access, DWORD sharing, LPSECURITY_ATTRIBUTES security,
                                     DWORD disposition, DWORD attributes, HANDLE model);
WINBASEAPI BOOL WINAPI WriteFile(HANDLE file, LPCVOID data, DWORD size, LPDWORD written,
                                 LPOVERLAPPED overlapped);
WINBASEAPI BOOL WINAPI CloseHandle(HANDLE file);
#define CreateFile CreateFileA

/* The system */

#define VER_PLATFORM_WIN32_WINDOWS 1
#define VER_PLATFORM_WIN32_NT 2

typedef struct _OSVERSIONINFOA {
  /* Set this before calling GetVersionExA: five DWORDs and 128 characters make 148 bytes. */
  DWORD dwOSVersionInfoSize;
  DWORD dwMajorVersion;
  DWORD dwMinorVersion;
  DWORD dwBuildNumber;
  DWORD dwPlatformId;
  CHAR szCSDVersion[128];
} OSVERSIONINFOA, OSVERSIONINFO, *LPOSVERSIONINFOA, *LPOSVERSIONINFO;

WINBASEAPI BOOL WINAPI GetVersionExA(LPOSVERSIONINFOA version);
/* On success the length excludes the terminator; for a buffer that is too small, the needed size
   includes it. */
WINBASEAPI DWORD WINAPI GetEnvironmentVariableA(LPCSTR name, LPSTR value, DWORD size);
WINBASEAPI void WINAPI OutputDebugStringA(LPCSTR text);
#define GetVersionEx GetVersionExA
#define GetEnvironmentVariable GetEnvironmentVariableA
#define OutputDebugString OutputDebugStringA
