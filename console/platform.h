#pragma once
// The console's platform layer: the Qt side of the railway library's sound
// and tick-counter interfaces, and the screen query the main window is laid
// out by (monitors and the frame metrics of a bordered window).
#include "railway/common/services.h"

#include <QElapsedTimer>
#include <QSize>
#include <QString>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QSoundEffect;

namespace console {

// The screen as the main window's layout sees it.
class IScreen {
public:
    virtual ~IScreen() = default;
    // Sizes of the monitors; index 0 is the primary monitor.
    virtual std::vector<QSize> Monitors() = 0;
    // Width of a sizable window's frame (each side) and height of its title
    // bar, in pixels.
    virtual int FrameWidth() = 0;
    virtual int CaptionHeight() = 0;
};

// The screens Qt reports, the primary one first.
class QtScreen final : public IScreen {
public:
    std::vector<QSize> Monitors() override;
    int FrameWidth() override;
    int CaptionHeight() override;
};

// A fixed screen: tests and runs that must not depend on the display.
class FixedScreen final : public IScreen {
public:
    explicit FixedScreen(std::vector<QSize> monitors, int frame = 4, int caption = 19)
        : monitors_(std::move(monitors)), frame_(frame), caption_(caption) {}
    std::vector<QSize> Monitors() override { return monitors_; }
    int FrameWidth() override { return frame_; }
    int CaptionHeight() override { return caption_; }

private:
    std::vector<QSize> monitors_;
    int frame_, caption_;
};

// Milliseconds since the source was made, plus a start value, cut to 32
// bits: the count wraps at 2^32 as the platform's tick count does.
class QtTickSource final : public railway::ITickSource {
public:
    explicit QtTickSource(std::uint32_t start = 0);
    std::uint32_t Ticks() override;

private:
    QElapsedTimer timer_;
    std::uint32_t start_;
};

// Finds a file below dir without regard to the case of each part of the
// path ("Sound/msg.WAV" finds "sound/Msg.wav"); parts are separated by '/'
// or '\'.  Returns the path as found, or an empty string.
QString FindFileNoCase(const QString& dir, const QString& relative);

// Plays one wave file at a time, asynchronously: a new sound replaces the
// one playing.  Paths are relative to the base directory (the current
// directory by default) and found without regard to case; a file that is
// not there is not played.
class QtSound final : public railway::ISound {
public:
    explicit QtSound(QString baseDir = QString());
    ~QtSound() override;
    int WaveOutDevices() override;
    void Play(const std::string& path) override;
    bool FileExists(const std::string& path) override;
    // The file the last Play() started, empty when none was found.
    QString LastStarted() const { return last_; }

private:
    QString base_;
    QString last_;
    std::unique_ptr<QSoundEffect> effect_;
};

// The application's hint delay: how long the mouse rests on a control
// before its hint shows (500 ms at start).  The graph windows raise it over
// their pictures; the console's controls bring it back.  Qt's tool tips
// take it from the style that InstallHintDelayStyle puts in place.
int HintDelay();
void SetHintDelay(int ms);
// Wraps the application's style in one that gives the hint delay to the
// tool tips; call once after the application exists.
void InstallHintDelayStyle();

}  // namespace console
