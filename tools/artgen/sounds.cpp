// Sounds: voices spoken by espeak-ng, effects synthesised here, music from our
// own tunes written as MIDI and rendered by fluidsynth; everything encoded to
// MP3 by lame. A sound whose recipe has not changed since the last run is
// kept, so a rebuild spends no time on it.
#include "sounds.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

// POSIX leaves it to the program to declare this variable; run passes it on so that child programs
// get our environment.
extern char** environ;

namespace fs = std::filesystem;

namespace art {

namespace {

// Bump when the synthesis or the tunes change, so cached sounds are remade.
constexpr const char* kRecipeVersion = "3";
// Samples per second for everything made here: the effects, the WAV header and fluidsynth's
// output. The effects turn seconds into sample counts with it.
constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

// Runs a program with its arguments (no shell), its output discarded; true
// when it exits with 0.
bool run(const std::vector<std::string>& argv) {
    // posix_spawnp wants a null-terminated array of char pointers. They point into argv's strings,
    // which outlive the call, and argv must hold at least the program's name.
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // These redirections happen in the child, so our own output stays open.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return false;
    int status = 0;
    // Waits for this child by its pid, so that worker threads running programs at the same time do
    // not collect each other's results.
    if (waitpid(pid, &status, 0) != pid) return false;
    // A program killed by a signal has no exit code and counts as failed.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Writes mono 16-bit PCM: a 44-byte header, then two bytes a sample.
bool writeWav(const fs::path& file, const std::vector<float>& samples) {
    std::ofstream out(file, std::ios::binary);
    if (!out) return false;
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes, hence 44 - 8 = 36. With 5512 samples,
    // `bytes` is 11024 and this field 11060.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(kRate);
    // Bytes per second: one channel of two-byte samples. The rate, this value and the block size
    // of 2 below must agree.
    u32(kRate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    for (float s : samples) {
        // Clamping comes before scaling, because a louder sample would not fit 16 bits. Full scale
        // is 32000, a little under the limit of 32767, so 0.5 becomes 16000.
        float c = std::max(-1.0f, std::min(1.0f, s));
        u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(c * 32000))));
    }
    return static_cast<bool>(out);
}

// --- effects -------------------------------------------------------------------

struct Noise {
    // A fixed seed gives the same noise on every run, so an effect comes out the same whenever it
    // is remade.
    uint32_t state = 22222;
    float next() {
        state = state * 1664525u + 1013904223u;
        // The state wraps at 32 bits by design. Its lowest bits repeat soonest in such a
        // generator, so bits 8 to 23 are used: 0 maps to -1, 32768 to 0 and 65535 to just under 1.
        return static_cast<float>((state >> 8) & 0xffff) / 32768.0f - 1.0f;
    }
};

std::vector<float> silence(double seconds) { return std::vector<float>(static_cast<std::size_t>(seconds * kRate)); }

// Adds a decaying tone that glides from f0 to f1 Hz. It mixes into what `out` already holds and
// lengthens the buffer as needed, so calls can overlap to build chords and layers.
void tone(std::vector<float>& out, double start, double length, double f0, double f1, double gain, double decay) {
    std::size_t a = static_cast<std::size_t>(start * kRate), n = static_cast<std::size_t>(length * kRate);
    if (out.size() < a + n) out.resize(a + n);
    double phase = 0;
    for (std::size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / kRate;
        double f = f0 + (f1 - f0) * (t / length);
        // The phase is summed up sample by sample because the frequency moves; computing it from t
        // and the current frequency alone would bend the glide.
        phase += 2 * kPi * f / kRate;
        // The second factor rises from 0 to 1 in the first 2.5 ms (t * 400), which avoids a click
        // at the start; the first then fades the tone.
        double env = std::exp(-t * decay) * std::min(1.0, t * 400);
        out[a + i] += static_cast<float>(gain * env * (std::sin(phase) + 0.3 * std::sin(2 * phase)));
    }
}

// Mixes in like tone, with filtered noise. With `smooth` at 1 the noise passes unchanged; at 0.04,
// as for the bomb, `low` moves 4% of the way to each new value and a rumble remains.
void noise(std::vector<float>& out, double start, double length, double gain, double decay, double smooth) {
    std::size_t a = static_cast<std::size_t>(start * kRate), n = static_cast<std::size_t>(length * kRate);
    if (out.size() < a + n) out.resize(a + n);
    Noise rng;
    double low = 0;
    for (std::size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / kRate;
        low += (rng.next() - low) * smooth;   // one-pole low-pass: smaller is darker
        out[a + i] += static_cast<float>(gain * std::exp(-t * decay) * low);
    }
}

// Builds each effect from overlapping tones and noise. A name not listed here gives 0.2 seconds of
// silence, not an error.
std::vector<float> effect(const std::string& fx) {
    std::vector<float> s;
    if (fx == "card") {
        noise(s, 0, 0.09, 0.9, 45, 0.6);
        tone(s, 0, 0.06, 900, 500, 0.25, 60);
    } else if (fx == "tick") {
        tone(s, 0, 0.05, 1800, 1800, 0.6, 90);
        tone(s, 0, 0.05, 900, 900, 0.3, 90);
        // Pads the 0.05 second click with silence to a quarter of a second, 5512 samples.
        s.resize(static_cast<std::size_t>(0.25 * kRate));
    } else if (fx == "bomb") {
        noise(s, 0, 1.4, 1.2, 3.5, 0.04);
        tone(s, 0, 1.2, 90, 35, 0.8, 3);
    } else if (fx == "plane") {
        noise(s, 0, 1.2, 0.5, 1.5, 0.15);
        tone(s, 0, 1.2, 220, 660, 0.25, 1.5);
    } else if (fx == "win") {
        const double notes[] = {523.25, 659.25, 783.99, 1046.5};
        // The notes start 0.14 seconds apart but last 0.8, so they ring into each other as a
        // rising chord; the next line adds a higher one at 4 * 0.14 = 0.56.
        for (int i = 0; i < 4; ++i) tone(s, i * 0.14, 0.8, notes[i], notes[i], 0.35, 4);
        tone(s, 0.56, 1.0, 1318.5, 1318.5, 0.25, 3);
    } else if (fx == "lose") {
        const double notes[] = {392.0, 349.23, 311.13, 261.63};
        for (int i = 0; i < 4; ++i) tone(s, i * 0.22, 0.7, notes[i], notes[i] * 0.98, 0.35, 3);
    } else if (fx == "coins") {
        const double at[] = {0, 0.07, 0.15, 0.2, 0.31, 0.38};
        for (int i = 0; i < 6; ++i) tone(s, at[i], 0.35, 2100 + i * 170, 2100 + i * 170, 0.25, 12);
    } else {
        s = silence(0.2);
    }
    // Normalise to a common peak.
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    // Works downwards only: a peak of 1.2 is scaled by 0.75 to reach 0.9, while quieter effects
    // keep their level.
    if (peak > 0.9f)
        for (float& v : s) v *= 0.9f / peak;
    return s;
}

// --- music ----------------------------------------------------------------------

struct Note {
    int key;        // MIDI key, 0 for a rest
    double beats;
};

// One voice of a tune. Its notes follow one another without overlap, so a chord needs several
// tracks.
struct Track {
    int channel;
    int program;    // General MIDI program, -1 on the drum channel
    int velocity;
    std::vector<Note> notes;
};

// Writes MIDI's variable-length number: seven bits a byte, highest group first, with the top bit
// set on all but the last. 480 becomes 0x83 0x60, and 0 still gives one byte. Five bytes are
// enough for 32 bits.
void varLen(std::string& out, uint32_t v) {
    char buf[5];
    int n = 0;
    buf[n++] = static_cast<char>(v & 0x7f);
    while (v >>= 7) buf[n++] = static_cast<char>((v & 0x7f) | 0x80);
    while (n) out += buf[--n];
}

// A format-0 MIDI file of the tracks merged in time order.
std::string midiFile(const std::vector<Track>& tracks, int bpm) {
    // Ticks per beat. Half a beat is 240 ticks, so the note lengths used in the tunes fall on
    // whole ticks.
    const int ppq = 480;
    struct Event {
        uint32_t tick;
        // Breaks ties within a tick: program change 0, note off 1, note on 2. Instruments are thus
        // set before their first note, and an ending note cannot cut off one of the same key that
        // starts at that moment.
        int order;
        std::string bytes;
    };
    std::vector<Event> events;
    for (const auto& t : tracks) {
        if (t.program >= 0)
            events.push_back({0, 0, std::string{static_cast<char>(0xC0 | t.channel), static_cast<char>(t.program)}});
        double at = 0;
        for (const auto& n : t.notes) {
            // A note sounds for 95% of its length, so repeated keys are heard apart: one beat from
            // tick 0 ends at 456 and the next starts at 480.
            uint32_t on = static_cast<uint32_t>(at * ppq), off = static_cast<uint32_t>((at + n.beats * 0.95) * ppq);
            if (n.key > 0) {
                events.push_back({on, 2, std::string{static_cast<char>(0x90 | t.channel), static_cast<char>(n.key),
                                                      static_cast<char>(t.velocity)}});
                events.push_back({off, 1, std::string{static_cast<char>(0x80 | t.channel), static_cast<char>(n.key), 0}});
            }
            // Rests advance the time too, although they produce no event.
            at += n.beats;
        }
    }
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });
    std::string body;
    // MIDI gives the tempo in microseconds per beat: 150 bpm is 400000, stored as 06 1A 80. Three
    // bytes hold it from 4 bpm upwards.
    uint32_t us = static_cast<uint32_t>(60000000 / bpm);
    varLen(body, 0);
    body += std::string{static_cast<char>(0xFF), 0x51, 0x03, static_cast<char>(us >> 16),
                        static_cast<char>((us >> 8) & 0xff), static_cast<char>(us & 0xff)};
    uint32_t last = 0;
    for (const auto& e : events) {
        // Events store the distance from the one before, which is why they had to be sorted first;
        // an unsorted list would make this unsigned difference wrap.
        varLen(body, e.tick - last);
        body += e.bytes;
        last = e.tick;
    }
    // Leaves one beat after the last event before the track ends, so that the final notes have
    // time to fade.
    varLen(body, ppq);
    body += std::string{static_cast<char>(0xFF), 0x2F, 0x00};
    auto be32 = [](uint32_t v) {
        return std::string{static_cast<char>(v >> 24), static_cast<char>((v >> 16) & 0xff),
                           static_cast<char>((v >> 8) & 0xff), static_cast<char>(v & 0xff)};
    };
    // Format 0, one track, then the ticks per beat. The braced lists keep their zero bytes, where
    // a plain string literal would end at the first one.
    std::string file = "MThd" + be32(6) + std::string{0, 0, 0, 1, static_cast<char>(ppq >> 8), static_cast<char>(ppq & 0xff)};
    file += "MTrk" + be32(static_cast<uint32_t>(body.size())) + body;
    return file;
}

