// Under LeakSanitizer, fontconfig's configuration parser (reached through Qt's
// font database on the first text layout) leaves two blocks behind for the
// life of the process. That is a system library's one-off allocation, not a
// leak of ours, so the leak check skips it and stays strict for our code.
// Only the sanitizer runtime calls this hook; other builds ignore it.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}
