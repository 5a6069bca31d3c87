// Compiled into every program of a TAVRINOX_SANITIZE build: the sanitizers' options, so that every
// run stops at its first report with or without an environment of its own (the tests, the X11
// sessions and the real program they start alike). Each report goes to a file of its own in the
// build's report folder, named after the program and its process, where the test run looks for
// them (scripts/sanitizer-reports.sh): a report of a process whose output no test reads still
// fails the run. Options in ASAN_OPTIONS, UBSAN_OPTIONS and LSAN_OPTIONS still apply on top
// ("log_path=stderr" for a run by hand).

#define TAVRINOX_SUPPRESSIONS(file) "suppressions=" TAVRINOX_SANITIZER_FOLDER "/" file
#define TAVRINOX_REPORTS "log_path=" TAVRINOX_SANITIZER_REPORTS "/report:log_exe_name=1"

extern "C" {

// A huge request (a bitmap for an absurd size) gets a null pointer the program handles, as
// without the sanitizer, instead of a report.
const char* __asan_default_options()
{
    return "halt_on_error=1:detect_leaks=1:allocator_may_return_null=1:check_initialization_order=1:"
           "strict_init_order=1:" TAVRINOX_REPORTS;
}

const char* __ubsan_default_options()
{
    return "halt_on_error=1:print_stacktrace=1:" TAVRINOX_SUPPRESSIONS("ubsan.supp") ":" TAVRINOX_REPORTS;
}

const char* __lsan_default_options() { return "print_suppressions=0:" TAVRINOX_SUPPRESSIONS("lsan.supp"); }

}
