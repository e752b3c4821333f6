// The batch report of one large plan against loading and walking it: the
// example's site plan (nine elements) repeated, moved, to
// about 1,000 and 10,000 elements in one model, reported by the batch
// command line (one msbatch / dgnhost child process, logged in as the
// example's user ann, rows into a SQLite database behind a File DSN). The
// walk is the same job scanning for cells only, which the plan has none
// of: the plug-in started and logged in, the feature tables loaded, the
// reporting database attached, the plan opened and every element walked by
// the report's scan, nothing matched or written. The listing is
// `dgnhost --list` of the file (no plug-in: loads every element and walks
// the models). Each case prints the seconds of each and the report's
// ratios to the walk and the listing, measured in the same program.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "benchChild.h"
#include "clientInstallation.h"

namespace {

namespace fs = std::filesystem;

using benchChild::readAll;
using benchChild::run;

const std::string EXAMPLES = std::string(PROJECT_SOURCE_DIR) + "/examples";
constexpr int PLAN_ELEMENTS = 9;

// The run's environment: its own application data, client settings and
// logs beside the server copy.
std::vector<std::string> environmentOf(const fs::path& root)
{
    return {"TRELVAMOND_SERVER_DIR=" + (root / "server").string() + "/",
            "APPDATA=" + (root / "appdata").string(),
            "TRELVAMOND_CLIENT_DIR=" + (root / "client").string() + "/",
            "TRELVAMOND_LOG_FILE_DIR=" + root.string(),
            "DGNHOST_CFGFILE=" + EXAMPLES + "/dgnhost.cfg",
            "TRELVAMOND_PLUGIN=" + std::string(PLUGIN_PATH),
            "TRELVAMOND_OPENER=true"};
}

// An element line of the text form moved by (dx, dy).
std::string moved(const std::string& line, long dx, long dy)
{
    static const std::regex point("(-?[0-9]+),(-?[0-9]+)");
    static const std::regex placed("((?:start|end|origin|pts)=)([^ ]+)");
    std::string out;
    size_t last = 0;
    for (auto it = std::sregex_iterator(line.begin(), line.end(), placed); it != std::sregex_iterator(); ++it) {
        out += line.substr(last, static_cast<size_t>(it->position()) - last) + (*it)[1].str();
        std::string value = (*it)[2].str();
        size_t at = 0;
        for (auto p = std::sregex_iterator(value.begin(), value.end(), point); p != std::sregex_iterator(); ++p) {
            out += value.substr(at, static_cast<size_t>(p->position()) - at) +
                   std::to_string(std::stol((*p)[1].str()) + dx) + "," + std::to_string(std::stol((*p)[2].str()) + dy);
            at = static_cast<size_t>(p->position() + p->length());
        }
        out += value.substr(at);
        last = static_cast<size_t>(it->position() + it->length());
    }
    return out + line.substr(last);
}

// The work root, made once: the server copy, ann's kept login and the
// plan's text form.
struct Work
{
    fs::path root;
    bool ready = false;
    std::vector<std::string> env;
    std::string planText;               // the plan's text form
    std::vector<std::string> elements;  // the nine element lines of the plan

