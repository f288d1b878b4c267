// Scenes, layers and colour layers.
#pragma once

#include "nodes/node.h"

namespace eng {

// The root of what is on screen; its content size is the visible size.
class Scene : public Node {
public:
    Scene();
};

// A full-screen node that screens subclass: override `init` for the set-up (it
// runs from `create<T>()`) and the destructor for the tear-down.
class Layer : public Node {
public:
    Layer();

protected:
    ~Layer() override = default;
};

// A filled rectangle, by default the visible size. Position places its
// bottom-left corner; it scales and turns about its centre. Its opacity does not
// cascade to its children.
class ColourLayer : public Layer {
public:
    explicit ColourLayer(Color4 colour = {0, 0, 0, 0});
    ColourLayer(Color4 colour, float width, float height);

    void draw(Canvas& canvas, const Affine& toWorld, uint8_t opacity) override;

protected:
    ~ColourLayer() override = default;
};

}  // namespace eng