// Melodies on the pentatonic scale, written as scale steps (0 = the tonic;
// 5 = the tonic an octave up); -1 is a rest.
std::vector<Note> pentatonic(int tonic, const std::vector<std::pair<int, double>>& steps) {
    static const int scale[] = {0, 2, 4, 7, 9};
    std::vector<Note> out;
    for (auto [s, beats] : steps) {
        if (s < 0) {
            // Key 0 marks the rest and the beats are kept, so that the notes after it stay in
            // time.
            out.push_back({0, beats});
            continue;
        }
        // Step 7 is one octave (7 / 5) plus scale[2], so from tonic 60 it gives 60 + 12 + 4 = 76.
        out.push_back({tonic + 12 * (s / 5) + scale[s % 5], beats});
    }
    return out;
}

std::vector<Note> repeatNotes(const std::vector<Note>& n, int times) {
    std::vector<Note> out;
    for (int i = 0; i < times; ++i) out.insert(out.end(), n.begin(), n.end());
    return out;
}

// Returns the tracks of a tune and sets its tempo in `bpm`. Any name other than the two tested
// gets the fanfare at the end.
std::vector<Track> tune(const std::string& name, int& bpm) {
    if (name == "lobby") {
        // An easy-going tune: flute over plucked strings and a soft bass.
        bpm = 92;
        std::vector<std::pair<int, double>> a = {{5, 1},  {4, 0.5}, {3, 0.5}, {2, 1}, {3, 1},  {4, 1.5}, {3, 0.5},
                                                 {2, 1},  {1, 1},   {0, 1},   {1, 0.5}, {2, 0.5}, {3, 2},  {-1, 1},
                                                 {2, 1},  {3, 0.5}, {4, 0.5}, {5, 1}, {6, 1},  {5, 1.5}, {4, 0.5},
                                                 {3, 1},  {2, 1},   {1, 1},   {2, 1}, {0, 2},  {-1, 1}};
        Track melody{0, 73, 90, repeatNotes(pentatonic(72, a), 2)};
        std::vector<std::pair<int, double>> chords = {{0, 0.5}, {3, 0.5}, {5, 0.5}, {3, 0.5}};
        // Repeat counts are matched by hand so the backing parts end together: 32 times 2 beats
        // here and 8 times 8 in the bass are both 64. Changing a pattern's length means changing
        // its count.
        Track pluck{1, 45, 60, repeatNotes(pentatonic(60, chords), 32)};
        Track bass{2, 32, 80, repeatNotes(pentatonic(48, {{0, 2}, {3, 2}, {4, 2}, {3, 2}}), 8)};
        return {melody, pluck, bass};
    }
    if (name == "table") {
        // A brisk table tune: plucked lute lead, strings, bass and a light drum.
        bpm = 126;
        std::vector<std::pair<int, double>> a = {{0, 0.5}, {2, 0.5}, {3, 0.5}, {5, 0.5}, {4, 1},   {3, 0.5}, {2, 0.5},
                                                 {3, 1},   {2, 0.5}, {0, 0.5}, {1, 1},   {-1, 1},  {3, 0.5}, {4, 0.5},
                                                 {5, 0.5}, {7, 0.5}, {6, 1},   {5, 0.5}, {4, 0.5}, {5, 1},   {3, 0.5},
                                                 {2, 0.5}, {0, 2},   {2, 0.5}, {3, 0.5}, {5, 1},   {4, 0.5}, {3, 0.5},
                                                 {2, 1},   {1, 0.5}, {2, 0.5}, {0, 2}};
        Track lead{0, 107, 95, repeatNotes(pentatonic(67, a), 3)};
        Track strings{1, 48, 55, repeatNotes(pentatonic(55, {{0, 4}, {3, 4}, {2, 4}, {4, 4}}), 5)};
        Track bass{2, 33, 85, repeatNotes(pentatonic(43, {{0, 1}, {3, 1}, {0, 1}, {4, 1}}), 20)};
        // Channel 9 is General MIDI's drum channel, where a key picks a drum and not a pitch. So
        // the keys are written directly, without pentatonic, and -1 makes midiFile skip the
        // program change.
        Track drum{9, -1, 70, repeatNotes({{36, 1}, {42, 0.5}, {42, 0.5}, {38, 1}, {42, 1}}, 20)};
        return {lead, strings, bass, drum};
    }
    // exciting: a short fanfare with brass and drums.
    bpm = 150;
    std::vector<std::pair<int, double>> a = {{5, 0.5}, {5, 0.5}, {5, 0.5}, {7, 1.5}, {6, 0.5}, {5, 0.5}, {6, 0.5},
                                             {7, 1.5}, {8, 0.5}, {7, 0.5}, {6, 0.5}, {5, 0.5}, {7, 0.5}, {10, 3}};
    Track brass{0, 61, 110, pentatonic(60, a)};
    Track drum{9, -1, 100, repeatNotes({{36, 0.5}, {38, 0.5}, {36, 0.5}, {49, 0.5}}, 6)};
    Track bass{2, 38, 90, repeatNotes(pentatonic(36, {{0, 1}, {3, 1}}), 6)};
    return {brass, drum, bass};
}

