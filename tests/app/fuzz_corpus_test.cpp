// Every seed of the fuzz corpus and every input a fuzzer ever crashed on
// runs through its target again: a crash found once stays fixed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz/fuzz_target.h"

NW_FUZZ_TARGET(stored_arrays_fuzz);
NW_FUZZ_TARGET(store_file_fuzz);
NW_FUZZ_TARGET(console_words_fuzz);
NW_FUZZ_TARGET(replay_file_fuzz);
NW_FUZZ_TARGET(settings_file_fuzz);
NW_FUZZ_TARGET(local_storage_fuzz);

namespace {

namespace fs = std::filesystem;

using Target = int (*)(const uint8_t*, size_t);

// The inputs of one target; a target without any is a mistake in the tree.
size_t run_all(const std::string& name, Target target) {
  size_t n = 0;
  for (const char* kind : {"corpus", "regressions"}) {
    const fs::path dir = fs::path(NW_SOURCE_DIR) / "fuzz" / kind / name;
    if (!fs::is_directory(dir)) continue;
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(dir))
      if (e.is_regular_file()) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files) {
      SCOPED_TRACE(f.string());
      std::ifstream in(f, std::ios::binary);
      const std::string bytes((std::istreambuf_iterator<char>(in)), {});
      EXPECT_EQ(target(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
      ++n;
    }
  }
  return n;
}

TEST(FuzzCorpus, EverySeedAndRegressionRunsClean) {
  const struct {
    const char* name;
    Target target;
  } targets[] = {
      {"stored_arrays_fuzz", stored_arrays_fuzz_one_input}, {"store_file_fuzz", store_file_fuzz_one_input},
      {"console_words_fuzz", console_words_fuzz_one_input}, {"replay_file_fuzz", replay_file_fuzz_one_input},
      {"settings_file_fuzz", settings_file_fuzz_one_input}, {"local_storage_fuzz", local_storage_fuzz_one_input},
  };
  for (const auto& t : targets) EXPECT_GT(run_all(t.name, t.target), 0u) << t.name << " has no seeds";
}

}  // namespace
