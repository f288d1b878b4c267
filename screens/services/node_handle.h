// A handle to a node that the screens keep across frames without owning it
// (a dialog's countdown label kept in a static, say): it answers null once the
// node has left the running scene, so a late tick or answer never acts on a
// node that is gone.
//
// The handle holds a counted reference, so the node it names can never be
// deleted under it; `get` answers null as soon as the node is no longer in the
// running scene, and the reference is dropped when the handle is next assigned
// or reset.
#pragma once

#include "nodes/node.h"

namespace screens {

template <class T>
class NodeHandle {
public:
    NodeHandle() = default;
    NodeHandle(T* node) : ref_(node) {}   // NOLINT: implicit by design

    // The node while it is in the running scene, else null.
    T* get() const { return ref_ && ref_->isRunning() ? ref_.get() : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { ref_.reset(); }

private:
    eng::Ref<T> ref_;
};

}  // namespace screens
