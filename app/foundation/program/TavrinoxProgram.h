#pragma once

#include <memory>
#include <optional>

class QApplication;

namespace tavrinox {

struct AppServices;
struct LaunchOptions;
class SingleInstance;
class TaskbarPresence;

// The whole program: one instance per user session, resident in the tray with no window until
// one is asked for. Its entry builds the session's services and hands them to run().
class TavrinoxProgram {
public:
    // Builds the application object and claims the session's one instance; argc must outlive the
    // program.
    TavrinoxProgram(int& argc, char** argv);
    ~TavrinoxProgram();
    TavrinoxProgram(const TavrinoxProgram&) = delete;
    TavrinoxProgram& operator=(const TavrinoxProgram&) = delete;

    // The exit code to end with at once when another instance of this session took the requests
    // (or did not answer); none when this process is the session's instance.
    std::optional<int> handedOverExitCode() const { return handedOverExitCode_; }

    // Runs the program over the session's services until it quits; returns the exit code.
    int run(AppServices services, std::unique_ptr<TaskbarPresence> taskbar);

private:
    // Declared first so that it goes last: the program's state lives as its child.
    std::unique_ptr<QApplication> application_;
    std::unique_ptr<LaunchOptions> options_;
    std::unique_ptr<SingleInstance> instance_;
    std::optional<int> handedOverExitCode_;
};

} // namespace tavrinox
