// The main of every test program. Besides running the tests it holds each test to the list of
// those that run work at the same time (tests/concurrent.txt), which the thread sanitizer run
// selects by: a test that starts a thread and is not listed would silently escape it.

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "support/concurrent_tests.h"

namespace {

std::atomic<int> concurrent_work = 0;  // since the current test started

}  // namespace

// Every thread of a test program starts here, from std::thread as from a library, and goes on to
// the next definition in line: the C library's, or a sanitizer's.
extern "C" int pthread_create(pthread_t* newthread, const pthread_attr_t* attr,
                              void* (*start_routine)(void*), void* arg) noexcept {
  using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
  static const auto next = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));
  ++concurrent_work;
  return next(newthread, attr, start_routine, arg);
}

namespace kestrune {

void NoteConcurrentWork() { ++concurrent_work; }

namespace {

// Whether `text` is `pattern`, where * stands for any run of characters.
bool Matches(std::string_view pattern, std::string_view text) {
  const std::size_t star = pattern.find('*');
  if (star == std::string_view::npos) return pattern == text;
  if (!text.starts_with(pattern.substr(0, star))) return false;
  for (std::size_t at = star; at <= text.size(); ++at) {
    if (Matches(pattern.substr(star + 1), text.substr(at))) return true;
  }
  return false;
}

class ConcurrentTestList : public ::testing::EmptyTestEventListener {
 public:
  ConcurrentTestList() {
    std::ifstream file(KESTRUNE_CONCURRENT_TESTS);
    for (std::string line; std::getline(file, line);) {
      if (!line.empty() && line[0] != '#') entries_.push_back(line);
    }
    if (entries_.empty()) throw std::runtime_error("cannot read " KESTRUNE_CONCURRENT_TESTS);
  }

 private:
  void OnTestStart(const ::testing::TestInfo&) override { concurrent_work = 0; }

  // Called before the result is printed, so that a failure here is the test's.
  void OnTestEnd(const ::testing::TestInfo& test) override {
    const bool concurrent = concurrent_work > 0;
    if (concurrent == Listed(test)) return;
    if (concurrent) {
      ADD_FAILURE() << "This test runs work at the same time: name it in "
                    << KESTRUNE_CONCURRENT_TESTS << " for the thread sanitizer run.";
    } else if (test.result()->Passed() && !test.result()->Skipped()) {
      ADD_FAILURE() << "This test runs nothing at the same time: take it out of "
                    << KESTRUNE_CONCURRENT_TESTS << ".";
    }
  }

  // Names as the source has them: "All/EachGateway" is EachGateway, "Counts/0" is Counts.
  bool Listed(const ::testing::TestInfo& test) const {
    std::string_view suite = test.test_suite_name();
    suite = suite.substr(suite.rfind('/') + 1);
    std::string_view name = test.name();
    name = name.substr(0, name.find('/'));
    const std::string full = std::string(suite) + "." + std::string(name);
    for (const std::string& entry : entries_) {
      if (Matches(entry, full)) return true;
    }
    return false;
  }

  std::vector<std::string> entries_;
};

}  // namespace
}  // namespace kestrune

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new kestrune::ConcurrentTestList);
  return RUN_ALL_TESTS();
}
