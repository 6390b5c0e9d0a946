#pragma once

// A shipped help file's links within itself: each "#name" link has its anchor.
#include <QRegularExpression>
#include <QString>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace quorvane::testing {

inline void ExpectEveryLinkHasItsAnchor(const std::filesystem::path& helpFile) {
    std::ifstream in(helpFile);
    const QString html = QString::fromStdString(
        std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    const QRegularExpression link("href=\"#([a-z]+)\"");
    int links = 0;
    for (const auto& match : link.globalMatch(html)) {
        ++links;
        EXPECT_TRUE(html.contains("name=\"" + match.captured(1) + "\""))
            << helpFile << ": " << match.captured(1).toStdString();
    }
    EXPECT_GT(links, 0) << helpFile;
}

} // namespace quorvane::testing
