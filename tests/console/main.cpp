// The window tests run on the offscreen platform with the program's fonts,
// under the program's own application object (its failure handling).
#include "console/application.h"
#include "console/fonts.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    console::TApplication app(argc, argv);
    console::InstallFontSubstitutes();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
