// GoogleTest with a QApplication on the offscreen platform. No proxy: the
// tests talk to their own servers on 127.0.0.1 and nothing else.

#include <QApplication>
#include <QNetworkProxy>

#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    return RUN_ALL_TESTS();
}
