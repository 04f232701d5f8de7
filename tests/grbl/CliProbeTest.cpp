// orvane-cli probe against the real grbl: the whole sequence a script runs (set zero,
// touch off, probe, then run the program), and a stop signal during the run.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "ProbeJob.h"
#include "support/RunProcess.h"
#include "support/TextLines.h"

extern char** environ;

namespace orvane::testing {
namespace {

const char* const kPlane = "-1.0 + 0.01*x - 0.004*y";

// The job's options, as a script would give them for the job of ProbeJob.h.
std::vector<std::string> ProbeArgs(const GrblSimulator& simulator, const TempDir& dir,
                                   std::vector<std::string> more) {
  std::vector<std::string> args = {
      "-C",     dir.path(),    "--area", "0,0,30,30",    "--points", "4,4",    "--offset",
      "1.5,-2", "--clearance", "2",      "--probe-feed", "100",      "--port", simulator.port()};
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// orvane-cli started and left running, what it says going to files.
class RunningCli {
 public:
  RunningCli(const std::vector<std::string>& args, const TempDir& dir)
      : out_(dir.File("cli-out.txt")), err_(dir.File("cli-err.txt")) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const std::string program = ORVANE_CLI_PATH;
    std::vector<char*> argv = {const_cast<char*>(program.c_str())};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid_ = 0;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~RunningCli() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      Wait();
    }
  }
  bool Started() const { return pid_ > 0; }
  void Signal(int signal) { ::kill(pid_, signal); }
  int Wait() {
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = 0;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Err() const { return ReadFileBytes(err_); }

 private:
  std::string out_;
  std::string err_;
  pid_t pid_ = 0;
};

TEST_F(GrblSimulatorTest, AScriptProbesWithGrblAndRunsWithTheMap) {
  StartSimulator(OnSurface(kPlane));
  const ProcessResult probed =
      RunProcess(ORVANE_CLI_PATH,
                 ProbeArgs(*simulator, dir,
                           {"--set-zero", "--touch-off", "--plate", "0.5", "probe", programPath}),
                 dir.path());
  ASSERT_EQ(probed.exitStatus, 0) << probed.err;
  EXPECT_EQ(probed.out,
            "16 probe results written to scan.csv (work offset G54 with G92 and the tool offset, "
            "X0.0000 Y0.0000 Z-1.5000, mm).\n");
  EXPECT_NE(probed.err.find("note: X and Y zero set where the tool stands (G10 L20 P1 X0 Y0)."),
            std::string::npos)
      << probed.err;
  EXPECT_NE(probed.err.find("note: Z zero touched off: the probe tripped at machine Z -1.000, Z 0 "
                            "set the plate's thickness 0.5000 below it"),
            std::string::npos)
      << probed.err;
  EXPECT_EQ(SplitLines(ReadFileBytes(dir.File("scan.csv"))).size(), 16u);
  EXPECT_NE(ReadFileBytes(dir.File("probe-log.txt")).find("[PRB:28.500,2.000,"), std::string::npos);

  // probe kept the job in SETTINGS.SAV: a plain run reads scan.csv with its grid.
  const ProcessResult ran =
      RunProcess(ORVANE_CLI_PATH, {"-C", dir.path(), "run", programPath}, dir.path());
  EXPECT_EQ(ran.exitStatus, 0) << ran.err;
  EXPECT_TRUE(FileExists(dir.File("AutoRun/pocket_RUN.nc")) ||
              FileExists(dir.File("pocket_RUN.nc")))
      << ran.err;
}

TEST_F(GrblSimulatorTest, AStopSignalStopsGrblSafely) {
  for (const auto& [signal, name] :
       {std::pair{SIGTERM, "SIGTERM"}, std::pair{SIGINT, "SIGINT"}, std::pair{SIGHUP, "SIGHUP"}}) {
    SCOPED_TRACE(name);
    // Slow enough to be stopped part-way: a tenth of real time's speed-up.
    StartSimulator(OnSurface(kPlane, "", 10));
    WriteFileBytes(dir.File("scan.csv"), "an earlier scan\n");
    std::remove(dir.File("probe-points.csv").c_str());
    RunningCli cli(ProbeArgs(*simulator, dir, {"--set-zero", "--touch-off", "probe", programPath}),
                   dir);
    ASSERT_TRUE(cli.Started());
    // Once it has measured two points.
    for (int wait = 0; wait < 3000; ++wait) {
      if (SplitLines(ReadFileBytes(dir.File("probe-points.csv"))).size() >= 2) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    cli.Signal(signal);
    EXPECT_EQ(cli.Wait(), 1);
    const std::string err = cli.Err();
    EXPECT_NE(err.find("Probing Stopped.\n" + std::string(name) + ": Cancelled while"),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("note: Feed hold sent"), std::string::npos) << err;
    EXPECT_NE(err.find("Soft reset sent; grbl restarted and now reads"), std::string::npos) << err;
    EXPECT_NE(err.find("note: to go on once the cause is cleared: orvane-cli probe --resume"),
              std::string::npos);
    EXPECT_EQ(ReadFileBytes(dir.File("scan.csv")), "an earlier scan\n");
    EXPECT_GE(SplitLines(ReadFileBytes(dir.File("probe-points.csv"))).size(), 2u);
    simulator.reset();
  }
}

}  // namespace
}  // namespace orvane::testing
