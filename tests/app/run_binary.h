/*
 * Starts the game through a shell with its three standard streams redirected to files in a scratch
 * directory, then reads those files back and returns them with the exit status. A second helper
 * cuts such text into lines. The directory is named after the test process and removed after each
 * run, so runs within one process must follow one another.
 */
#pragma once
// Runs the built game as a separate process, as a player or a script would.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace nwatest {

struct BinaryRun {
  int status = -1;
  std::string out, err;
};

// Runs the built game with `args`, feeding `input` on stdin.
inline BinaryRun run_binary(const std::string& args, const std::string& input, const std::string& env = "") {
  const auto dir = std::filesystem::temp_directory_path() / ("nw_app_test_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto in = dir / "in.txt", out = dir / "out.txt", err = dir / "err.txt";
  // The temporary stream closes at the end of this statement, so the input is on disk before the
  // shell opens it.
  std::ofstream(in, std::ios::binary) << input;
  const std::string cmd = env + " ALSOFT_DRIVERS=null " + NW_BINARY_DIR "/nitroway " + args + " <" + in.string() +
                          " >" + out.string() + " 2>" + err.string();
  BinaryRun r;
  const int raw = std::system(cmd.c_str());
  // Without a normal exit the status is -1, which no exit code (0 to 255) can equal.
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  auto slurp = [](const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  };
  r.out = slurp(out);
  r.err = slurp(err);
  std::filesystem::remove_all(dir);
  return r;
}

inline std::vector<std::string> lines_of(const std::string& s) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start < s.size()) {
    size_t nl = s.find('\n', start);
    if (nl == std::string::npos) nl = s.size();
    out.push_back(s.substr(start, nl - start));
    // "a\n\nb\n" gives "a", "" and "b": the final newline adds no empty line.
    start = nl + 1;
  }
  return out;
}

}  // namespace nwatest
