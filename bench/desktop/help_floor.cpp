// The help floor: a bare window of Form1's size whose Help > Contents opens a
// bare QTextBrowser of the help viewer's size showing the help file, so that
// both sides are timed alike, from the key that picks Contents until the help
// is painted. Usage: quorvane-help-floor FILE HELP-MENU CONTENTS-ITEM, the
// captions with their access keys ("&Help" "&Contents").
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QTextBrowser>
#include <QUrl>

#include <memory>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc < 4)
        return 2;
    const QString file = QString::fromLocal8Bit(argv[1]);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Help floor"));
    window.setFont(QFont(QStringLiteral("Liberation Sans"), 8));
    auto* client = new QWidget(&window);
    client->setFixedSize(448, 384);
    window.setCentralWidget(client);
    QMenuBar* bar = window.menuBar();
    bar->setNativeMenuBar(false);
    std::unique_ptr<QTextBrowser> browser;
    QAction* contents =
        bar->addMenu(QString::fromLocal8Bit(argv[2]))->addAction(QString::fromLocal8Bit(argv[3]));
    QObject::connect(contents, &QAction::triggered, [&] {
        if (!browser) {
            browser = std::make_unique<QTextBrowser>();
            browser->resize(640, 560);
        }
        browser->setSource(QUrl::fromLocalFile(file));
        browser->setWindowTitle(browser->documentTitle());
        browser->show();
    });
    window.show();
    return app.exec();
}
