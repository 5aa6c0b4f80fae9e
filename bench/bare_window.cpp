// The yardstick for start-up cost: a bare Qt Widgets window of the same size with one label.
#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare"));
    window.setFixedSize(1056, 639);
    QLabel label(QStringLiteral("Задание"), &window);
    window.show();
    return QApplication::exec();
}
