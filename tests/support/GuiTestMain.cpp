#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // A test meant for a display but run without one falls back to offscreen,
    // where it skips what needs the display instead of failing to start.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ||
        (qgetenv("QT_QPA_PLATFORM") == "xcb" && qEnvironmentVariableIsEmpty("DISPLAY")))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
