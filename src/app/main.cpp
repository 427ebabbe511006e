#include <QApplication>

#include "main_window.h"
#include "toolkit_start.h"

int main(int argc, char *argv[])
{
    ui::prepareToolkit();
    QApplication app(argc, argv);
    auto *window = new Quarvel;
    window->show();
    return app.exec();
}
