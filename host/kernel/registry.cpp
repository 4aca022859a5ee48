// The registry: 32-bit values under HKEY_LOCAL_MACHINE. A key exists once a value has been set in it.
#include <strings.h>

#include <utility>

#include "kernel/handle_table.h"
#include "kernel/machine.h"
#include "kernel/restart.h"

using namespace zelhost;

namespace {

// Keeps registry values in memory as a map from key path to value name to DWORD, and answers the
// Reg* calls from it. Setting a value creates its key. Opening a key adds an entry to a handle
// table, through which queries and closes then find it. Values and open handles sit in one
// Registry, which the API functions use under the machine lock.
struct IgnoringCase {
  bool operator()(const std::string& a, const std::string& b) const {
    return strcasecmp(a.c_str(), b.c_str()) < 0;
  }
};

using Values = std::map<std::string, DWORD, IgnoringCase>;

struct OpenKey {
  explicit OpenKey(const Values& keyValues) : values(keyValues) {}

  // Refers to the map inside Registry::keys, so a value set later shows through a handle that is
  // already open. Adding other keys does not move a std::map element.
  const Values& values;
  LedgerEntry entry{"registry key"};
};

struct Registry {
  std::map<std::string, Values, IgnoringCase> keys;
  HandleTable<OpenKey, 0x8000> open;
};

}  // namespace

void zelhost::setRegistryValue(const std::string& key, const std::string& name, DWORD value) {
  const MachineLock lock;
  theOne<Registry>().keys[key][name] = value;
}

void zelhost::discardRegistry() { theOne<Registry>() = {}; }

LONG WINAPI RegOpenKeyA(HKEY parent, LPCSTR path, PHKEY key) {
  return RegOpenKeyExA(parent, path, 0, KEY_READ, key);
}

LONG WINAPI RegOpenKeyExA(HKEY parent, LPCSTR path, DWORD, REGSAM, PHKEY key) {
  if (parent != HKEY_LOCAL_MACHINE) return ERROR_INVALID_HANDLE;
  const MachineLock lock;
  if (plannedToFail(Call::kRegOpenKey)) return ERROR_ACCESS_DENIED;
  Registry& registry = theOne<Registry>();
  // The whole path must match: after a value is set in "A\B", opening "A" finds nothing.
  const auto found = registry.keys.find(path);
  if (found == registry.keys.end()) return ERROR_FILE_NOT_FOUND;
  *key = static_cast<HKEY>(registry.open.add(std::make_unique<OpenKey>(found->second)));
  return ERROR_SUCCESS;
}

LONG WINAPI RegQueryValueExA(HKEY handle, LPCSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data,
                             LPDWORD size) {
  if (reserved || !size) return ERROR_INVALID_PARAMETER;
  const MachineLock lock;
  const OpenKey* key = theOne<Registry>().open.find(handle);
  if (!key) return ERROR_INVALID_HANDLE;
  const auto found = key->values.find(name);
  if (found == key->values.end()) return ERROR_FILE_NOT_FOUND;

  // Comes after the handle and name checks, so only an existing value fails this way. The reported
  // size is always beyond the caller's buffer: 4 becomes 8.
  if (plannedToFail(Call::kRegQueryValue)) {
    if (type) *type = REG_BINARY;
    if (data) memset(data, 0xCD, *size);
    *size += sizeof(DWORD);
    return ERROR_MORE_DATA;
  }
  if (type) *type = REG_DWORD;
  // The caller's size is saved while *size becomes 4, even if data is null or the buffer is short.
  // A room of 2 gives ERROR_MORE_DATA and leaves data untouched.
  const DWORD room = std::exchange(*size, sizeof(DWORD));
  if (!data) return ERROR_SUCCESS;
  if (room < sizeof(DWORD)) return ERROR_MORE_DATA;
  memcpy(data, &found->second, sizeof(DWORD));
  return ERROR_SUCCESS;
}

LONG WINAPI RegCloseKey(HKEY key) {
  const MachineLock lock;
  return theOne<Registry>().open.remove(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}
