// The yardstick of the start-up benchmark: the least a Qt Widgets program
// does to show a window. One empty QWidget, and the same exit-on-show hook
// as the program. With --label the window also shows one line of text, which
// separates what any window with text costs (loading the font configuration
// and a font) from what the program itself adds.

#include "benchhook.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <cstring>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    BenchHook::installIfRequested();
    QWidget window;
    window.resize(475, 421); // the main window's size
    if (argc > 1 && std::strcmp(argv[1], "--label") == 0) {
        auto *label = new QLabel(QStringLiteral("Konfidenzintervall um einen beobachteten Wert"), &window);
        label->move(16, 16);
    }
    window.show();
    return app.exec();
}
