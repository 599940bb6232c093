// The Qt side of the library's tick counter and sound, the case-blind file
// look-up and the font mapping.
#include "console/fonts.h"
#include "console/platform.h"

#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

TEST(QtTickSource, CountsMillisecondsAndWrapsAt32Bits) {
    // Starts 16 ticks below 2^32, so the 40 ms sleep is sure to carry the counter past the wrap.
    console::QtTickSource t(0xFFFFFFF0u);
    const std::uint32_t a = t.Ticks();
    EXPECT_GE(a, 0xFFFFFFF0u);
    QThread::msleep(40);
    const std::uint32_t b = t.Ticks();
    // After the wrap the value is about 40 - 16 = 24. The limit of 1000 leaves room for a slow
    // machine.
    EXPECT_LT(b, 1000u);                       // passed 2^32 and started again
    // Unsigned subtraction works modulo 2^32: 24 - 0xFFFFFFF0 gives 24 + 16 = 40. Intervals must
    // be taken this way and not by comparing two readings.
    EXPECT_GE(static_cast<std::uint32_t>(b - a), 40u);  // the difference still counts right
}

// Creates an empty file, which is closed when the QFile goes out of scope.
void Touch(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

TEST(FindFileNoCase, FindsAnySpellingOfEachPart) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sound")));
    Touch(dir.filePath(QStringLiteral("sound/Msg.wav")));
    Touch(dir.filePath(QStringLiteral("Data.dat")));
    struct Case {
        const char* asked;
        const char* found;  // relative to the directory; empty: not found
    };
    // The result has the spelling found on disk, and a backslash separates parts like a slash. A
    // directory is not a result, and a bare name is not looked for in subdirectories.
    const std::vector<Case> cases = {
        {"Sound/Msg.wav", "sound/Msg.wav"}, {"Sound\\MSG.WAV", "sound/Msg.wav"}, {"data.dat", "Data.dat"},
        {"Data.dat", "Data.dat"},           {"Sound/Err.wav", ""},             {"sound", ""},
        {"Msg.wav", ""},                    {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        const QString got = console::FindFileNoCase(dir.path(), QString::fromUtf8(c.asked));
        const QString want = *c.found ? dir.filePath(QString::fromUtf8(c.found)) : QString();
        EXPECT_EQ(got, want);
    }
}

// Ring.wav is empty, so the test rests on the path recorded as started, not on audible sound. A
// missing file clears that record and does not keep the previous one.
TEST(QtSound, PlaysOnlyFilesThatAreThere) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Sound")));
    Touch(dir.filePath(QStringLiteral("Sound/Ring.wav")));
    console::QtSound s(dir.path());
    s.Play("Sound/ring.wav");
    EXPECT_EQ(s.LastStarted(), dir.filePath(QStringLiteral("Sound/Ring.wav")));
    s.Play("Sound/Missing.wav");
    EXPECT_TRUE(s.LastStarted().isEmpty());
    // Zero is allowed, since a test machine may have no sound device.
    EXPECT_GE(s.WaveOutDevices(), 0);
}

// Depends on main() having installed the substitutes before the tests run, and on the Liberation
// fonts being available.
TEST(Fonts, OriginalFacesResolveToLiberation) {
    struct Case {
        const char* face;
        const char* liberation;
    };
    const std::vector<Case> cases = {
        {"MS Sans Serif", "Liberation Sans"},     {"Microsoft Sans Serif", "Liberation Sans"},
        {"Arial", "Liberation Sans"},             {"Times New Roman", "Liberation Serif"},
        {"Courier New", "Liberation Mono"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        EXPECT_EQ(console::MappedFamily(QString::fromLatin1(c.face)), QString::fromLatin1(c.liberation));
        // What the font machinery actually picks for the original face.
        EXPECT_EQ(QFontInfo(QFont(QString::fromLatin1(c.face))).family(), QString::fromLatin1(c.liberation));
    }
    // Points become pixels as 9 * 96 / 72 = 12.
    const QFont f = console::PixelFont(QStringLiteral("MS Sans Serif"), 9);
    EXPECT_EQ(f.pixelSize(), 12);  // 9 points at 96 pixels per inch
    EXPECT_TRUE(f.styleStrategy() & QFont::NoAntialias);
}

}  // namespace
