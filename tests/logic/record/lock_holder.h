// Another process holding the record's database in an exclusive transaction,
// so that every operation of the store finds it busy: until Release, or until
// the given seconds have passed.
#pragma once

#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace rt {

class LockHolder {
public:
    explicit LockHolder(const std::string& path, double releaseAfterSeconds = -1) {
        int held[2], release[2];
        if (pipe(held) != 0) return;
        if (pipe(release) != 0) {
            close(held[0]);
            close(held[1]);
            return;
        }
        signal(SIGPIPE, SIG_IGN);
        child_ = fork();
        if (child_ == 0) {
            close(held[0]);
            close(release[1]);
            sqlite3* db = nullptr;
            if (sqlite3_open(path.c_str(), &db) != SQLITE_OK ||
                sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK) {
                _exit(2);
            }
            char c = 1;
            if (write(held[1], &c, 1) != 1) _exit(3);
            pollfd wait{release[0], POLLIN, 0};
            poll(&wait, 1, releaseAfterSeconds < 0 ? -1 : static_cast<int>(releaseAfterSeconds * 1000));
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(db);
            _exit(0);
        }
        close(held[1]);
        close(release[0]);
        release_ = release[1];
        char c = 0;
        held_ = child_ > 0 && read(held[0], &c, 1) == 1;
        close(held[0]);
    }
    ~LockHolder() { Release(); }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

    bool held() const { return held_; }
    // Ends the other process's transaction (if it still holds it) and waits
    // for the process to exit.
    void Release() {
        if (child_ <= 0) return;
        char c = 1;
        (void)!write(release_, &c, 1);
        close(release_);
        int status = 0;
        waitpid(child_, &status, 0);
        child_ = -1;
    }

private:
    pid_t child_ = -1;
    int release_ = -1;
    bool held_ = false;
};

}  // namespace rt
