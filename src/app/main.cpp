#include <QApplication>

#include "main_window.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    auto *window = new Quarvel;
    window->show();
    return app.exec();
}
