// Files, as far as a log needs them: created afresh, written and closed.
#include <fstream>

#include "kernel/handle_table.h"
#include "kernel/machine.h"
#include "kernel/restart.h"

using namespace zelhost;

namespace {

// Gives log files handles from a table of their own, each entry owning an open stream and its
// place in the ledger. Creating adds an entry, writing looks it up, and closing removes it, which
// closes the stream too.
struct File {
  std::ofstream stream;
  LedgerEntry entry{"file"};
};

using Files = HandleTable<File, 0x100>;

HANDLE refuse(DWORD error) {
  SetLastError(error);
  return INVALID_HANDLE_VALUE;
}

}  // namespace

void zelhost::discardFiles() { theOne<Files>().clear(); }

HANDLE WINAPI CreateFileA(LPCSTR name, DWORD access, DWORD, LPSECURITY_ATTRIBUTES, DWORD disposition, DWORD,
                          HANDLE) {
  if (!name || access != GENERIC_WRITE || disposition != CREATE_ALWAYS)
    return refuse(ERROR_INVALID_PARAMETER);
  const MachineLock lock;
  auto file = std::make_unique<File>();
  // A planned failure leaves the stream unopened, so it takes the same way out as a path that
  // cannot be opened.
  if (!plannedToFail(Call::kCreateFile)) file->stream.open(name, std::ios::binary);
  return file->stream.is_open() ? theOne<Files>().add(std::move(file)) : refuse(ERROR_ACCESS_DENIED);
}

BOOL WINAPI WriteFile(HANDLE handle, LPCVOID data, DWORD size, LPDWORD written, LPOVERLAPPED overlapped) {
  if (!written || overlapped) return failWith(ERROR_INVALID_PARAMETER);
  *written = 0;
  const MachineLock lock;
  File* file = theOne<Files>().find(handle);
  if (!file) return failWith(ERROR_INVALID_HANDLE);
  // Flushed at every write, since the table is never destroyed at exit and a file left open would
  // otherwise lose its buffered tail.
  if (!file->stream.write(static_cast<const char*>(data), size).flush()) return failWith(ERROR_GEN_FAILURE);
  *written = size;
  return TRUE;
}

BOOL WINAPI CloseHandle(HANDLE handle) {
  const MachineLock lock;
  return theOne<Files>().remove(handle) || failWith(ERROR_INVALID_HANDLE);
}