const char* kSoundFont = "/usr/share/sounds/sf2/FluidR3_GM.sf2";

// Makes one sound in two steps: a WAV in the work folder by the recipe's role, then the MP3 from
// it. Any role besides voice and effect is treated as music. On failure `why` names the step that
// failed.
bool makeOne(const Entry& e, const fs::path& mp3, const fs::path& work, std::string& why) {
    fs::path wav = work / (mp3.stem().string() + ".wav");
    bool ok = false;
    if (e.role == "voice") {
        bool female = e.attr("sex") == "female";
        // espeak-ng's Mandarin voice; the female variant speaks a little higher and faster.
        ok = run({"espeak-ng", "-v", female ? "cmn+f3" : "cmn+m3", "-s", female ? "165" : "150", "-p",
                  female ? "62" : "40", "-w", wav.string(), e.attr("say")});
        if (!ok) why = "espeak-ng failed";
    } else if (e.role == "effect") {
        ok = writeWav(wav, effect(e.attr("fx")));
        if (!ok) why = "cannot write " + wav.string();
    } else {
        int bpm = 120;
        fs::path mid = work / (mp3.stem().string() + ".mid");
        {
            std::ofstream out(mid, std::ios::binary);
            out << midiFile(tune(e.attr("tune"), bpm), bpm);
        }
        ok = run({"fluidsynth", "-ni", "-q", "-g", "0.8", "-r", std::to_string(kRate), "-F", wav.string(), kSoundFont,
                  mid.string()});
        if (!ok) why = "fluidsynth failed";
    }
    if (ok) {
        std::error_code ec;
        // The target folder is made here because sound names can contain folders of their own.
        fs::create_directories(mp3.parent_path(), ec);
        ok = run({"lame", "--quiet", "-b", e.role == "music" ? "96" : "64", wav.string(), mp3.string()});
        if (!ok) why = "lame failed";
    }
    std::error_code ec;
    // The WAV goes whether or not the steps worked; a MIDI file stays until makeSounds clears the
    // work folder.
    fs::remove(wav, ec);
    return ok;
}

