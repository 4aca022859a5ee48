// A plugin for the user-mode emulator that counts the guest instructions a program runs, generated code
// included, and writes the total to the file given as `out=PATH`. On a machine that emulates, the clock
// says more about the emulator than about the driver, while this count is the same from run to run.
//
// Built by ./dev for the build machine, not for the driver's target: it runs inside the emulator.
#include <stdint.h>
#include <stdio.h>
#include <string.h>

// The few entries of the emulator's plugin interface (version 1) that a count needs.
typedef uint64_t PluginId;
struct qemu_plugin_tb;
enum { kInlineAddU64 = 0 };

void qemu_plugin_register_vcpu_tb_trans_cb(PluginId id, void (*translated)(PluginId, struct qemu_plugin_tb*));
void qemu_plugin_register_vcpu_tb_exec_inline(struct qemu_plugin_tb* block, int operation, void* counter,
                                              uint64_t amount);
size_t qemu_plugin_tb_n_insns(const struct qemu_plugin_tb* block);
void qemu_plugin_register_atexit_cb(PluginId id, void (*atExit)(PluginId, void*), void* data);

__attribute__((visibility("default"))) int qemu_plugin_version = 1;

static uint64_t executed;
static char outputPath[4096];

// Each block of guest code, when translated, gets an addition of its length that runs whenever it does.
// The program is single-threaded, so a plain addition is exact.
static void translated(PluginId id, struct qemu_plugin_tb* block) {
  (void)id;
  qemu_plugin_register_vcpu_tb_exec_inline(block, kInlineAddU64, &executed, qemu_plugin_tb_n_insns(block));
}

static void writeCount(PluginId id, void* data) {
  (void)id;
  (void)data;
  FILE* out = fopen(outputPath, "w");
  if (!out) return;
  fprintf(out, "%llu\n", (unsigned long long)executed);
  fclose(out);
}

__attribute__((visibility("default"))) int qemu_plugin_install(PluginId id, const void* info, int argc,
                                                               char** argv) {
  (void)info;
  if (argc != 1 || strncmp(argv[0], "out=", 4) != 0 || strlen(argv[0] + 4) >= sizeof outputPath) {
    fputs("instruction counter: give out=PATH\n", stderr);
    return -1;
  }
  strcpy(outputPath, argv[0] + 4);
  qemu_plugin_register_vcpu_tb_trans_cb(id, translated);
  qemu_plugin_register_atexit_cb(id, writeCount, NULL);
  return 0;
}
