// The yardstick for the program's start-up: the least a Qt Widgets program
// with a tray icon does, a window of the main window's size with one line of
// text (any program shows some, and the fonts it needs cost every one of them
// alike) and an icon in the notification area.
#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication App(argc, argv);
    QPixmap Picture(32, 32);
    Picture.fill(Qt::darkBlue);
    QSystemTrayIcon Tray{QIcon(Picture)};
    Tray.show();
    QWidget Window;
    Window.setWindowTitle("Minimal tray program");
    Window.resize(544, 325);
    QLabel Text("Минимальная программа", &Window);
    Text.move(8, 8);
    Window.show();
    return QApplication::exec();
}
