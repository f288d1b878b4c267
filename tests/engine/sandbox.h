// The GoogleTest face of the engine's test sandbox: every engine and screen
// suite derives its fixture from SandboxTest (or holds a Sandbox), so each test
// starts from a fresh engine, with a temporary resource root and writable folder,
// in strict mode, and ends with its nodes counted.
#pragma once

#include <gtest/gtest.h>

#include "testing/sandbox.h"

namespace enginetest {

// A sandbox that reports through GoogleTest.
class Sandbox : public eng::TestSandbox {
public:
    Sandbox() : eng::TestSandbox([](const std::string& m) { ADD_FAILURE() << m; }) {}
};

class SandboxTest : public ::testing::Test {
protected:
    void TearDown() override { sandbox.finish(); }
    Sandbox sandbox;
};

}  // namespace enginetest
