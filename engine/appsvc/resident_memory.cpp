/*
 * Scans /proc/self/status line by line and parses the number that follows the VmRSS label.
 */
#include "engine/appsvc/resident_memory.h"

#include <fstream>
#include <string>

namespace nw {

long resident_kib() {
  std::ifstream f("/proc/self/status");
  std::string line;
  while (std::getline(f, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}

}  // namespace nw
