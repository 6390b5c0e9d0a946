/*
 * Parses the page into a QTextDocument, collects the anchor names and link targets its text
 * fragments carry, then resolves every link against the page's own URL and checks where it lands.
 * The ASSERT on opening ends this function only, so a caller runs on after that failure.
 */
#pragma once

// A shipped help file's links, as Qt reads the page: each "#name" link has
// its anchor, and a link to another page names a file in the help's folder
// or below it.
#include <QFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>
#include <gtest/gtest.h>

#include <filesystem>

namespace quorvane::testing {

inline void ExpectEveryLinkHasItsAnchor(const std::filesystem::path& helpFile) {
    const QString path = QString::fromStdString(helpFile.string());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << helpFile;
    QTextDocument document;
    document.setHtml(QString::fromUtf8(file.readAll()));

    QStringList anchors;
    QStringList links;
    for (QTextBlock block = document.begin(); block != document.end(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            anchors += format.anchorNames();
            if (format.isAnchor() && !format.anchorHref().isEmpty())
                links += format.anchorHref();
        }
    }
    const QUrl page = QUrl::fromLocalFile(path);
    for (const QString& link : links) {
        // For /h/a.html, "#top" resolves to the page plus a fragment and is looked up among the
        // anchors, while "b.html" becomes /h/b.html.
        const QUrl url = page.resolved(QUrl(link));
        if (url.adjusted(QUrl::RemoveFragment) == page) {
            EXPECT_TRUE(anchors.contains(url.fragment())) << helpFile << ": " << link.toStdString();
            continue;
        }
        const std::filesystem::path target = url.toLocalFile().toStdString();
        // From /h, /h/sub/b.html comes out as sub/b.html, and /x.html as ../x.html, which its
        // first part gives away.
        const auto inFolder =
            target.lexically_normal().lexically_relative(helpFile.parent_path().lexically_normal());
        EXPECT_TRUE(url.isLocalFile() && !inFolder.empty() && *inFolder.begin() != ".." &&
                    std::filesystem::is_regular_file(target))
            << helpFile << ": " << link.toStdString();
    }
    // A page without links fails, so an empty parse cannot pass.
    EXPECT_GT(links.size(), 0) << helpFile;
}

} // namespace quorvane::testing
