/* A host that loads TarnLink with dlopen, uses it and closes it again must get
   its address space back: after dlclose no TarnLink library may be left in
   the process's map. Whatever pins a library (a unique symbol another object
   bound to, a dependency left open) fails here.

   Usage: dlclose_unmaps <library to load> <library that must be gone>... */
#include <dlfcn.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

typedef int (*LifecycleCall)(void);

/* Whether the process maps the file at path (its resolved name). */
static int IsMapped(const char* path)
{
    char line[PATH_MAX + 128];
    int mapped = 0;
    FILE* maps = fopen("/proc/self/maps", "r");
    if (maps == NULL) {
        perror("/proc/self/maps");
        exit(2);
    }
    while (!mapped && fgets(line, sizeof line, maps) != NULL) {
        const char* name = strchr(line, '/');
        mapped = name != NULL && strncmp(name, path, strlen(path)) == 0 && name[strlen(path)] == '\n';
    }
    fclose(maps);
    return mapped;
}

static LifecycleCall Find(void* library, const char* name)
{
    LifecycleCall call;
    void* symbol = dlsym(library, name);
    /* The ISO C way of turning an object pointer into a function pointer. */
    memcpy(&call, &symbol, sizeof call);
    return call;
}

/* Uses the library as a host would on a first contact: loads the dictionary
   and discards it. */
static int UseLibrary(void* library)
{
    LifecycleCall initialize = Find(library, "tl_initialize");
    LifecycleCall terminate = Find(library, "tl_terminate");
    if (initialize == NULL || terminate == NULL) {
        fprintf(stderr, "tl_initialize or tl_terminate not found\n");
        return 0;
    }
    return initialize() == 1 && terminate() == 1;
}

int main(int argc, char** argv)
{
    char resolved[PATH_MAX];
    void* library;
    int i;
    int failures = 0;
    if (argc < 3) {
        fprintf(stderr, "usage: %s <library to load> <library that must be gone>...\n", argv[0]);
        return 2;
    }
    library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (library == NULL) {
        fprintf(stderr, "dlopen: %s\n", dlerror());
        return 1;
    }
    if (!UseLibrary(library)) {
        fprintf(stderr, "%s: initialize and terminate failed\n", argv[1]);
        failures++;
    }
    for (i = 2; i < argc; i++) {
        if (realpath(argv[i], resolved) == NULL || !IsMapped(resolved)) {
            fprintf(stderr, "%s: not mapped while open\n", argv[i]);
            failures++;
        }
    }
    if (dlclose(library) != 0) {
        fprintf(stderr, "dlclose: %s\n", dlerror());
        return 1;
    }
    for (i = 2; i < argc; i++) {
        if (realpath(argv[i], resolved) != NULL && IsMapped(resolved)) {
            fprintf(stderr, "%s: still mapped after dlclose\n", resolved);
            failures++;
        }
    }
    return failures == 0 ? 0 : 1;
}
