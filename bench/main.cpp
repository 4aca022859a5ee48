// The benchmark. Every figure stands beside a reference from the same run, since only ratios carry over
// from one machine to another.
//
//   bench SECTION [FILTER]        the rows of a section (speed, pentium, memory, growth) that match
//   bench rows SECTION [FILTER]   the timed rows that match, one a line, for measuring each side apart
//   bench repeat ROW SIDE FRAMES  one side (figure or reference) of a row, untimed, for a profiler or an
//                                 instruction count
#include <algorithm>
#include <cstdio>
#include <string_view>
#include <vector>

#include "memory_limits.h"
#include "workloads.h"

namespace {

struct Row {
  std::string_view section;
  std::string name;
  Workload figure;
  std::string referenceName;  // None for a row that shows how cost grows.
  Workload reference;
  double goal;  // The least ratio of the reference's time to the figure's.
  // For a row that shows how cost grows: how much of `unit` a frame draws.
  double units = 0;
  std::string unit = {};
};

Row growthRow(const std::string& name, const Workload& work, double units, const std::string& unit) {
  return {"growth", name, work, "", {}, 0, units, unit};
}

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
  for (int pixels = 10; pixels <= 10000; pixels *= 10) {
    all.push_back(growthRow("triangles of " + std::to_string(pixels) + " pixels", trianglesOfArea(pixels),
                            double(pixels) * kTrianglesPerFrame, "pixel"));
  }
  for (int vertices = 1000; vertices <= 1000000; vertices *= 10) {
    all.push_back(growthRow("mesh of " + std::to_string(vertices) + " vertices",
                            mesh(Submission::kStripArrays, vertices), vertices, "vertex"));
  }
  return all;
}

void printRow(const Row& row) {
  // Others may load the machine for a while, so the sides take turns, and each keeps its best.
  constexpr int kRounds = 3;
  std::printf("%-32s", row.name.c_str());
  double figure = 1e9, reference = 1e9;
  for (int round = 0; round < kRounds; ++round) {
    figure = std::min(figure, secondsPerFrame(row.figure));
    if (!row.referenceName.empty()) reference = std::min(reference, secondsPerFrame(row.reference));
  }
  if (row.referenceName.empty()) {
    std::printf("%10.1f us  %8.2f ns a %s\n", figure * 1e6, figure * 1e9 / row.units, row.unit.c_str());
    return;
  }
  const double ratio = reference / figure;
  std::printf("%10.1f us  %-20s%10.1f us %8.2f %6.2f%s\n", figure * 1e6, row.referenceName.c_str(),
              reference * 1e6, ratio, row.goal, ratio < row.goal ? "  missed" : "");
}

bool wanted(std::string_view section, std::string_view name, std::string_view wantedSection,
            std::string_view filter) {
  return section == wantedSection && name.find(filter) != name.npos;
}

void printSection(std::string_view section, std::string_view filter) {
  if (section == "speed") {
    std::printf("%-32s%13s  %-20s%13s %8s %6s\n", "row", "figure", "reference", "", "ratio", "goal");
  }
  for (const Row& row : rows()) {
    if (wanted(row.section, row.name, section, filter)) printRow(row);
  }
  if (section == "memory") printMemoryLimits(filter);
}

// For a caller that measures each side on its own: name, reference, goal, units and unit, each followed by
// a bar, since a field may be empty.
void listRows(std::string_view section, std::string_view filter) {
  for (const Row& row : rows()) {
    if (!wanted(row.section, row.name, section, filter)) continue;
    std::printf("%s|%s|%g|%.0f|%s|\n", row.name.c_str(), row.referenceName.c_str(), row.goal, row.units,
                row.unit.c_str());
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  std::setvbuf(stdout, nullptr, _IONBF, 0);  // A row appears piece by piece, as it is measured.
  const auto filter = [&](size_t at) { return arguments.size() > at ? arguments[at] : ""; };

  if (!arguments.empty() && arguments[0] == "rows" && (arguments.size() == 2 || arguments.size() == 3)) {
    listRows(arguments[1], filter(2));
    return 0;
  }
  if (arguments.size() == 1 || arguments.size() == 2) {
    printSection(arguments[0], filter(1));
    return 0;
  }
  for (const Row& row : rows()) {
    if (arguments.size() != 4 || arguments[0] != "repeat" || row.name != arguments[1]) continue;
    if (arguments[2] == "figure" || (arguments[2] == "reference" && !row.referenceName.empty())) {
      repeat(arguments[2] == "figure" ? row.figure : row.reference, std::stoi(arguments[3]));
      return 0;
    }
  }
  std::fputs(
      "usage: bench SECTION [FILTER] | bench rows SECTION [FILTER] | bench repeat ROW figure|reference "
      "FRAMES\n",
      stderr);
  return 2;
}
