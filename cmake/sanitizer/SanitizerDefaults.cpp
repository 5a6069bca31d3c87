// Compiled into every program of a TAVRINOX_SANITIZE build: the sanitizers' options, so that every
// run stops at its first report with or without an environment of its own (the tests, the X11
// sessions and the real program they start alike). Options in ASAN_OPTIONS, UBSAN_OPTIONS and
// LSAN_OPTIONS still apply on top.

#define TAVRINOX_SUPPRESSIONS(file) "suppressions=" TAVRINOX_SANITIZER_FOLDER "/" file

extern "C" {

// A huge request (a bitmap for an absurd size) gets a null pointer the program handles, as
// without the sanitizer, instead of a report.
const char* __asan_default_options()
{
    return "halt_on_error=1:detect_leaks=1:allocator_may_return_null=1:check_initialization_order=1:"
           "strict_init_order=1";
}

const char* __ubsan_default_options()
{
    return "halt_on_error=1:print_stacktrace=1:" TAVRINOX_SUPPRESSIONS("ubsan.supp");
}

const char* __lsan_default_options() { return "print_suppressions=0:" TAVRINOX_SUPPRESSIONS("lsan.supp"); }

}
