/* Reads the version resources of the files named on the command line, as the
   file properties of Windows read them, and checks that the fixed version
   numbers and the FileVersion and ProductVersion texts all carry the version
   given first.

   Usage: version_resource_check <major.minor.patch> <file>... */
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Prints one line for each check and returns 1 on a mismatch or 0 on a match, so callers can add
   the results into a failure count; a missing value prints as (none). */
static int Expect(const char* file, const char* what, const char* found, const char* wanted)
{
    if (found == NULL || strcmp(found, wanted) != 0) {
        printf("%s %s: \"%s\", expected \"%s\"\n", file, what, found == NULL ? "(none)" : found, wanted);
        return 1;
    }
    printf("%s %s: %s\n", file, what, found);
    return 0;
}

static const char* Text(void* info, const char* name)
{
    char path[64];
    char* value = NULL;
    UINT length = 0;
    /* Only the 040904B0 string table is searched, so a string stored under any other language and
       code page block counts as missing. */
    snprintf(path, sizeof path, "\\StringFileInfo\\040904B0\\%s", name);
    /* An empty value counts as missing too. */
    return VerQueryValueA(info, path, (void**)&value, &length) && length > 0 ? value : NULL;
}

static int CheckFile(const char* file, const char* version)
{
    char numbers[64];
    VS_FIXEDFILEINFO* fixed = NULL;
    UINT length = 0;
    DWORD ignored = 0;
    /* A size of 0 means there is no version resource or the file cannot be read; info then stays
       NULL and the first check reports it. */
    DWORD size = GetFileVersionInfoSizeA(file, &ignored);
    void* info = size == 0 ? NULL : malloc(size);
    int failures = 0;
    if (info == NULL || !GetFileVersionInfoA(file, 0, size, info)) {
        printf("%s: no version resource\n", file);
        free(info);
        return 1;
    }
    if (!VerQueryValueA(info, "\\", (void**)&fixed, &length) || length < sizeof *fixed) {
        printf("%s: no fixed version numbers\n", file);
        failures++;
    } else {
        snprintf(numbers, sizeof numbers, "%lu.%lu.%lu", (unsigned long)HIWORD(fixed->dwFileVersionMS),
                 (unsigned long)LOWORD(fixed->dwFileVersionMS), (unsigned long)HIWORD(fixed->dwFileVersionLS));
        failures += Expect(file, "FILEVERSION", numbers, version);
        snprintf(numbers, sizeof numbers, "%lu.%lu.%lu", (unsigned long)HIWORD(fixed->dwProductVersionMS),
                 (unsigned long)LOWORD(fixed->dwProductVersionMS), (unsigned long)HIWORD(fixed->dwProductVersionLS));
        failures += Expect(file, "PRODUCTVERSION", numbers, version);
    }
    failures += Expect(file, "FileVersion", Text(info, "FileVersion"), version);
    failures += Expect(file, "ProductVersion", Text(info, "ProductVersion"), version);
    /* OriginalFilename is compared with the argument exactly as typed, including any directory
       part. */
    failures += Expect(file, "OriginalFilename", Text(info, "OriginalFilename"), file);
    free(info);
    return failures;
}

int main(int argc, char** argv)
{
    int failures = 0;
    int i;
    if (argc < 3) {
        printf("usage: %s <major.minor.patch> <file>...\n", argv[0]);
        return 2;
    }
    /* argv[1] is the expected version and every later argument is a file; the exit status is 1 if
       any check of any file failed. */
    for (i = 2; i < argc; i++) {
        failures += CheckFile(argv[i], argv[1]);
    }
    return failures == 0 ? 0 : 1;
}
