#include <QApplication>
#include <QGuiApplication>
#include <QMainWindow>
#include <cstdio>
#include <cstdlib>

#include "app/display.h"


int main(int argc, char** argv) {
    if (!vostrel::desktopSessionAvailable()) {
        std::fprintf(stderr,
                     "vostrel needs a desktop session: start it from a graphical desktop, "
                     "or on a machine without one as `xvfb-run -a %s`.\n",
                     argc > 0 ? argv[0] : "vostrel");
        return 1;
    }
    QApplication app(argc, argv);
    QMainWindow w;
    w.show();
    return app.exec();
}
