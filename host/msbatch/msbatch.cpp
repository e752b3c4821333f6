// msbatch: the batch command line of the host's batch processor.
//
//   msbatch TRELVAMOND J<job> [L<log>] [CERTIFY]
//
// Takes the command line as written (the application name without regard
// to case, each word one argument; no shell) and starts dgnhost in
// non-graphical mode with "MS_INITAPPS", "-ij<job>", "-il<log>" and
// "-icertify", replacing this process, so that the run's exit status is
// dgnhost's. dgnhost is the one beside this program (DGNHOST overrides it);
// its configuration file comes from DGNHOST_CFGFILE as usual. An unknown
// word is refused with the usage line and exit status 2.
#include <strings.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr const char* kUsage = "usage: msbatch TRELVAMOND J<job> [L<log>] [CERTIFY]\n";

int refuse(const char* word)
{
    if (word)
        std::fprintf(stderr, "msbatch: unknown argument '%s'\n", word);
    std::fputs(kUsage, stderr);
    return 2;
}

std::string dgnhostPath(const char* self)
{
    if (const char* env = std::getenv("DGNHOST"); env && *env)
        return env;
    std::string exe(4096, '\0');
    ssize_t n = readlink("/proc/self/exe", exe.data(), exe.size() - 1);
    exe = n > 0 ? exe.substr(0, static_cast<size_t>(n)) : std::string(self);
    size_t slash = exe.rfind('/');
    return (slash == std::string::npos ? std::string(".") : exe.substr(0, slash)) + "/dgnhost";
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || strcasecmp(argv[1], "TRELVAMOND") != 0)
        return refuse(argc < 2 ? nullptr : argv[1]);
    std::vector<std::string> args = {"dgnhost", "MS_INITAPPS"};
    bool job = false;
    for (int i = 2; i < argc; ++i) {
        const char* word = argv[i];
        if ((word[0] == 'J' || word[0] == 'j') && word[1]) {
            args.push_back(std::string("-ij") + (word + 1));
            job = true;
        } else if ((word[0] == 'L' || word[0] == 'l') && word[1]) {
            args.push_back(std::string("-il") + (word + 1));
        } else if (strcasecmp(word, "CERTIFY") == 0) {
            args.push_back("-icertify");
        } else {
            return refuse(word);
        }
    }
    if (!job)
        return refuse(nullptr);
    std::string host = dgnhostPath(argv[0]);
    std::vector<char*> raw;
    for (std::string& a : args)
        raw.push_back(a.data());
    raw.push_back(nullptr);
    execv(host.c_str(), raw.data());
    std::perror(("msbatch: cannot start " + host).c_str());
    return 1;
}
