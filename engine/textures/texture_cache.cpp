#include "textures/texture_cache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "platform/file_utils.h"
#include "services/log.h"
#include "services/main_queue.h"

namespace eng {

Color4 Texture::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    if (at + 4 > pixels.size()) return {0, 0, 0, 0};
    return {pixels[at], pixels[at + 1], pixels[at + 2], pixels[at + 3]};
}

std::shared_ptr<Texture> decodePictureFile(const std::string& path) {
    if (path.empty()) return nullptr;
    // One decode at a time: SDL keeps shared pixel-format and error state
    // behind locks of its own that the thread checker cannot see, so the worker
    // and a synchronous load on the main thread take turns here instead. The
    // codecs are loaded on first use, once.
    static std::mutex decoding;
    std::lock_guard<std::mutex> lock(decoding);
    static bool codecs = false;
    if (!codecs) {
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
        codecs = true;
    }

    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return nullptr;

    auto tex = std::make_shared<Texture>();
    tex->path = path;
    tex->width = rgba->w;
    tex->height = rgba->h;
    if (rgba->w > 0 && rgba->h > 0) {
        std::size_t row = static_cast<std::size_t>(rgba->w) * 4;
        tex->pixels.resize(row * static_cast<std::size_t>(rgba->h));
        bool locked = SDL_MUSTLOCK(rgba) ? SDL_LockSurface(rgba) == 0 : true;
        if (locked) {
            const auto* src = static_cast<const uint8_t*>(rgba->pixels);
            for (int y = 0; y < rgba->h; ++y)
                std::memcpy(tex->pixels.data() + row * static_cast<std::size_t>(y),
                            src + static_cast<std::size_t>(rgba->pitch) * static_cast<std::size_t>(y), row);
            if (SDL_MUSTLOCK(rgba)) SDL_UnlockSurface(rgba);
        } else {
            tex->pixels.clear();
        }
    }
    SDL_FreeSurface(rgba);
    return tex;
}

struct TextureCache::Impl {
    std::map<std::string, TexturePtr> textures;   // main thread only

    // The worker's side.
    struct Job {
        std::string key;
        std::string path;
        Completion done;
    };
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Job> jobs;
    bool stopping = false;
    std::thread worker;

    void startWorker() {
        if (worker.joinable()) return;
        worker = std::thread([this] { run(); });
    }

    void run() {
        for (;;) {
            Job job;
            {
                std::unique_lock<std::mutex> lock(mutex);
                wake.wait(lock, [this] { return stopping || !jobs.empty(); });
                if (stopping) break;
                job = std::move(jobs.front());
                jobs.pop_front();
            }
            std::shared_ptr<Texture> decoded = decodePictureFile(job.path);
            MainQueue::instance().post([key = std::move(job.key), decoded = std::move(decoded),
                                        done = std::move(job.done)]() mutable {
                TextureCache::instance().finishAsync(key, std::move(decoded), done);
            });
        }
        // The image library keeps its error text per thread; a thread that SDL
        // did not start never gets it freed otherwise.
        SDL_TLSCleanup();
    }

    void stopWorker() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
            jobs.clear();
        }
        wake.notify_all();
        if (worker.joinable()) worker.join();
    }
};

TextureCache& TextureCache::instance() {
    static TextureCache cache;
    return cache;
}

TextureCache::TextureCache() : impl_(std::make_unique<Impl>()) {
    // The worker posts to the main queue until it is joined in our destructor,
    // so the queue must outlive us: make sure it exists before we do (statics
    // die in the reverse order of their making).
    (void)MainQueue::instance().pending();
}

TextureCache::~TextureCache() { impl_->stopWorker(); }

TexturePtr TextureCache::load(const std::string& name) {
    if (TexturePtr t = get(name)) return t;
    std::string path = FileUtils::instance().fullPath(name);
    if (path.empty()) {
        logf(firstReport(name) ? LogPriority::Error : LogPriority::Debug, "texture",
             "picture '%s' not found", name.c_str());
        return nullptr;
    }
    std::shared_ptr<Texture> decoded = decodePictureFile(path);
    if (!decoded) {
        logf(firstReport(name) ? LogPriority::Error : LogPriority::Debug, "texture",
             "picture '%s' (%s) cannot be decoded", name.c_str(), path.c_str());
        return nullptr;
    }
    decoded->key = name;
    impl_->textures[name] = decoded;
    return decoded;
}

void TextureCache::loadAsync(const std::string& name, Completion done) {
    ++pending_;
    if (TexturePtr t = get(name)) {
        MainQueue::instance().post([t, done = std::move(done)] {
            TextureCache& cache = TextureCache::instance();
            if (cache.pending_ > 0) --cache.pending_;
            if (done) done(t);
        });
        return;
    }
    // Resolved here, on the main thread, so the worker never reads the paths.
    std::string path = FileUtils::instance().fullPath(name);
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        impl_->jobs.push_back(Impl::Job{name, path, std::move(done)});
    }
    impl_->startWorker();
    impl_->wake.notify_one();
}

void TextureCache::finishAsync(const std::string& key, std::shared_ptr<Texture> decoded, const Completion& done) {
    if (pending_ > 0) --pending_;
    TexturePtr result;
    if (decoded) {
        // A synchronous load of the same name may have won the race; keep that one
        // so every holder shares one texture.
        result = get(key);
        if (!result) {
            decoded->key = key;
            impl_->textures[key] = decoded;
            result = decoded;
        }
    } else {
        logf(firstReport(key) ? LogPriority::Error : LogPriority::Debug, "texture",
             "picture '%s' could not be loaded", key.c_str());
    }
    if (done) done(result);
}

TexturePtr TextureCache::add(const std::string& key, int width, int height, std::vector<uint8_t> pixels) {
    if (width < 0 || height < 0 ||
        (!pixels.empty() && pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)) {
        logf(LogPriority::Warn, "texture", "texture '%s' refused: %dx%d with %zu bytes", key.c_str(), width, height,
             pixels.size());
        return nullptr;
    }
    auto tex = std::make_shared<Texture>();
    tex->key = key;
    tex->width = width;
    tex->height = height;
    tex->pixels = std::move(pixels);
    impl_->textures[key] = tex;
    return tex;
}

TexturePtr TextureCache::get(const std::string& key) const {
    auto it = impl_->textures.find(key);
    return it == impl_->textures.end() ? nullptr : it->second;
}

void TextureCache::remove(const std::string& key) { impl_->textures.erase(key); }

void TextureCache::removeAll() { impl_->textures.clear(); }

std::size_t TextureCache::count() const { return impl_->textures.size(); }

std::vector<std::string> TextureCache::keys() const {
    std::vector<std::string> out;
    out.reserve(impl_->textures.size());
    for (const auto& [k, _] : impl_->textures) out.push_back(k);
    return out;
}

}  // namespace eng
