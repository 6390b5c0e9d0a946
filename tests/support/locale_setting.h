#pragma once

// A test that depends on the user's language or locale sets it here, for its
// own scope, so that it passes the same under whatever locale runs it; the
// variables and the C library's categories it changed come back as they were.
#include <clocale>
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quorvane::testing {

class LocaleSetting {
public:
    // Each variable to its value; a null value unsets it. Every variable that
    // names a language or locale and is not given is unset, so that nothing
    // of the caller's own locale is left to take over.
    using Variable = std::pair<const char*, const char*>;
    explicit LocaleSetting(std::initializer_list<Variable> variables) {
        for (const char* name : kLocaleVariables)
            Set(name, nullptr);
        for (const auto& [name, value] : variables)
            Set(name, value);
    }
    ~LocaleSetting() {
        for (auto it = m_categories.rbegin(); it != m_categories.rend(); ++it)
            std::setlocale(it->first, it->second.c_str());
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it)
            it->second ? ::setenv(it->first.c_str(), it->second->c_str(), 1)
                       : ::unsetenv(it->first.c_str());
    }
    LocaleSetting(const LocaleSetting&) = delete;
    LocaleSetting& operator=(const LocaleSetting&) = delete;

    // The C library's locale for one category, as setlocale takes it.
    LocaleSetting& CLibrary(int category, const char* name) {
        const char* now = std::setlocale(category, nullptr);
        m_categories.emplace_back(category, now ? now : "C");
        std::setlocale(category, name);
        return *this;
    }

private:
    static constexpr const char* kLocaleVariables[] = {"LANGUAGE", "LC_ALL",   "LC_MESSAGES",
                                                       "LC_PAPER", "LC_CTYPE", "LANG"};

    void Set(const char* name, const char* value) {
        const char* now = std::getenv(name);
        m_saved.emplace_back(name, now ? std::optional<std::string>(now) : std::nullopt);
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }

    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
    std::vector<std::pair<int, std::string>> m_categories;
};

} // namespace quorvane::testing
