// Named notifications: observers register a callback under a name for a target
// (usually the node or object that owns the callback) and are called
// synchronously, in registration order, when that name is posted. Main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace eng {

class Notifications {
public:
    using Callback = std::function<void(void* object)>;

    static Notifications& instance();

    // A target may observe several names; observing the same name twice adds a
    // second call. A null target or an empty callback is refused.
    void addObserver(const void* target, const std::string& name, Callback callback);
    // Drops every observer of the target (call it from the target's clean-up).
    void removeAllObservers(const void* target);
    void removeObserver(const void* target, const std::string& name);

    // Calls the observers of the name that exist when the post starts. One
    // removed during the post (by another observer or by itself) is not called
    // afterwards; one added during the post waits for the next post.
    void post(const std::string& name, void* object = nullptr);

    std::size_t observerCount(const std::string& name) const;
    void clear();                              // tests

private:
    struct Observer {
        uint64_t id;
        const void* target;
        std::string name;
        Callback callback;
        bool removed;
    };
    std::vector<Observer> observers_;
    uint64_t nextId_ = 1;
    int postDepth_ = 0;
    void compact();
};

}  // namespace eng
