// The help floor: a bare QTextBrowser window of the help viewer's size showing
// the help file named on the command line.
#include <QApplication>
#include <QTextBrowser>
#include <QUrl>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    QTextBrowser browser;
    browser.resize(640, 560);
    browser.setSource(QUrl::fromLocalFile(QString::fromLocal8Bit(argv[1])));
    browser.setWindowTitle(browser.documentTitle());
    browser.show();
    return app.exec();
}
