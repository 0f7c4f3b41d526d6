#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tabvo"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("TabvoU 3.0.0 rc4"));
    window.resize(1000, 600);
    window.show();
    return app.exec();
}
