// Design files reported per second by the unattended batch report: 240
// (or $TRELVAMOND_BENCH_BATCH_FILES; CI's smoke run takes a few) moved copies of the example's site plan (drawing scale 1) are reported by
// the batch command line as k parallel jobs (k = 1, 2, 4 and the CPUs the
// process may run on), each an msbatch / dgnhost child process over its share of the
// files with its own work folder, log and reporting data source (a SQLite
// database behind a File DSN), logged in as the example's user ann. Each
// case reports files per second on real time and its speed-up over k = 1
// measured in the same program; a last case reports one job over one plan
// holding all the copies' elements, with the ratio of the copies' k = 1
// time to it (the cost of a file each). Every share is an installed client
// (scripts/write-client-installation), so that the start-up's client
// installation check lets the plug-in stay loaded.
#include <benchmark/benchmark.h>
#include <sched.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "benchChild.h"

namespace {

namespace fs = std::filesystem;

// The number of design files: 240, or $TRELVAMOND_BENCH_BATCH_FILES.
int files()
{
    static const int count = [] {
        const char* text = std::getenv("TRELVAMOND_BENCH_BATCH_FILES");
        int n = text ? std::atoi(text) : 0;
        return n > 0 ? n : 240;
    }();
    return count;
}
const std::string EXAMPLES = std::string(PROJECT_SOURCE_DIR) + "/examples";

using benchChild::readAll;
using benchChild::run;

// A share's environment: its own application data, client settings, logs
// and installed client (the host's workspace) beside the shared server copy.
std::vector<std::string> environmentOf(const fs::path& root, const fs::path& share)
{
    return {"TRELVAMOND_SERVER_DIR=" + (root / "server").string() + "/",
            "MSDIR=" + (share / "workspace").string() + "/",
            "APPDATA=" + (share / "appdata").string(),
            "TRELVAMOND_CLIENT_DIR=" + (share / "client").string() + "/",
            "TRELVAMOND_LOG_FILE_DIR=" + share.string(),
            "DGNHOST_CFGFILE=" + EXAMPLES + "/dgnhost.cfg",
            "TRELVAMOND_PLUGIN=" + std::string(PLUGIN_PATH),
            "TRELVAMOND_OPENER=true"};
}

// Installs the share's client as scripts/write-client-installation does for
// the example; true when it was written.
bool installClient(const fs::path& root, const fs::path& share)
{
    return run({"/bin/sh", std::string(PROJECT_SOURCE_DIR) + "/scripts/write-client-installation",
                (share / "workspace").string(), (root / "server").string() + "/", (share / "client").string() + "/"},
               {}) == 0;
}

// The site plan's coordinates moved by (dx, dy) in its text form.
std::string moved(const std::string& plan, long dx, long dy)
{
    static const std::regex point("(-?[0-9]+),(-?[0-9]+)(,-?[0-9]+)?");
    static const std::regex placed("((?:start|end|origin|pts|rg)=)([^ \\n]+)");
    std::string out;
    auto begin = std::sregex_iterator(plan.begin(), plan.end(), placed);
    size_t last = 0;
    for (auto it = begin; it != std::sregex_iterator(); ++it) {
        out += plan.substr(last, static_cast<size_t>(it->position()) - last) + (*it)[1].str();
        std::string value = (*it)[2].str(), shifted;
        auto p = std::sregex_iterator(value.begin(), value.end(), point);
        size_t at = 0;
        for (; p != std::sregex_iterator(); ++p) {
            shifted += value.substr(at, static_cast<size_t>(p->position()) - at) +
                       std::to_string(std::stol((*p)[1].str()) + dx) + "," +
                       std::to_string(std::stol((*p)[2].str()) + dy) + (*p)[3].str();
            at = static_cast<size_t>(p->position() + p->length());
        }
        out += shifted + value.substr(at);
        last = static_cast<size_t>(it->position() + it->length());
    }
    return out + plan.substr(last);
}

// The work root, made once: the server copy, ann's kept login and the
// design files.
struct Work
{
    fs::path root;
    std::vector<std::string> designs;
    std::string allInOne;  // one plan holding the elements of every copy
    bool ready = false;

