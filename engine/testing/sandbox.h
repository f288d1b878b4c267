// One clean engine for one test. A TestSandbox, made at the start of a test
// and destroyed at its end:
//   - resets every engine singleton to its first state (director, texture and
//     frame caches, file paths, audio, settings store, notifications, main
//     queue, fonts, host and reward handler, the application's music hooks),
//     both when it is made and when it goes;
//   - makes a temporary resource root and a temporary writable folder, removed
//     afterwards, and points FileUtils (and so the settings store) at them;
//   - turns strict mode on: a missing picture, frame or font is a failure
//     (`allowMissing` for a test that checks what a missing one does);
//   - at the end, checks that no node outlived the test.
// Failures go to the callback given (a test framework's "add failure"); the
// engine itself knows no test framework. Main thread.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace eng {

// Every engine singleton back to its first state; the resource root and the
// writable folder become `resourceRoot` and `writableDir`.
void resetEngine(const std::string& resourceRoot, const std::string& writableDir);

// A folder that is removed with everything in it when the object goes.
class TempDir {
public:
    explicit TempDir(const char* prefix = "ddz");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    // path()/name with its folders made (the file itself is not created).
    std::string prepare(const std::string& name) const;
    // Writes `bytes` to path()/name, creating folders on the way.
    std::string write(const std::string& name, const std::string& bytes) const;

private:
    std::string path_;
};

class TestSandbox {
public:
    using Failure = std::function<void(const std::string& message)>;

    explicit TestSandbox(Failure onFailure);
    ~TestSandbox();   // calls finish() if the test did not
    TestSandbox(const TestSandbox&) = delete;
    TestSandbox& operator=(const TestSandbox&) = delete;

    TempDir& resources() { return resources_; }
    TempDir& writable() { return writable_; }

    // Strict mode off (true) or on again (false) for the rest of the test.
    void allowMissing(bool allow = true);
    // How many missing pictures, frames or fonts were reported while strict.
    std::size_t missingReported() const { return missing_; }

    // Resets the engine, checks the node count and restores the log sink. Safe
    // to call twice; the destructor calls it.
    void finish();

private:
    Failure onFailure_;
    TempDir resources_;
    TempDir writable_;
    std::size_t nodesAtStart_ = 0;
    std::size_t missing_ = 0;
    bool finished_ = false;
};

}  // namespace eng
