// The yardstick of the start-up benchmark (startup.sh): the least a Qt program does to show an
// empty main window.

#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Quorilo Player"));
    window.showMaximized();
    return app.exec();
}
