// Named notifications: observers register a callback under a name for a target
// (usually the node or object that owns the callback) and are called
// synchronously, in registration order, when that name is posted. Main thread.
//
// An observer keyed by a node is dropped when that node is cleaned up (removed
// from its parent with clean-up, or its scene ended) or deleted, so a callback
// that captured the node never runs after the node is gone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace eng {

class Node;

class Notifications {
public:
    using Callback = std::function<void(void* object)>;

    static Notifications& instance();

    // A target may observe several names; observing the same name twice adds a
    // second call. A null target or an empty callback is refused.
    void addObserver(const void* target, const std::string& name, Callback callback);
    // Keyed by the node (its Node address, whatever class the caller holds).
    void addObserver(Node* node, const std::string& name, Callback callback) {
        addObserver(static_cast<const void*>(node), name, std::move(callback));
    }
    void addObserver(std::nullptr_t, const std::string& name, Callback callback) {
        addObserver(static_cast<const void*>(nullptr), name, std::move(callback));
    }
    // Drops every observer of the target (call it from the target's clean-up).
    void removeAllObservers(const void* target);
    void removeAllObservers(Node* node) { removeAllObservers(static_cast<const void*>(node)); }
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
