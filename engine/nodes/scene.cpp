/*
 * Sizes scenes and layers from the director once, at construction, and draws a colour layer as one
 * filled rectangle.
 */
#include "nodes/scene.h"

#include "core/director.h"
#include "core/render.h"

namespace eng {

Scene::Scene() { setContentSize(Director::instance().visibleSize()); }

Layer::Layer() { setContentSize(Director::instance().visibleSize()); }

ColourLayer::ColourLayer(Color4 colour) : ColourLayer(colour, 0, 0) {
    setContentSize(Director::instance().visibleSize());
}

ColourLayer::ColourLayer(Color4 colour, float width, float height) {
    setColor({colour.r, colour.g, colour.b});
    // Alpha is kept as the node's opacity, so fades work through setOpacity(); the default colour
    // has alpha 0 and draws nothing.
    setOpacity(colour.a);
    setContentSize({width, height});
    setAnchorPoint({0.5f, 0.5f});
    setIgnoreAnchorForPosition(true);
    setCascadeOpacity(false);
}

void ColourLayer::draw(Canvas& canvas, const Affine& toWorld, uint8_t opacity) {
    if (opacity == 0) return;
    Color3 c = color();
    canvas.fillRect(toWorld, Rect({0, 0}, contentSize()), {c.r, c.g, c.b, opacity});
}

}  // namespace eng
