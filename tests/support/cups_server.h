#pragma once

// A print server of the test's own: the system's cupsd, run as whoever runs
// the test with its configuration, folders, log and socket in a fresh
// temporary folder, and one queue whose device writes each job's document
// there. CUPS_SERVER points at it while it runs; the system's print server,
// its queues and the user's home are never touched.
#include <cups/cups.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include <grp.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace quorvane::testing {

class CupsServer {
public:
    static constexpr const char* kQueue = "quorvane-test";

    // Starts the server and adds the queue; Missing() says why not.
    CupsServer() {
        for (const char* needed : {kCupsd, kLpadmin, kPdfPpd, kPdfFilter})
            if (::access(needed, R_OK) != 0) {
                m_missing = std::string(needed) +
                            " is missing (Debian's cups-daemon, cups-client and cups-filters)";
                return;
            }
        std::string pattern = std::filesystem::temp_directory_path() / "quorvane-cups-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot create the print server's folder");
        m_folder = pattern;
        const bool root = ::geteuid() == 0;
        // As root, cupsd runs its filters as lp, which must reach their files.
        std::filesystem::permissions(m_folder, std::filesystem::perms(root ? 0711 : 0700));
        for (const char* sub : {"conf", "spool", "tmp", "cache", "state", "log", "out"})
            std::filesystem::create_directory(m_folder / sub);
        if (root) {
            std::filesystem::permissions(m_folder / "tmp", std::filesystem::perms(01777));
            std::filesystem::permissions(m_folder / "out", std::filesystem::perms(0777));
        }
        WriteConfiguration(root);
        if (const char* old = std::getenv("CUPS_SERVER"))
            m_oldServer = old;
        ::setenv("CUPS_SERVER", Socket().c_str(), 1);
        cupsSetServer(nullptr); // this thread reads CUPS_SERVER afresh
        const std::string conf = (m_folder / "conf/cupsd.conf").string();
        const std::string files = (m_folder / "conf/cups-files.conf").string();
        m_pid = Spawn({kCupsd, "-f", "-c", conf, "-s", files});
        if (m_pid <= 0 || !WaitForSocket()) {
            m_missing = "cupsd did not start: " + Log();
            return;
        }
        const std::string device = "file://" + Output().string();
        const pid_t lpadmin = Spawn({kLpadmin, "-p", kQueue, "-E", "-v", device, "-P", kPdfPpd});
        int status = 1;
        if (lpadmin <= 0 || ::waitpid(lpadmin, &status, 0) != lpadmin || status != 0)
            m_missing = "lpadmin could not add the queue: " + Log();
    }

    // Stops the server by its process id and takes everything away.
    ~CupsServer() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGCONT);
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
        if (m_oldServer)
            ::setenv("CUPS_SERVER", m_oldServer->c_str(), 1);
        else
            ::unsetenv("CUPS_SERVER");
        cupsSetServer(nullptr);
        std::error_code ignored;
        if (!m_folder.empty())
            std::filesystem::remove_all(m_folder, ignored);
    }
    CupsServer(const CupsServer&) = delete;
    CupsServer& operator=(const CupsServer&) = delete;

    // Empty when the server runs with its queue; else why it does not.
    const std::string& Missing() const { return m_missing; }
    const std::filesystem::path& Folder() const { return m_folder; }
    // The document of the queue's last job.
    std::filesystem::path Output() const { return m_folder / "out/printed.pdf"; }
    // Whether a document is arriving: the server takes it into a file of its
    // spool folder named with eight hexadecimal digits, renamed once whole.
    bool Receiving() const {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(m_folder / "spool", error)) {
            const std::string name = entry.path().filename().string();
            if (name.size() == 8 &&
                std::all_of(name.begin(), name.end(), [](char c) { return std::isxdigit(c); }))
                return true;
        }
        return false;
    }
    // Whether a job's whole document is in: renamed to d<job>-<document>.
    bool HasDocument() const {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(m_folder / "spool", error))
            if (entry.path().filename().string().starts_with("d"))
                return true;
        return false;
    }
    std::string Socket() const { return (m_folder / "cups.sock").string(); }
    std::string Log() const {
        std::ifstream in(m_folder / "log/error_log");
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Stalls the server, as a hung or swapped-out one would, and lets it go on.
    void Stall() const { ::kill(m_pid, SIGSTOP); }
    void Resume() const { ::kill(m_pid, SIGCONT); }

    struct Job {
        int Id;
        std::string Title;
        ipp_jstate_t State;
    };
    // Every job the queue has had, oldest first.
    std::vector<Job> Jobs() const {
        std::vector<Job> jobs;
        http_t* http = httpConnect2(Socket().c_str(), 0, nullptr, AF_LOCAL, HTTP_ENCRYPTION_NEVER,
                                    1, 5000, nullptr);
        if (!http)
            return jobs;
        cups_job_t* list = nullptr;
        const int count = cupsGetJobs2(http, &list, kQueue, 0, CUPS_WHICHJOBS_ALL);
        for (int i = 0; i < count; ++i)
            jobs.push_back({list[i].id, list[i].title, list[i].state});
        cupsFreeJobs(count, list);
        httpClose(http);
        std::sort(jobs.begin(), jobs.end(), [](const Job& a, const Job& b) { return a.Id < b.Id; });
        return jobs;
    }

    // Each of the job's attributes, as name=value lines; "" when unknown.
    std::string JobAttributes(int id) const {
        http_t* http = httpConnect2(Socket().c_str(), 0, nullptr, AF_LOCAL, HTTP_ENCRYPTION_NEVER,
                                    1, 5000, nullptr);
        if (!http)
            return "";
        ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
        const std::string uri = "ipp://localhost/jobs/" + std::to_string(id);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.c_str());
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                     cupsUser());
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                     "all");
        ipp_t* response = cupsDoRequest(http, request, "/jobs/");
        std::string lines;
        for (ipp_attribute_t* a = ippFirstAttribute(response); a; a = ippNextAttribute(response)) {
            if (!ippGetName(a))
                continue;
            char value[1024];
            ippAttributeString(a, value, sizeof value);
            lines += std::string(ippGetName(a)) + "=" + value + "\n";
        }
        ippDelete(response);
        httpClose(http);
        return lines;
    }

    // The jobs once none has been pending, held or processing, and none new
    // has come, for `quiet`; or after `patience`, as they are then.
    std::vector<Job> SettledJobs(std::chrono::milliseconds quiet,
                                 std::chrono::seconds patience = std::chrono::seconds(30)) const {
        const auto now = [] { return std::chrono::steady_clock::now(); };
        const auto deadline = now() + patience;
        std::vector<Job> last;
        auto since = now();
        for (;;) {
            std::vector<Job> jobs = Jobs();
            const bool settled = std::all_of(jobs.begin(), jobs.end(), [](const Job& job) {
                return job.State >= IPP_JSTATE_STOPPED;
            });
            if (!settled || jobs.size() != last.size())
                since = now();
            if ((settled && now() - since >= quiet) || now() > deadline)
                return jobs;
            last = std::move(jobs);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }

private:
    static constexpr const char* kCupsd = "/usr/sbin/cupsd";
    static constexpr const char* kLpadmin = "/usr/sbin/lpadmin";
    static constexpr const char* kPdfPpd = "/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd";
    static constexpr const char* kPdfFilter = "/usr/lib/cups/filter/pdftopdf";

    void WriteConfiguration(bool root) const {
        const std::filesystem::path& f = m_folder;
        // cupsd runs its filters as User; as root that must not be root.
        const passwd* me = ::getpwuid(::geteuid());
        const group* mine = ::getgrgid(::getegid());
        const std::string user = root ? "lp" : me ? me->pw_name : std::to_string(::geteuid());
        const std::string group = root ? "lp" : mine ? mine->gr_name : std::to_string(::getegid());
        std::ofstream(f / "conf/cups-files.conf")
            << "ServerRoot " << (f / "conf").string() << "\n"
            << "RequestRoot " << (f / "spool").string() << "\n"
            << "TempDir " << (f / "tmp").string() << "\n"
            << "CacheDir " << (f / "cache").string() << "\n"
            << "StateDir " << (f / "state").string() << "\n"
            << "ErrorLog " << (f / "log/error_log").string() << "\n"
            << "AccessLog " << (f / "log/access_log").string() << "\n"
            << "PageLog " << (f / "log/page_log").string() << "\n"
            << "Printcap " << (f / "state/printcap").string() << "\n"
            << "FileDevice Yes\n"
            << "User " << user << "\nGroup " << group << "\nSystemGroup " << (root ? "root" : group)
            << "\n";
        std::ofstream(f / "conf/cupsd.conf")
            << "Listen " << Socket() << "\n"
            << "LogLevel info\nBrowsing No\nWebInterface No\nDefaultAuthType None\n"
            << "PreserveJobHistory Yes\nMaxJobs 0\n"
            << "<Location />\nOrder allow,deny\nAllow all\n</Location>\n"
            << "<Policy default>\n<Limit All>\nOrder deny,allow\n</Limit>\n</Policy>\n";
    }

    // Runs the program with this process's environment, but for the system
    // bus: a socket that does not exist, so that the server's job events
    // reach no one outside the test.
    pid_t Spawn(const std::vector<std::string>& arguments) const {
        std::vector<char*> argv;
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        const std::string bus =
            "DBUS_SYSTEM_BUS_ADDRESS=unix:path=" + (m_folder / "no-system-bus").string();
        std::vector<char*> env{const_cast<char*>(bus.c_str())};
        for (char** variable = environ; *variable; ++variable)
            if (!std::string_view(*variable).starts_with("DBUS_SYSTEM_BUS_ADDRESS="))
                env.push_back(*variable);
        env.push_back(nullptr);
        pid_t pid = 0;
        return ::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), env.data()) == 0 ? pid
                                                                                            : -1;
    }

    bool WaitForSocket() const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            if (::waitpid(m_pid, nullptr, WNOHANG) == m_pid)
                return false;
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            Socket().copy(address.sun_path, sizeof address.sun_path - 1);
            const bool up =
                ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
            ::close(fd);
            if (up)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    std::filesystem::path m_folder;
    std::string m_missing;
    std::optional<std::string> m_oldServer;
    pid_t m_pid = -1;
};

// Points this process's libcups at another server while it lives: the new
// threads through CUPS_SERVER, this one afresh.
class ServerAt {
public:
    explicit ServerAt(const std::string& socket) {
        if (const char* old = std::getenv("CUPS_SERVER"))
            m_old = old;
        ::setenv("CUPS_SERVER", socket.c_str(), 1);
        cupsSetServer(nullptr);
    }
    ~ServerAt() {
        if (m_old)
            ::setenv("CUPS_SERVER", m_old->c_str(), 1);
        else
            ::unsetenv("CUPS_SERVER");
        cupsSetServer(nullptr);
    }
    ServerAt(const ServerAt&) = delete;
    ServerAt& operator=(const ServerAt&) = delete;

private:
    std::optional<std::string> m_old;
};

} // namespace quorvane::testing
