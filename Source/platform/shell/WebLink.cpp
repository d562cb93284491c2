#include "platform/shell/WebLink.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cstring>
#include <vector>

#include "platform/report/Report.h"

extern char** environ;

namespace platform {

namespace {

bool StartsWithNoCase(const std::string& text, const char* prefix) {
    const size_t n = std::strlen(prefix);
    if (text.size() < n) return false;
    for (size_t i = 0; i < n; ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

// The openers we started and have not yet reaped: they are not waited for, and
// reaping them the next time keeps them from lingering as zombies (only our
// own, never another child of the program).
std::vector<pid_t>& StartedOpeners() {
    static std::vector<pid_t> pids;
    return pids;
}

void ReapFinishedOpeners() {
    std::vector<pid_t>& pids = StartedOpeners();
    for (size_t i = 0; i < pids.size();) {
        if (waitpid(pids[i], nullptr, WNOHANG) != 0) {
            pids.erase(pids.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
}

}  // namespace

bool IsWebLink(const std::string& link) {
    size_t rest = 0;
    if (StartsWithNoCase(link, "https://")) {
        rest = 8;
    } else if (StartsWithNoCase(link, "http://")) {
        rest = 7;
    } else {
        return false;
    }
    // A host must follow the scheme.
    if (rest >= link.size() || link[rest] == '/' || link[rest] == '?' || link[rest] == '#') return false;
    for (char c : link) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f) return false;
    }
    return true;
}

bool OpenInBrowser(const std::string& link) {
    if (!IsWebLink(link)) {
        ReportError("Web link refused", "not an http or https address: \"" + link + "\"");
        return false;
    }
    ReapFinishedOpeners();
    std::vector<char> program(std::begin("xdg-open"), std::end("xdg-open"));
    std::vector<char> argument(link.begin(), link.end());
    argument.push_back('\0');
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
    if (rc != 0) {
        ReportError("Web link not opened", std::string("xdg-open could not be started: ") + std::strerror(rc));
        return false;
    }
    StartedOpeners().push_back(pid);
    return true;
}

}  // namespace platform
