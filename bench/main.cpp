// The benchmark. Every figure stands beside a reference from the same run, since only ratios carry over
// from one machine to another.
//
//   bench SECTION [FILTER]        the rows of a section (speed, pentium, memory, growth) that match
//   bench repeat ROW SIDE FRAMES  one side (figure or reference) of a row, untimed, for a profiler
#include <zelhost.h>

#include <cstdio>
#include <string_view>
#include <vector>

#include "workloads.h"

namespace {

struct Row {
  std::string_view section;
  std::string name;
  Workload figure;
  std::string referenceName;
  Workload reference;
  double goal;  // The least ratio of the reference's time to the figure's.
};

std::vector<Row> rows() {
  using enum Submission;
  std::vector<Row> all = {
      {"speed", "software colour clear", softwareClear(GL_COLOR_BUFFER_BIT), "memset", memorySet(32), 0.7},
      {"speed", "software depth clear", softwareClear(GL_DEPTH_BUFFER_BIT), "memset", memorySet(32), 0.7},
      {"speed", "memory swap", memorySwap(), "memcpy", memoryCopy(32), 0.7},
  };
  for (int depth : {16, 32}) {
    const std::string bits = ", " + std::to_string(depth) + " bits";
    const auto againstGeneric = [&](const std::string& name, Fill fill, double goal) {
      const Workload work = fillWindow(fill, depth);
      all.push_back({"speed", name + bits, work, "generic path", work.with("__GL_DISABLE_FASTPATH"), goal});
    };
    all.push_back(
        {"speed", "flat fill" + bits, fillWindow(Fill::kFlat, depth), "memset", memorySet(depth), 0.1});
    againstGeneric("smooth with depth test", Fill::kSmoothDepthTested, 3);
    againstGeneric("blended", Fill::kBlended, 3);
    againstGeneric("bilinear textured", Fill::kBilinear, 1.5);
  }
  all.insert(all.end(),
             {
                 {"speed", "fast DrawPixels", drawPixels(16, true), "general path", drawPixels(16, false), 4},
                 {"speed", "lit mesh from a list", mesh(kList), "direct calls", mesh(kDirect), 1.3},
                 {"speed", "locked mesh, drawn twice", mesh(kLockedIndexedTwice), "unlocked",
                  mesh(kIndexedTwice), 1.5},
                 {"speed", "chip strips", mesh(kStripArrays), "separate triangles", mesh(kTriangleArrays), 2},
                 {"speed", "state switches", stateSwitches(), "no code cache",
                  stateSwitches().with("__GL_DISABLE_OG_CACHE"), 3},
                 {"speed", "calls among 1,000,000 lists", listCalls(1000000), "among 1,000", listCalls(1000),
                  1.0 / 3},
                 {"pentium", "generated vertex routines", mesh(kStripArrays), "table-driven",
                  mesh(kStripArrays).with("__GL_DISABLE_OG_VARRAY"), 1.3},
             });
  return all;
}

void printRow(const Row& row) {
  std::printf("%-32s", row.name.c_str());
  const double figure = secondsPerFrame(row.figure);
  std::printf("%10.1f us  %-20s", figure * 1e6, row.referenceName.c_str());
  const double reference = secondsPerFrame(row.reference), ratio = reference / figure;
  std::printf("%10.1f us %8.2f %6.2f%s\n", reference * 1e6, ratio, row.goal,
              ratio < row.goal ? "  missed" : "");
}

void printLimit(const char* name, double value, const char* unit, double limit) {
  std::printf("%-32s%10.2f %-46s at most %g%s\n", name, value, unit, limit, value > limit ? "  missed" : "");
}

long bytesInUse() {
  zelhost::Ledger ledger = zelhost::ledger();
  return ledger["heap byte"] + ledger["virtual page"] * 4096;
}

int allocations() {
  using zelhost::Call;
  return callCount(Call::kGlobalAlloc) + callCount(Call::kVirtualAlloc) + callCount(Call::kCreateSurface);
}

void contextSize() {
  const Session session({});
  const long before = bytesInUse();
  const TestWindow another;
  printLimit("context size", (bytesInUse() - before) / 1e6, "MB", 2.5);
}

void steadyFrame() {
  const Workload work = mesh(Submission::kList);
  const Session session(work.stage);
  const Frame draw = work.prepare();
  int before = 0;
  for (int frame = 0; frame < 3; ++frame) {
    before = allocations();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    draw();
    SwapBuffers(wglGetCurrentDC());
  }
  printLimit("allocations in a steady frame", allocations() - before, "", 0);
}

// What the process holds after the last cycle, beyond what it held after the first.
void longLife() {
  const Session session({});
  long afterFirst = 0;
  for (int cycle = 0; cycle < 10000; ++cycle) {
    {
      const TestWindow window({.doubleBuffer = cycle % 2 == 0, .depth = 16}, {.width = 8, .height = 8});
      glRecti(1, 1, 5, 5);
      window.present();
    }
    if (cycle == 0) afterFirst = bytesInUse();
  }
  printLimit("growth over 10,000 contexts", bytesInUse() - afterFirst, "bytes", 0);
}

void triangleGrowth() {
  for (int pixels = 10; pixels <= 10000; pixels *= 10) {
    const double seconds = secondsPerFrame(trianglesOfArea(pixels)) / kTrianglesPerFrame;
    std::printf("triangle of %7d pixels %12.2f us %8.2f ns a pixel\n", pixels, seconds * 1e6,
                seconds * 1e9 / pixels);
  }
}

void meshGrowth() {
  for (int vertices = 1000; vertices <= 1000000; vertices *= 10) {
    const double seconds = secondsPerFrame(mesh(Submission::kStripArrays, vertices));
    std::printf("mesh of %9d vertices %12.2f us %8.2f ns a vertex\n", vertices, seconds * 1e6,
                seconds * 1e9 / vertices);
  }
}

void printSection(std::string_view section, std::string_view filter) {
  const auto wanted = [&](std::string_view rowSection, std::string_view name) {
    return rowSection == section && name.find(filter) != name.npos;
  };
  if (section == "speed") {
    std::printf("%-32s%13s  %-20s%13s %8s %6s\n", "row", "figure", "reference", "", "ratio", "goal");
  }
  for (const Row& row : rows()) {
    if (wanted(row.section, row.name)) printRow(row);
  }
  if (wanted("memory", "context size")) contextSize();
  if (wanted("memory", "allocations in a steady frame")) steadyFrame();
  if (wanted("memory", "growth over 10,000 contexts")) longLife();
  if (wanted("growth", "triangle")) triangleGrowth();
  if (wanted("growth", "mesh")) meshGrowth();
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  std::setvbuf(stdout, nullptr, _IONBF, 0);  // A row appears piece by piece, as it is measured.

  if (arguments.size() == 1 || arguments.size() == 2) {
    printSection(arguments[0], arguments.size() == 2 ? arguments[1] : "");
    return 0;
  }
  for (const Row& row : rows()) {
    if (arguments.size() != 4 || arguments[0] != "repeat" || row.name != arguments[1]) continue;
    repeat(arguments[2] == "reference" ? row.reference : row.figure, std::stoi(arguments[3]));
    return 0;
  }
  std::fputs("usage: bench SECTION [FILTER] | bench repeat ROW figure|reference FRAMES\n", stderr);
  return 2;
}