    Work()
    {
        root = fs::temp_directory_path() / ("trelvamond_bench_batch_" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "designs");
        fs::copy(EXAMPLES + "/server", root / "server", fs::copy_options::recursive);
        fs::path prep = root / "prepare";
        fs::create_directories(prep);
        std::vector<std::string> env = environmentOf(root, prep);
        if (!installClient(root, prep))
            return;
        // The plan with its drawing scale of 1, saved by the plug-in's key-in.
        std::string site = (root / "Site.dgn").string();
        if (run({DGNHOST_PATH, "--convert", EXAMPLES + "/designs/Site.dgn.txt", site}, env) != 0 ||
            run({DGNHOST_PATH, "--keyin", "trelvamond tools drawingscale savescale 1", "--save", site, site}, env) !=
                0 ||
            run({EXAMPLE_LOGIN_PATH, (prep / "client" / "Settings Files" / "Trelvamond.xml").string(),
                 (root / "server" / "Users" / "Trelvamond.pwl").string(), "ann", "ann-example"},
                env) != 0)
            return;
        std::string text = (root / "Site.dgn.txt").string();
        if (run({DGNHOST_PATH, "--convert", site, text}, env) != 0)
            return;
        std::string plan = readAll(text);
        // The one plan: the first copy with the other copies' elements (the
        // example's element lines, moved as each copy is) added.
        std::vector<std::string> elements;
        std::istringstream original(readAll(EXAMPLES + "/designs/Site.dgn.txt"));
        for (std::string line; std::getline(original, line);)
            if (line.rfind("el ", 0) == 0)
                elements.push_back(line);
        std::string allText = plan, more;
        for (int i = 0; i < files(); ++i) {
            fs::path copyText = root / "designs" / ("Site" + std::to_string(i) + ".dgn.txt");
            std::ofstream(copyText) << moved(plan, 60000L * (i % 20), 30000L * (i / 20));
            std::string copy = (root / "designs" / ("Site" + std::to_string(i) + ".dgn")).string();
            if (run({DGNHOST_PATH, "--convert", copyText.string(), copy}, env) != 0)
                return;
            designs.push_back(copy);
            for (const std::string& line : elements)
                if (i > 0)
                    more += moved(line, 60000L * (i % 20), 30000L * (i / 20)) + "\n";
        }
        allText.insert(allText.rfind("end"), more);
        fs::path allTextFile = root / "designs" / "All.dgn.txt";
        std::ofstream(allTextFile) << allText;
        allInOne = (root / "designs" / "All.dgn").string();
        if (run({DGNHOST_PATH, "--convert", allTextFile.string(), allInOne}, env) != 0)
            return;
        ready = true;
    }
    ~Work() { fs::remove_all(root); }

