/* Reading the registry. Its values are set through zelhost.h. */
#pragma once

#include "types.h"

/* Declares the registry calls for opening a key, querying its values and closing it, with the
   constants they take. This root key is a predefined handle, usable as a parent without being
   opened. */
#define HKEY_LOCAL_MACHINE ((HKEY)(ULONG_PTR)0x80000002)
#define KEY_QUERY_VALUE 0x00001
#define KEY_READ 0x20019
#define KEY_ALL_ACCESS 0xF003F
#define REG_BINARY 3
#define REG_DWORD 4

typedef DWORD REGSAM;
typedef HKEY* PHKEY;
typedef LONG LSTATUS;

WINBASEAPI LONG WINAPI RegOpenKeyA(HKEY parent, LPCSTR path, PHKEY key);
WINBASEAPI LONG WINAPI RegOpenKeyExA(HKEY parent, LPCSTR path, DWORD options, REGSAM access, PHKEY key);
/* The size is both input and output: buffer capacity going in, data length coming out. */
WINBASEAPI LONG WINAPI RegQueryValueExA(HKEY key, LPCSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data,
                                        LPDWORD size);
WINBASEAPI LONG WINAPI RegCloseKey(HKEY key);
#define RegOpenKey RegOpenKeyA
#define RegOpenKeyEx RegOpenKeyExA
#define RegQueryValueEx RegQueryValueExA
