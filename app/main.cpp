#include "app/start_up.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quelm"));
    QApplication::setQuitOnLastWindowClosed(false);
    auto windows = startUp(StartOptions{});
    return QApplication::exec();
}
