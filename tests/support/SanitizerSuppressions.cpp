// Linked into every test program. The Mesa software GL driver keeps a few small allocations for the life of the process (its
// compiler's caches, EGL display lists). They are the driver's, not ours; everything allocated by
// this tree is still checked.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() {
    return "leak:swrast_dri.so\n"
           "leak:libgallium\n"
           "leak:libLLVM\n"
           "leak:libEGL_mesa.so\n"
           "leak:libglapi.so\n";
}
