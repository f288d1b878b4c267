// The property-list reader and the atlas loader on arbitrary bytes: the bytes
// parsed (XML or binary), every typed read of the value tree, then the tree
// handed to the frame cache as an atlas over a picture of a size the bytes
// choose. Every frame the cache keeps lies inside its picture.
#include <string>

#include "fuzz_engine.h"
#include "fuzz_support.h"
#include "plist/plist.h"
#include "textures/frame_cache.h"

namespace {

void ReadAll(const eng::PlistValue& v, int depth) {
    v.asBool();
    v.asInt();
    v.asReal();
    v.asString();
    v.size();
    v["frames"].isNone();
    v[std::size_t{3}].isNone();
    if (depth > 8) return;
    for (const auto& [key, member] : v.dict()) ReadAll(member, depth + 1);
    for (const eng::PlistValue& item : v.array()) ReadAll(item, depth + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    FuzzedDataProvider in(data, size);
    auto texture = std::make_shared<eng::Texture>();
    texture->key = "fuzz.png";
    texture->width = in.ConsumeIntegralInRange<int>(0, 300);
    texture->height = in.ConsumeIntegralInRange<int>(0, 300);
    const std::string bytes = in.ConsumeRemainingBytesAsString();

    const eng::PlistValue list = eng::parsePlist(bytes);
    ReadAll(list, 0);
    eng::parsePointText(bytes);
    eng::parseSizeText(bytes);
    eng::parseRectText(bytes);

    eng::FrameCache& cache = eng::FrameCache::instance();
    cache.removeAll();
    cache.addFrames("fuzz.plist", list, texture);
    const float w = static_cast<float>(texture->width);
    const float h = static_cast<float>(texture->height);
    for (const std::string& name : cache.framesOf("fuzz.plist")) {
        const eng::SpriteFramePtr frame = cache.frame(name);
        fuzz::Check(frame != nullptr && frame->texture != nullptr, "a listed frame is missing or has no picture");
        const eng::Rect a = frame->pictureArea();
        fuzz::Check(a.origin.x >= 0 && a.origin.y >= 0 && a.size.width >= 0 && a.size.height >= 0 &&
                        a.origin.x + a.size.width <= w && a.origin.y + a.size.height <= h,
                    "a frame reaches outside its picture");
    }
    cache.removeFramesFromFile("fuzz.plist");
    fuzz::Check(cache.count() == 0, "removing the atlas left frames");
    return 0;
}
