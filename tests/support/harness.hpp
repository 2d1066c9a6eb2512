#pragma once
// Test harness: fatal errors throw FatalError instead of ending the process,
// so fatal paths are tested in-process; test folders and whole-file reads.

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

struct FatalError : std::runtime_error {
  explicit FatalError(const std::string& message) : std::runtime_error(message) {}
};

// Installs the throwing fatal handler (test_main does this for every test).
void InstallThrowingFatalHandler();
// Keeps the GL drivers loaded for the whole run (test_main does this for
// every test program; a program of the tests' own that draws does it too).
void PinGraphicsDrivers();

// A folder of this test's own below the test's user data folder, emptied.
std::string TestTempDir(const std::string& name);

// Sets an environment variable while it lives and puts the previous value,
// or its absence, back when it goes.
class ScopedEnvironment {
public:
  ScopedEnvironment(const char* name, const char* value);
  ~ScopedEnvironment();
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
  std::string name_;
  std::string previous_;
  bool had_;
};

// The whole file's bytes; empty when it cannot be read.
std::vector<uint8_t> ReadFileBytes(const std::string& path);

// Runs `statement` and expects a fatal error whose text contains `part`.
#define EXPECT_FATAL(statement, part) \
  do { \
    try { \
      statement; \
      ADD_FAILURE() << "no fatal error from " #statement; \
    } catch (const FatalError& fatal_) { \
      EXPECT_NE(std::string(fatal_.what()).find(part), std::string::npos) << "fatal text: " << fatal_.what(); \
    } \
  } while (0)
