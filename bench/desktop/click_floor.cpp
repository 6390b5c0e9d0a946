// The click floor: one button, where Form1 has Generate Lotto 649, that draws
// six numbers, appends Lotto 649's line for them to print.txt beside the
// program as the winners log does (open, lock, write, close), and sets six
// number boxes and a banner placed as Form1's are, the banner showing one of
// Form1's lucky messages.
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>

#include <algorithm>
#include <array>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

void Append(const std::string& file, const std::string& entry) {
    const int fd = ::open(
        file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0)
        return;
    ::flock(fd, LOCK_EX | LOCK_NB);
    // A failed write is as costly as a whole one; the benchmark reads the file.
    [[maybe_unused]] const ssize_t written = ::write(fd, entry.data(), entry.size());
    ::close(fd);
}

// Form1's banner texts, in the language they are written in: the same glyphs
// to draw, click after click.
const std::array<QString, 7> kLucky{
    QStringLiteral("Those numbers look lucky."),
    QStringLiteral("You a good chance with those numbers!!"),
    QStringLiteral("I have a good feeling about this."),
    QStringLiteral("Start writing your resignation!"),
    QStringLiteral("I'll order the champagne!"),
    QStringLiteral("Jackpot!!"),
    QStringLiteral("Start planning that vacation!!"),
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const std::string log = QApplication::applicationDirPath().toStdString() + "/print.txt";

    // Form1's client area and its controls, in pixels at 96 dots per inch.
    QWidget window;
    window.setWindowTitle(QStringLiteral("Click floor"));
    window.setFixedSize(448, 384);
    auto* banner = new QLabel(QStringLiteral("Pick some winners!!"), &window);
    banner->setGeometry(8, 8, 433, 25);
    banner->setFont(QFont(QStringLiteral("Liberation Sans"), 12, QFont::Bold));
    banner->setAlignment(Qt::AlignCenter);
    std::array<QLabel*, 6> boxes{};
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        boxes[i] = new QLabel(&window);
        boxes[i]->setGeometry(40 + 64 * static_cast<int>(i), 72, 49, 33);
        boxes[i]->setFont(QFont(QStringLiteral("Liberation Sans"), 18, QFont::Bold));
        boxes[i]->setFrameStyle(QFrame::Box | QFrame::Plain);
        boxes[i]->setAlignment(Qt::AlignCenter);
    }
    auto* button = new QPushButton(QStringLiteral("Generate Lotto 649 Numbers"), &window);
    button->setGeometry(140, 120, 169, 33);

    QObject::connect(button, &QPushButton::clicked, [&] {
        std::array<int, 49> pool{};
        for (std::size_t i = 0; i < pool.size(); ++i)
            pool[i] = static_cast<int>(i) + 1;
        std::array<int, 6> set{};
        for (std::size_t i = 0; i < set.size(); ++i) {
            const auto left = static_cast<quint32>(pool.size() - i);
            std::swap(pool[i], pool[i + QRandomGenerator::global()->bounded(left)]);
            set[i] = pool[i];
        }
        std::sort(set.begin(), set.end());
        std::string entry = "          LOTTO 649 WINNERS:  ";
        for (std::size_t i = 0; i < set.size(); ++i) {
            entry += (i > 0 ? ",  " : "") + std::to_string(set[i]);
            boxes[i]->setText(QString::number(set[i]));
        }
        Append(log, entry + "\r\n\r\n");
        banner->setText(
            kLucky[QRandomGenerator::global()->bounded(static_cast<quint32>(kLucky.size()))]);
    });
    // Form1 measures its texts in their fonts at start; so does the floor,
    // so that its first click, like Form1's, finds their font engines loaded.
    QFontMetrics(boxes[0]->font()).horizontalAdvance(QStringLiteral("49"));
    for (const QString& text : kLucky)
        QFontMetrics(banner->font()).horizontalAdvance(text);
    window.show();
    return app.exec();
}
