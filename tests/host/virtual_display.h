// An Xvfb server on a free display number for the window tests, stopped when
// the object goes. The server dies with the test process and holds none of
// its output, so a test that ends abruptly never leaves the test runner
// waiting on a pipe the server still holds.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

namespace test_x {

class VirtualDisplay {
public:
    // `screen` as Xvfb takes it ("1280x800x24"); display numbers are tried
    // from `firstNumber` plus a share of the process id.
    VirtualDisplay(const std::string& screen, int firstNumber) {
        const char* binary = "/usr/bin/Xvfb";
        if (::access(binary, X_OK) != 0) {
            why_ = "Xvfb is not installed";
            return;
        }
        for (int n = firstNumber + static_cast<int>(::getpid() % 300), tries = 0; tries < 20; ++n, ++tries) {
            std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
            if (::access(lock.c_str(), F_OK) == 0) continue;
            display_ = ":" + std::to_string(n);
            pid_ = ::fork();
            if (pid_ == 0) {
                ::prctl(PR_SET_PDEATHSIG, SIGKILL);
                int null = ::open("/dev/null", O_RDWR);
                if (null >= 0) {
                    ::dup2(null, STDIN_FILENO);
                    ::dup2(null, STDOUT_FILENO);
                    ::dup2(null, STDERR_FILENO);
                }
                ::execl(binary, binary, display_.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
                        static_cast<char*>(nullptr));
                ::_exit(127);
            }
            std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
            auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (std::chrono::steady_clock::now() < limit) {
                int status = 0;
                if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                    pid_ = -1;
                    break;   // it exited: try the next number
                }
                if (::access(socket.c_str(), F_OK) == 0) return;
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            stop();
        }
        why_ = "Xvfb does not start";
    }
    ~VirtualDisplay() { stop(); }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    bool up() const { return pid_ > 0; }
    const std::string& display() const { return display_; }
    const std::string& why() const { return why_; }

private:
    void stop() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    pid_t pid_ = -1;
    std::string display_, why_;
};

}  // namespace test_x