// Sums up what a sound is made from, for example "3|effect|fx=bomb". The map keeps attributes
// sorted, so their order in the manifest does not matter. Settings fixed in the code, such as
// voice speed or bit rate, are not included and need a new kRecipeVersion to take effect.
std::string recipeOf(const Entry& e) {
    std::ostringstream r;
    r << kRecipeVersion << '|' << e.role;
    for (const auto& [k, v] : e.attrs) r << '|' << k << '=' << v;
    return r.str();
}

}  // namespace

bool makeSounds(const Manifest& m, const std::string& root, int jobs, std::string& error, int& made, int& kept) {
    fs::path base(root);
    fs::path work = base / ".sound-work";
    fs::path cacheFile = base / "sound" / ".recipes";
    std::error_code ec;
    fs::create_directories(work, ec);
    fs::create_directories(base / "sound", ec);
    std::map<std::string, std::string> cache;
    {
        // Without a cache file the map stays empty and every sound is made.
        std::ifstream in(cacheFile);
        std::string line;
        while (std::getline(in, line)) {
            std::size_t tab = line.find('\t');
            if (tab != std::string::npos) cache[line.substr(0, tab)] = line.substr(tab + 1);
        }
    }
    std::vector<const Entry*> todo;
    std::map<std::string, std::string> next;
    kept = 0;
    for (const Entry* e : m.of(Kind::Sound)) {
        std::string recipe = recipeOf(*e);
        next[e->name] = recipe;
        auto it = cache.find(e->name);
        // The recipe alone is not enough: an MP3 that was deleted must be made again even if
        // nothing else changed.
        if (it != cache.end() && it->second == recipe && fs::exists(base / soundFile(*e))) {
            ++kept;
            continue;
        }
        todo.push_back(e);
    }
    std::atomic<std::size_t> nextIndex{0};
    std::mutex lock;
    std::vector<std::string> failures;
    auto worker = [&]() {
        for (;;) {
            std::size_t i = nextIndex++;
            if (i >= todo.size()) return;
            std::string why;
            if (!makeOne(*todo[i], base / soundFile(*todo[i]), work, why)) {
                std::lock_guard<std::mutex> g(lock);
                failures.push_back(todo[i]->name + ": " + why);
            }
        }
    };
    std::vector<std::thread> threads;
    // A job count of zero or less still starts one worker.
    for (int j = 0; j < std::max(1, jobs); ++j) threads.emplace_back(worker);
    // After the joins no worker is left, so the code below reads `failures` without the lock.
    for (auto& t : threads) t.join();
    fs::remove_all(work, ec);
    made = static_cast<int>(todo.size() - failures.size());
    {
        std::ofstream out(cacheFile);
        // Writes from `next`, so sounds dropped from the manifest leave the cache as well.
        for (const auto& [name, recipe] : next) {
            bool failed = false;
            // Tests whether a failure starts with this name. The colon keeps "men3" from matching
            // a failure of "men30".
            for (const auto& f : failures) failed = failed || f.rfind(name + ":", 0) == 0;
            // A failed sound is left out so the next run tries it again; otherwise an older MP3
            // still on disk would pass as made from the new recipe.
            if (!failed) out << name << '\t' << recipe << '\n';
        }
    }
    if (!failures.empty()) {
        error = "sounds not made: " + failures.front() + (failures.size() > 1 ? " (and more)" : "");
        return false;
    }
    return true;
}

}  // namespace art
