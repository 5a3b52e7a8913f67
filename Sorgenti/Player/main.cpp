#include "Platform/MessageService.h"
#include "Platform/forms/QtCommonDialogs.h"
#include "Platform/forms/QtMessageService.h"
#include "Platform/forms/QtSoundPlayer.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("qoplayer"));
    QApplication::setApplicationDisplayName(ApplicationTitle());
    setMessageService(std::make_unique<QtMessageService>());
    setCommonDialogs(std::make_unique<QtCommonDialogs>());
    setSoundPlayer(std::make_unique<QtSoundPlayer>());

    QMainWindow window;
    window.setWindowTitle(ApplicationTitle());
    window.showMaximized();
    return app.exec();
}