    Work()
    {
        root = fs::temp_directory_path() / ("trelvamond_bench_report_" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
        fs::copy(EXAMPLES + "/server", root / "server", fs::copy_options::recursive);
        env = environmentOf(root);
        // An installed client, so that the plug-in's start-up check passes.
        env.push_back("MSDIR=" + testSupport::writeClientInstallation(root / "workspace",
                                                                      (root / "server").string() + "/",
                                                                      (root / "client").string() + "/"));
        fs::path dsn = root / "appdata" / "Kelvra Software" / "Trelvamond Client" / "DSN";
        fs::create_directories(dsn);
        std::string site = (root / "Site.dgn").string(), text = (root / "Site.dgn.txt").string();
        if (run({DGNHOST_PATH, "--convert", EXAMPLES + "/designs/Site.dgn.txt", site}, env) != 0)
            return;
        // The plug-in's first start writes the client settings file the
        // login is kept in; without a login yet the host ends with 1.
        run({DGNHOST_PATH, site}, env);
        if (run({EXAMPLE_LOGIN_PATH, (root / "client" / "Settings Files" / "Trelvamond.xml").string(),
                 (root / "server" / "Users" / "Trelvamond.pwl").string(), "ann", "ann-example"},
                env) != 0 ||
            run({DGNHOST_PATH, "--convert", site, text}, env) != 0)
            return;
        planText = readAll(text);
        std::istringstream original(readAll(EXAMPLES + "/designs/Site.dgn.txt"));
        for (std::string line; std::getline(original, line);)
            if (line.rfind("el ", 0) == 0)
                elements.push_back(line);
        ready = elements.size() == PLAN_ELEMENTS && planText.rfind("end") != std::string::npos;
    }
    ~Work() { fs::remove_all(root); }

    static void writeJob(const fs::path& job, const char* scanTypes, const std::string& design)
    {
        std::ofstream(job) << "ReportName = Weekly\nFeatureDiscipline = Roadways\nFeatureTables = Roads\n"
                              "ReportDatasource = ExampleReports\nReportAllErrors = 1\nReportErrorSummary = 1\n"
                              "ScanType = "
                           << scanTypes << "\nAddAllModels = 2\nDGN = " << design << " ? <ALL>\n";
    }

    // The plan of copies x nine elements, its data source and job: the
    // design file's path.
    std::string prepare(int copies)
    {
        fs::path folder = root / ("plan" + std::to_string(copies));
        fs::create_directories(folder);
        std::string more;
        for (int i = 1; i < copies; ++i)
            for (const std::string& line : elements)
                more += moved(line, 60000L * (i % 40), 30000L * (i / 40)) + "\n";
        std::string text = planText;
        text.insert(text.rfind("end"), more);
        fs::path textFile = folder / "Plan.dgn.txt";
        std::ofstream(textFile) << text;
        std::string design = (folder / "Plan.dgn").string();
        if (run({DGNHOST_PATH, "--convert", textFile.string(), design}, env) != 0)
            return {};
        std::ofstream(root / "appdata" / "Kelvra Software" / "Trelvamond Client" / "DSN" / "ExampleReports.dsn")
            << "[ODBC]\nDRIVER=SQLite3\nDatabase=" << (folder / "reports.db").string() << "\n";
        writeJob(folder / "job.repjob", "Linear, Shapes, Text", design);
        // The plan has no cells: the scan walks every element and stops at none.
        writeJob(folder / "walk.repjob", "Cells", design);
        return design;
    }
};

Work& work()
{
    static Work w;
    return w;
}

double secondsOf(const std::vector<std::string>& args, const std::vector<std::string>& env, int* status)
{
    auto start = std::chrono::steady_clock::now();
    *status = run(args, env);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_ReportOnePlan(benchmark::State& state)
{
    Work& w = work();
    if (!w.ready) {
        state.SkipWithError("the work copy of the example could not be prepared");
        return;
    }
    int copies = static_cast<int>(state.range(0));
    std::string design = w.prepare(copies);
    if (design.empty()) {
        state.SkipWithError("the plan could not be written");
        return;
    }
    fs::path folder = fs::path(design).parent_path();
    double report = 0, walk = 0, list = 0;
    int failed = 0, status = 0;
    auto batch = [&](const char* job) {
        fs::remove(folder / "reports.db");
        return secondsOf(
            {MSBATCH_PATH, "TRELVAMOND", "J" + (folder / job).string(), "L" + (folder / "batch.log").string()}, w.env,
            &status);
    };
    for (auto _ : state) {
        report += batch("job.repjob");
        failed += status != 0;
        walk += batch("walk.repjob");
        failed += status != 0;
        list += secondsOf({DGNHOST_PATH, "--list", design}, w.env, &status);
        failed += status != 0;
    }
    if (failed)
        state.SkipWithError("a report, walk or listing did not end with status 0");
    double runs = static_cast<double>(state.iterations());
    state.counters["elements"] = copies * PLAN_ELEMENTS;
    state.counters["report_s"] = report / runs;
    state.counters["walk_s"] = walk / runs;
    state.counters["list_s"] = list / runs;
    state.counters["report/walk"] = walk > 0 ? report / walk : 0;
    state.counters["report/list"] = list > 0 ? report / list : 0;
}

}  // namespace

// 111 and 1,111 copies: 999 and 9,999 elements.
BENCHMARK(BM_ReportOnePlan)->Arg(111)->Arg(1111)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