    // The share's folder, installed client, job and data source for job j
    // of k (over the copies, or over the one plan of all their elements);
    // empty when the client could not be installed.
    fs::path prepareShare(int k, int j, bool onePlan = false)
    {
        fs::path share =
            root / (onePlan ? std::string("onePlan") : "k" + std::to_string(k)) / ("job" + std::to_string(j));
        if (!installClient(root, share))
            return {};
        fs::path dsn = share / "appdata" / "Kelvra Software" / "Trelvamond Client" / "DSN";
        fs::create_directories(dsn);
        fs::create_directories(share / "client" / "Settings Files");
        fs::copy_file(root / "prepare" / "client" / "Settings Files" / "Trelvamond.xml",
                      share / "client" / "Settings Files" / "Trelvamond.xml", fs::copy_options::overwrite_existing);
        std::ofstream(dsn / "ExampleReports.dsn")
            << "[ODBC]\nDRIVER=SQLite3\nDatabase=" << (share / "reports.db").string() << "\n";
        std::ofstream job(share / "job.repjob");
        job << "ReportName = Weekly\nFeatureDiscipline = Roadways\nFeatureTables = Roads\n"
               "ReportDatasource = ExampleReports\nReportAllErrors = 1\nReportErrorSummary = 1\n"
               "ScanType = Linear, Shapes, Text\nAddAllModels = 2\n";
        if (onePlan)
            job << "DGN = " << allInOne << " ? <ALL>\n";
        else
            for (size_t f = static_cast<size_t>(j); f < designs.size(); f += static_cast<size_t>(k))
                job << "DGN = " << designs[f] << " ? <ALL>\n";
        return share;
    }
};

Work& work()
{
    static Work w;
    return w;
}

double& singleJobSeconds()
{
    static double seconds = 0;
    return seconds;
}

// Runs one batch job per share at once; the seconds until the last ended
// (*failed counts the jobs that did not end with status 0).
double runJobs(Work& w, const std::vector<fs::path>& shares, int* failed)
{
    auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> jobs;
    std::vector<int> status(shares.size(), 0);
    for (size_t j = 0; j < shares.size(); ++j)
        jobs.emplace_back([&, j] {
            status[j] = run({MSBATCH_PATH, "TRELVAMOND", "J" + (shares[j] / "job.repjob").string(),
                             "L" + (shares[j] / "batch.log").string()},
                            environmentOf(w.root, shares[j]));
        });
    for (std::thread& job : jobs)
        job.join();
    for (int s : status)
        *failed += s != 0;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_BatchReport(benchmark::State& state)
{
    Work& w = work();
    if (!w.ready) {
        state.SkipWithError("the work copy of the example could not be prepared");
        return;
    }
    int k = static_cast<int>(state.range(0));
    std::vector<fs::path> shares;
    for (int j = 0; j < k; ++j) {
        shares.push_back(w.prepareShare(k, j));
        if (shares.back().empty()) {
            state.SkipWithError("a share's client could not be installed");
            return;
        }
    }
    int failed = 0;
    double seconds = 0;
    for (auto _ : state)
        seconds += runJobs(w, shares, &failed);
    if (failed)
        state.SkipWithError("a batch job did not end with status 0");
    double perRun = seconds / static_cast<double>(state.iterations());
    if (k == 1)
        singleJobSeconds() = perRun;
    state.counters["files/s"] = benchmark::Counter(
        static_cast<double>(files()) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    if (singleJobSeconds() > 0)
        state.counters["speed-up"] = singleJobSeconds() / perRun;
}

// One job over one plan holding every copy's elements: what the same
// elements cost without a file each. Its ratio is the time of k = 1 over
// the copies against it.
void BM_BatchOnePlan(benchmark::State& state)
{
    Work& w = work();
    if (!w.ready) {
        state.SkipWithError("the work copy of the example could not be prepared");
        return;
    }
    fs::path share = w.prepareShare(1, 0, true);
    if (share.empty()) {
        state.SkipWithError("the share's client could not be installed");
        return;
    }
    int failed = 0;
    double seconds = 0;
    for (auto _ : state)
        seconds += runJobs(w, {share}, &failed);
    if (failed)
        state.SkipWithError("the batch job did not end with status 0");
    double perRun = seconds / static_cast<double>(state.iterations());
    state.counters["elements"] = static_cast<double>(files()) * 9;
    state.counters["one_plan_s"] = perRun;
    if (singleJobSeconds() > 0) {
        state.counters["files_s"] = singleJobSeconds();
        state.counters["files/one_plan"] = singleJobSeconds() / perRun;
    }
}

// The CPUs this process may run on (as nproc counts them), which a shared
// or pinned machine may hold to fewer than its hardware threads.
int usableCores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return std::max(1, CPU_COUNT(&set));
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

void jobCounts(benchmark::internal::Benchmark* b)
{
    int cores = usableCores();
    for (int k : {1, 2, 4})
        b->Arg(k);
    if (cores != 1 && cores != 2 && cores != 4)
        b->Arg(cores);
}

}  // namespace

BENCHMARK(BM_BatchReport)->Apply(jobCounts)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_BatchOnePlan)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
