// Qt's font database opens fontconfig and never closes it; the test program
// keeps its application object to the end, so that is not a leak of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
