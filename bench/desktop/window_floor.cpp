// The start-up floor: a main window of Form1's size and frame, with its font
// and the same menu bar (File > Quit, Help > Contents, About on the bar), and
// nothing else.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QMainWindow window(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                    Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                                    Qt::WindowCloseButtonHint);
    window.setWindowTitle(QStringLiteral("Window floor"));
    window.setFont(QFont(QStringLiteral("Liberation Sans"), 8));
    // Form1's client area at 96 dots per inch: 6720 x 5760 twips.
    auto* client = new QWidget(&window);
    client->setFixedSize(448, 384);
    window.setCentralWidget(client);
    QMenuBar* bar = window.menuBar();
    bar->setNativeMenuBar(false);
    QObject::connect(bar->addMenu(QStringLiteral("&File"))->addAction(QStringLiteral("&Quit")),
                     &QAction::triggered, &app, &QApplication::quit);
    bar->addMenu(QStringLiteral("&Help"))->addAction(QStringLiteral("&Contents"));
    bar->addAction(QStringLiteral("&About"));
    window.show();
    return app.exec();
}
