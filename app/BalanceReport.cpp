/*
 * Plays a range of levels many times over and turns the outcomes into a printed table, an HTML
 * page and a CSV. Each play is a child process of this same program, so the parent fills a list of
 * jobs, starts them, waits, and reads the report file each child left. The list is complete before
 * the first start, since the map of running children holds indexes into it. A failed play is
 * marked and handed to the summary with the others, and makes the exit status 1.
 */
#include "app/BalanceReport.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>

#include "app/AppSetup.h"
#include "app/CommandLine.h"
#include "app/RunReport.h"
#include "app/balance/Balance.h"
#include "game/flow/LevelLoader.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// One play from start to result: Play and Seed choose the run, the child writes Report and Log,
// and the outcome is then stored back in Play.
struct Job {
    Balance::Play Play;
    std::uint32_t Seed = 0;
    fs::path Report;
    fs::path Log;
};

// A file that is missing or cannot be opened gives an empty string, which RunBalance takes as a
// run without a report.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Starts one play: this program, headless, from the play's level, in memory. Its output goes
// to its log file. Returns the child's id, or -1.
pid_t Start(const fs::path& program, const CommandLine& options, const Job& job) {
    std::vector<std::string> args = {program.string(),
                                     "--headless",
                                     "--bot",
                                     "--levels",
                                     "1",
                                     "--start-level",
                                     std::to_string(job.Play.Level),
                                     "--seed",
                                     std::to_string(job.Seed),
                                     "--skill",
                                     options.Skill,
                                     "--report",
                                     job.Report.string()};
    if (!options.DataFolder.empty()) {
        args.push_back("--data");
        args.push_back(options.DataFolder);
    }
    // These pointers lead into the strings of args, so args must be complete by now: a later
    // push_back could move the strings and leave argv dangling.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, job.Log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Comes after the log is opened as descriptor 1, so that standard error joins the same open
    // file and the two streams do not overwrite each other.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    const int error = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns its error number rather than setting errno; pid counts just when that
    // number is 0.
    return error == 0 ? pid : -1;
}

void Progress(int done, int total, int running) {
    const int width = 40;
    // Rounds down, so the bar is full only at the end: 3 of 80 plays give 3 * 40 / 80 = 1 mark.
    // With no plays at all it is drawn full, which also avoids dividing by zero.
    const int filled = total > 0 ? done * width / total : width;
    fmt::print(stderr, "\r[{}{}] {}/{} plays ({} running) ", std::string(static_cast<size_t>(filled), '#'),
               std::string(static_cast<size_t>(width - filled), '.'), done, total, running);
    std::fflush(stderr);
}

fs::path CsvBeside(const fs::path& report) {
    fs::path csv = report;
    csv.replace_extension(".csv");
    return csv;
}

} // namespace

int RunBalance(const CommandLine& options, const char* argv0) {
    auto levels = AppSetup::LoadLevels(options);
    if (!levels) return 2;
    std::error_code error;
    fs::path program = fs::read_symlink("/proc/self/exe", error);
    // Without /proc the path is rebuilt from argv0, taken relative to the working directory.
    if (error) program = fs::absolute(argv0);

    // An array rather than a pointer to a literal, because mkdtemp writes the real name over the
    // X's.
    char folderName[] = "/tmp/popgrid-balance-XXXXXX";
    if (!mkdtemp(folderName)) {
        fmt::print(stderr, "popgrid: cannot make a folder for the runs' reports: {}\n", std::strerror(errno));
        return 1;
    }
    const fs::path folder = folderName;

    std::vector<Job> jobs;
    for (int level = options.FirstLevel; level <= options.LastLevel; ++level)
        for (int run = 0; run < options.Runs; ++run) {
            Job job;
            job.Play.Level = level;
            job.Play.Run = run;
            job.Seed = Balance::RunSeed(options.Seed, level, run);
            // Level and run together make the name unique, so children running side by side never
            // share a file: the first run of level 3 writes 3-0.json.
            job.Report = folder / fmt::format("{}-{}.json", level, run);
            job.Log = folder / fmt::format("{}-{}.log", level, run);
            jobs.push_back(job);
        }
    // hardware_concurrency may answer 0 when it cannot tell; at least one child must be allowed or
    // the loop below would never advance.
    const int most =
        options.Jobs > 0 ? options.Jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));

    std::map<pid_t, size_t> running;
    size_t next = 0;
    int done = 0;
    const int total = static_cast<int>(jobs.size());
    Progress(0, total, 0);
    while (done < total) {
        while (next < jobs.size() && static_cast<int>(running.size()) < most) {
            const pid_t pid = Start(program, options, jobs[next]);
            if (pid < 0) {
                jobs[next].Play.Failed = true;
                jobs[next].Play.Failure = "the run could not be started";
                ++done;
            } else {
                running[pid] = next;
            }
            ++next;
        }
        // With room for at least one child, nothing is running here only when the last jobs all
        // failed to start. Then done equals total and the outer loop ends; waiting would find no
        // child.
        if (running.empty()) continue;
        int status = 0;
        const pid_t pid = waitpid(-1, &status, 0);
        if (pid < 0) {
            if (errno == EINTR) continue;
            break;
        }
        const auto it = running.find(pid);
        // waitpid(-1) takes whichever child ends first, so an id that was not started here is
        // passed over.
        if (it == running.end()) continue;
        Job& job = jobs[it->second];
        running.erase(it);
        ++done;
        const std::string json = ReadAll(job.Report);
        // The report decides, not the exit status: a child that ended with an error but wrote its
        // report is still read. The status only words the failure.
        if (json.empty()) {
            job.Play.Failed = true;
            job.Play.Failure = WIFEXITED(status)
                                   ? fmt::format("the run ended with status {} and no report", WEXITSTATUS(status))
                                   : std::string("the run was killed");
        } else {
            Balance::ReadRunReport(json, job.Play);
        }
        Progress(done, total, static_cast<int>(running.size()));
    }
    fmt::print(stderr, "\n");

    std::vector<Balance::Play> plays;
    // Goes by job order, not finishing order, so the figures and messages come in order of level
    // and run however the children overlapped.
    for (const Job& job : jobs) {
        plays.push_back(job.Play);
        if (job.Play.Failed)
            fmt::print(stderr, "popgrid: level {} play {} (seed {}): {}; its output is in {}\n", job.Play.Level,
                       job.Play.Run + 1, job.Seed, job.Play.Failure, job.Log.string());
    }
    const std::vector<Balance::LevelFigures> figures = Balance::Summarise(plays, *levels);
    const Balance::ReportSettings settings{.FirstLevel = options.FirstLevel,
                                           .LastLevel = options.LastLevel,
                                           .Runs = options.Runs,
                                           .Skill = options.Skill,
                                           .FirstSeed = options.Seed};
    const fs::path csv = CsvBeside(options.ReportFile);
    fmt::print("{}", Balance::Text(figures));
    std::string reason;
    // The CSV is tried only once the HTML is written, so reason belongs to the first file that
    // failed. The table has been printed by then and is not lost.
    if (!WriteTextFile(options.ReportFile, Balance::Html(figures, settings), reason) ||
        !WriteTextFile(csv.string(), Balance::Csv(figures), reason)) {
        fmt::print(stderr, "popgrid: could not write the report: {}\n", reason);
        return 1;
    }
    fmt::print("{} and {}\n", options.ReportFile, csv.string());
    bool anyFailed = false;
    for (const Balance::Play& p : plays) anyFailed |= p.Failed;
    // The runs' reports are kept when one failed, for a look.
    if (!anyFailed) fs::remove_all(folder, error);
    return anyFailed ? 1 : 0;
}
