#include "services/notifications.h"

#include <algorithm>

#include "services/log.h"

namespace eng {

Notifications& Notifications::instance() {
    static Notifications n;
    return n;
}

void Notifications::addObserver(const void* target, const std::string& name, Callback callback) {
    if (!target || !callback || name.empty()) {
        logf(LogPriority::Warn, "notify", "observer for \"%s\" refused (no target, name or callback)",
             name.c_str());
        return;
    }
    observers_.push_back(Observer{nextId_++, target, name, std::move(callback), false});
}

void Notifications::removeAllObservers(const void* target) {
    for (Observer& o : observers_) {
        if (o.target == target) o.removed = true;
    }
    compact();
}

void Notifications::removeObserver(const void* target, const std::string& name) {
    for (Observer& o : observers_) {
        if (o.target == target && o.name == name) o.removed = true;
    }
    compact();
}

void Notifications::post(const std::string& name, void* object) {
    // Observers are addressed by id, not by position: the list may grow or be
    // compacted by a nested post while a callback runs.
    std::vector<uint64_t> ids;
    for (const Observer& o : observers_) {
        if (!o.removed && o.name == name) ids.push_back(o.id);
    }
    ++postDepth_;
    for (uint64_t id : ids) {
        auto it = std::find_if(observers_.begin(), observers_.end(),
                               [id](const Observer& o) { return o.id == id; });
        if (it == observers_.end() || it->removed) continue;
        // A copy keeps the callable alive if its observer is removed meanwhile.
        Callback cb = it->callback;
        cb(object);
    }
    --postDepth_;
    compact();
}

std::size_t Notifications::observerCount(const std::string& name) const {
    return static_cast<std::size_t>(std::count_if(observers_.begin(), observers_.end(), [&](const Observer& o) {
        return !o.removed && o.name == name;
    }));
}

void Notifications::clear() {
    for (Observer& o : observers_) o.removed = true;
    compact();
}

void Notifications::compact() {
    if (postDepth_ > 0) return;   // erased after the outermost post returns
    observers_.erase(std::remove_if(observers_.begin(), observers_.end(),
                                    [](const Observer& o) { return o.removed; }),
                     observers_.end());
}

}  // namespace eng
