/*
 * Turns canvas calls into a flat list of commands, in call order and with rectangles reduced to
 * world bounds, so that a frame can be inspected without a window.
 */
#include "core/render.h"

#include "nodes/scene.h"

namespace eng {

void RecordingCanvas::fillRect(const Affine& toWorld, const Rect& local, Color4 colour) {
    // A turned rectangle is kept as its enclosing box: a 2 x 2 square at 45 degrees is recorded as
    // about 2.83 x 2.83.
    commands.push_back({Command::Kind::Rect, toWorld.applyToRect(local), colour, ""});
}

void RecordingCanvas::drawImage(const Affine& toWorld, const ImageDraw& image) {
    commands.push_back({Command::Kind::Image, toWorld.applyToRect(image.dest), image.tint,
                        image.texture ? image.texture->key : std::string()});
}

void RecordingCanvas::drawText(const Affine& toWorld, const TextDraw& text) {
    commands.push_back({Command::Kind::Text, toWorld.applyToRect(text.dest), text.colour, text.text});
}

void RecordingCanvas::pushClip(const Rect& world) {
    commands.push_back({Command::Kind::PushClip, world, {}, ""});
}

void RecordingCanvas::popClip() { commands.push_back({Command::Kind::PopClip, {}, {}, ""}); }

void RecordingBackend::renderFrame(Scene* scene, const FrameInfo& info) {
    ++frames;
    lastInfo = info;
    // Emptied even for a null scene, so the previous frame's commands never linger.
    last.commands.clear();
    if (scene) scene->visit(last, Affine::identity(), 255, true);
}

}  // namespace eng
