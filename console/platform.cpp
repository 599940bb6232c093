#include "console/platform.h"

#include "railway/common/files.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QProxyStyle>
#include <QScreen>
#include <QSoundEffect>
#include <QStyle>
#include <QUrl>

#include <filesystem>

namespace console {

std::vector<QSize> QtScreen::Monitors() {
    std::vector<QSize> out;
    const QScreen* primary = QGuiApplication::primaryScreen();
    // The primary screen goes in first and is skipped in the loop, so it is at index 0 and is not
    // listed twice.
    if (primary) out.push_back(primary->geometry().size());
    for (const QScreen* s : QGuiApplication::screens())
        if (s != primary) out.push_back(s->geometry().size());
    return out;
}

// The window manager draws the frame; before a window is shown its size is
// not known, so the style's frame and title metrics stand for it.
int QtScreen::FrameWidth() {
    return QApplication::style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
}

int QtScreen::CaptionHeight() {
    return QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
}

QtTickSource::QtTickSource(std::uint32_t start) : start_(start) { timer_.start(); }

std::uint32_t QtTickSource::Ticks() {
    // The sum is made in 64 bits and then cut: a start of 4294967290 with 10 ms elapsed gives 4.
    return static_cast<std::uint32_t>(start_ + static_cast<std::uint64_t>(timer_.elapsed()));
}

QString FindFileNoCase(const QString& dir, const QString& relative) {
    QString rel = relative;
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (rel.isEmpty()) return {};
    const auto found = railway::FindFileNoCase(std::filesystem::path(dir.toStdString()), rel.toStdString());
    // A directory that matches the name counts as not found.
    if (!found || !std::filesystem::is_regular_file(*found)) return {};
    return QString::fromStdString(found->string());
}

QtSound::QtSound(QString baseDir) : base_(std::move(baseDir)) {}
// Defined here because unique_ptr needs the complete QSoundEffect to delete it, and the header
// only declares that class.
QtSound::~QtSound() = default;

int QtSound::WaveOutDevices() { return static_cast<int>(QMediaDevices::audioOutputs().size()); }

bool QtSound::FileExists(const std::string& path) {
    return !FindFileNoCase(base_, QString::fromStdString(path)).isEmpty();
}

void QtSound::Play(const std::string& path) {
    const QString file = FindFileNoCase(base_, QString::fromStdString(path));
    last_ = file;
    // A missing file leaves the sound already playing alone, though last_ is now empty.
    if (file.isEmpty()) return;
    if (!effect_) effect_ = std::make_unique<QSoundEffect>();
    effect_->stop();
    effect_->setSource(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()));
    effect_->play();
}

namespace {

int hintDelay = 500;

class HintDelayStyle final : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override {
        // The variable is read at each query, so SetHintDelay works without installing the style
        // again.
        if (hint == QStyle::SH_ToolTip_WakeUpDelay) return hintDelay;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

}  // namespace

int HintDelay() { return hintDelay; }
void SetHintDelay(int ms) { hintDelay = ms; }

// QApplication takes ownership of the style.
void InstallHintDelayStyle() { QApplication::setStyle(new HintDelayStyle); }

}  // namespace console
