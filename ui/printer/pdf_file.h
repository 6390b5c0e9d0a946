#pragma once

#include <QIODevice>
#include <QString>

#include <filesystem>
#include <string>

namespace quorvane {

// The file a PDF is written to, which takes the chosen name only once whole.
// Until Commit it has no name: a file made with O_TMPFILE in the target's
// folder, gone with the process however it ends, so an unfinished print
// leaves nothing and takes nothing away. Where the file system makes no
// nameless files it is a hidden file beside the target, removed unless
// committed. Writes are buffered; the first that fails is kept and what
// follows is dropped, so the painting may run on and the failure is told once.
class PdfFile final : public QIODevice {
public:
    // `chosen` is the name the user chose; a symbolic link's final target is
    // what gets written. Throws std::system_error when nothing can be made
    // there.
    explicit PdfFile(const QString& chosen);
    ~PdfFile() override;
    PdfFile(const PdfFile&) = delete;
    PdfFile& operator=(const PdfFile&) = delete;

    // Throws std::system_error for the first write that failed.
    void ThrowIfFailed() const;
    // Writes what is buffered, syncs it to the disk and gives it the
    // target's name in one rename, with the mode of the file it replaces (a
    // new one the umask's). Throws std::system_error, leaving the target as
    // it was and nothing new.
    void Commit();

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 size) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    void Flush();

    std::filesystem::path m_target; // the file the PDF replaces or becomes
    std::filesystem::path m_hidden; // the named file where none can be nameless
    int m_fd = -1;
    int m_error = 0; // the first failed write's
    std::string m_buffer;
};

// A file in $TMPDIR (else /tmp) that has no name, so that it is gone however
// the process ends, open for reading and writing. Throws std::system_error.
int NamelessTempFile();

} // namespace quorvane
