#pragma once
// The railway library's window on the world.  The console (Qt) implements
// these interfaces; tests implement them with recorders.  Nothing in the
// library talks to a screen, a speaker or a clock by any other way.
#include "railway/common/no_qt.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace railway {

// What kind of box a message is shown in.
enum class BoxButtons : std::uint8_t { Ok, OkCancel, YesNo };
enum class BoxIcon : std::uint8_t { None, Error, Warning, Information, Question };

struct BoxRequest {
    std::string text;      // UTF-8
    std::string caption;   // UTF-8; empty for the platform's standard error dialog
    BoxButtons buttons = BoxButtons::Ok;
    BoxIcon icon = BoxIcon::None;
    bool systemModal = false;
    // The platform's standard error dialog (one OK button, caption and icon
    // chosen by the platform).  When set, caption/icon/systemModal are ignored.
    bool standardErrorDialog = false;
    // Shown on the default desktop only (two-monitor layout of the scheme).
    bool defaultDesktopOnly = false;
    // The simulation keeps running its steps while the box is open (the
    // dispatcher's messages and the other boxes of his own actions, all
    // shown at real speed); every other box is shown with the steps held.
    bool stepsRunUnder = false;
};

// Message boxes.  Show() blocks until the user answers and returns true for
// OK or Yes.  While a box is open the console may keep running simulation
// steps (dispatcher messages do not stop the timer): a caller must not hold
// a reference to a train record across Show().
class IDialogs {
public:
    virtual ~IDialogs() = default;
    virtual bool Show(const BoxRequest& box) = 0;
};

// Sound output: the count of wave output devices (0 = no sound at all) and
// playing one wave file asynchronously.  Paths use '/' ("Sound/Ring.wav").
class ISound {
public:
    virtual ~ISound() = default;
    virtual int WaveOutDevices() = 0;
    virtual void Play(const std::string& path) = 0;
    // Whether the wave file is there to be played (the duty officers' voice
    // folders are counted with it).  A sink without files has none.
    virtual bool FileExists(const std::string& path) {
        (void)path;
        return false;
    }
};

// Random(n): a whole number 0..n-1; 0 for n <= 0.
class IRandom {
public:
    virtual ~IRandom() = default;
    virtual int Random(int n) = 0;
};

// A millisecond tick counter that wraps at 2^32, like the platform's.
class ITickSource {
public:
    virtual ~ITickSource() = default;
    virtual std::uint32_t Ticks() = 0;
};

// The pause that internal-error messages call before their box: it stops a
// running simulation clock (and drops the speed-up to real speed); a paused
// simulation stays paused.  The console stops its clock timer.
class IPause {
public:
    virtual ~IPause() = default;
    virtual void Pause() = 0;
};

// Defaults that do nothing, for headless runs and tests that do not care.
class NullDialogs final : public IDialogs {
public:
    bool Show(const BoxRequest&) override { return true; }
};
class NullSound final : public ISound {
public:
    int WaveOutDevices() override { return 0; }
    void Play(const std::string&) override {}
};

// Counts the pauses asked for (tests check that an error paused first),
// then does what `then` says (a simulation stops its clock there).
class CountingPause final : public IPause {
public:
    int count = 0;
    std::function<void()> then;
    void Pause() override {
        ++count;
        if (then) then();
    }
};

// A deterministic generator (a 32-bit linear congruential one), seedable.
class LcgRandom final : public IRandom {
public:
    explicit LcgRandom(std::uint32_t seed = 1) : state_(seed) {}
    int Random(int n) override {
        if (n <= 0) return 0;
        state_ = state_ * 134775813u + 1u;
        return static_cast<int>((static_cast<std::uint64_t>(state_) * static_cast<std::uint32_t>(n)) >> 32);
    }
    std::uint32_t Seed() const { return state_; }
    void SetSeed(std::uint32_t s) { state_ = s; }

private:
    std::uint32_t state_;
};

// The platform's millisecond tick counter, taken from the steady clock and
// cut to 32 bits (it wraps after about 49.7 days, as the platform's does).
class SteadyTicks final : public ITickSource {
public:
    std::uint32_t Ticks() override {
        auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now().time_since_epoch());
        return static_cast<std::uint32_t>(ms.count());
    }
};

// A tick counter set by hand, for tests that drive real time themselves.
class ManualTicks final : public ITickSource {
public:
    explicit ManualTicks(std::uint32_t start = 0) : now(start) {}
    std::uint32_t now;
    std::uint32_t Ticks() override { return now; }
};

// Records every box it is shown; answers with a scripted reply (default true).
class RecordingDialogs final : public IDialogs {
public:
    std::vector<BoxRequest> shown;
    std::vector<bool> answers;  // consumed front to back; true when exhausted
    bool Show(const BoxRequest& box) override {
        shown.push_back(box);
        if (answers.empty()) return true;
        bool a = answers.front();
        answers.erase(answers.begin());
        return a;
    }
};

}  // namespace railway
