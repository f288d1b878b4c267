/*
 * Gives a test a freshly reset engine that works in temporary folders. The TestSandbox constructor
 * makes the folders, resets the engine and then installs strict mode and the log sink; finish()
 * resets again, compares the live node count with the one at the start and puts the settings back.
 * The folders are members, so they are removed only after the destructor body has run finish().
 */
#include "testing/sandbox.h"

#include <ftw.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>

#include "core/application.h"
#include "core/director.h"
#include "platform/file_utils.h"
#include "services/audio.h"
#include "services/host.h"
#include "services/log.h"
#include "services/main_queue.h"
#include "services/notifications.h"
#include "services/settings_store.h"
#include "text/fonts.h"
#include "textures/frame_cache.h"
#include "textures/texture_cache.h"

namespace eng {

void resetEngine(const std::string& resourceRoot, const std::string& writableDir) {
    Director::instance().reset();
    MainQueue::instance().clear();
    forgetReports();
    Notifications::instance().clear();
    FrameCache::instance().removeAll();
    TextureCache::instance().removeAll();
    Fonts::instance().closeAll();
    Audio::instance().setBackend(nullptr);
    setHost(nullptr);
    setRewardHandler(nullptr);
    Application::setMusicHooks({}, {});
    FileUtils& files = FileUtils::instance();
    files.setResourceRoot(resourceRoot);
    files.setSearchPaths({});
    files.setWritableDir(writableDir);
    // Follows setWritableDir(), so that the store reloads against the new folder.
    SettingsStore::instance().reload();
    Node::collectUnowned();
}

// ---- TempDir ----

TempDir::TempDir(const char* prefix) {
    // mkdtemp() writes the real name over the X's in this buffer. When it fails, path_ stays
    // empty, which marks that there is no folder.
    std::string tmpl = std::string("/tmp/") + (prefix ? prefix : "ddz") + "-XXXXXX";
    if (const char* made = ::mkdtemp(tmpl.data())) path_ = made;
}

TempDir::~TempDir() {
    // Without a folder there is nothing to remove. The walk below visits the contents before their
    // folder, since remove() needs a folder to be empty, and it does not follow symbolic links, so
    // only the link itself goes.
    if (path_.empty()) return;
    ::nftw(path_.c_str(), [](const char* p, const struct stat*, int, struct FTW*) { return ::remove(p); }, 16,
           FTW_DEPTH | FTW_PHYS);
}

std::string TempDir::prepare(const std::string& name) const {
    std::string full = file(name);
    // Makes each parent in turn, outermost first: for "a/b/c.txt" it makes a, then a/b. mkdir()
    // merely fails on a folder that exists already.
    for (std::size_t i = path_.size() + 1; i < full.size(); ++i)
        if (full[i] == '/') ::mkdir(full.substr(0, i).c_str(), 0755);
    return full;
}

std::string TempDir::write(const std::string& name, const std::string& bytes) const {
    std::string full = prepare(name);
    std::ofstream out(full, std::ios::binary | std::ios::trunc);
    out << bytes;
    return full;
}

// ---- TestSandbox ----

TestSandbox::TestSandbox(Failure onFailure)
    : onFailure_(std::move(onFailure)), resources_("ddz-res"), writable_("ddz-data") {
    if (resources_.path().empty() || writable_.path().empty()) onFailure_("sandbox: no temporary folder");
    resetEngine(resources_.path(), writable_.path());
    setStrictMode(true);
    // The sink captures `this`, so finish() has to take it out before the object goes.
    setLogSink([this](LogPriority, const std::string& tag, const std::string& line) {
        if (tag != kMissingTag) return;
        ++missing_;
        if (strictMode()) onFailure_("strict mode: " + line);
    });
    // Counted after a reset, as in finish(), so that the two counts compare like with like.
    nodesAtStart_ = Node::liveCount();
}

TestSandbox::~TestSandbox() { finish(); }

void TestSandbox::allowMissing(bool allow) { setStrictMode(!allow); }

void TestSandbox::finish() {
    if (finished_) return;
    // Set before the work, so that the destructor's call after an explicit finish() returns at
    // once.
    finished_ = true;
    resetEngine(resources_.path(), writable_.path());
    std::size_t now = Node::liveCount();
    if (now != nodesAtStart_)
        onFailure_("sandbox: " + std::to_string(now) + " live nodes at the end, " + std::to_string(nodesAtStart_) +
                   " at the start (a leak, or a node kept past its test)");
    setStrictMode(false);
    setLogSink(nullptr);
    // Leave the paths valid but pointing nowhere that is about to vanish.
    FileUtils::instance().setResourceRoot(".");
    FileUtils::instance().setWritableDir(".");
}

}  // namespace eng
