/* A host written in C: it runs a session script (examples/session.tarn by
 * default) against a virtual studio box through the C interface and prints
 * what `tarnlink run` prints for it.
 *
 *     cc -std=c99 c_host.c -ltarnlink_virtual -ltarnlink -o c_host
 *     ./c_host examples/session.tarn
 *     ./c_host --caps examples/session.tarn     (then a few capability questions)
 *
 * Built with TL_HOST_WITHOUT_CRT defined it needs no C runtime of its own: it
 * declares the few functions it takes from the system's msvcrt.dll and has
 * its own entry point, as a host built for the MSVC ABI without its runtime
 * (see docs/c-api.md); it then runs the default script and asks the
 * capabilities as --caps does. */

#include "tarnlink/tarnlink.h"
#include "tarnlink/tarnlink_virtual.h"

#if defined(TL_HOST_WITHOUT_CRT)
/* With TL_HOST_WITHOUT_CRT no standard header is included. FILE stays an incomplete type, since
   only pointers to it pass through these calls. */
typedef struct FILE FILE;
__declspec(dllimport) int printf(const char* format, ...);
__declspec(dllimport) int fflush(FILE* stream);
__declspec(dllimport) FILE* fopen(const char* path, const char* mode);
__declspec(dllimport) size_t fread(void* buffer, size_t size, size_t count, FILE* stream);
__declspec(dllimport) int fclose(FILE* stream);
__declspec(dllimport) void* malloc(size_t size);
__declspec(dllimport) void* realloc(void* memory, size_t size);
__declspec(dllimport) void free(void* memory);
__declspec(dllimport) size_t strlen(const char* text);
__declspec(dllimport) int strcmp(const char* a, const char* b);
__declspec(dllimport) int memcmp(const void* a, const void* b, size_t size);
__declspec(dllimport) void* memcpy(void* target, const void* source, size_t size);
/* Ends the process with the given code, since host_start has no runtime caller to return a status
   to. */
__declspec(dllimport) void __stdcall ExitProcess(unsigned int code);
/* Without a separate stderr, errors are printed to standard output. */
#    define report_error(text) printf("error: %s\n", text)
#else
#    include <stdio.h>
#    include <stdlib.h>
#    include <string.h>
#    define report_error(text) fprintf(stderr, "error: %s\n", text)
#endif

#define DEFAULT_SCRIPT "examples/session.tarn"
/* Limits of what is shown: packets are cut after 48 bytes, statements after 120 characters, and
   byte streams are shown as text up to 80 bytes or as hex up to 24. */
#define SHOWN_PACKET_BYTES 48
#define SHOWN_STATEMENT_LENGTH 120
#define SHOWN_STREAM_TEXT 80
#define SHOWN_STREAM_BYTES 24
#define TYPE_COLUMN_WIDTH 6
/* Buffer size for parameter names and symbols read back through the C interface. */
#define NAME_CAPACITY 256

/* The same six characters isspace accepts in the C locale, without depending on the runtime's
   locale. */
static int is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }
/* Only 7-bit printable ASCII, space included. */
static int is_printable(unsigned char c) { return c >= 0x20 && c < 0x7F; }

/* ---- reading the script ---- */

static char* read_file(const char* path, size_t* size)
{
    FILE* file = fopen(path, "rb");
    char* text = NULL;
    size_t capacity = 0;
    size_t got = 0;
    if (file == NULL) {
        return NULL;
    }
    for (;;) {
        char* larger;
        /* Grows the buffer before each 4096-byte read, keeping one byte for the terminator.
           Capacities go 4097, 12291, 28679 and so on. */
        if (got + 4096 + 1 > capacity) {
            capacity = capacity * 2 + 4096 + 1;
            larger = (char*)realloc(text, capacity);
            if (larger == NULL) {
                free(text);
                fclose(file);
                return NULL;
            }
            text = larger;
        }
        {
            const size_t piece = fread(text + got, 1, 4096, file);
            got += piece;
            /* Stops at the first read that returns nothing, which is either end of file or a read
               error. */
            if (piece == 0) {
                break;
            }
        }
    }
    fclose(file);
    /* The terminator lets the text be handed on as a C string; the growth step always left room
       for it. */
    text[got] = '\0';
    *size = got;
    return text;
}

/* One statement of the script: [tarn] send|request NAME {PARAMETER TYPE VALUE} . [;] */
typedef struct statement {
    size_t start;  /* its first byte */
    size_t body;   /* the first byte after the direction word */
    size_t end;    /* one past its closing '.' */
    unsigned line; /* the line it starts on */
    /* Nonzero for request, 0 for send. */
    int request;
} statement;

/* A cursor over the whole script text; position only moves forward and stays within size. */
typedef struct script {
    const char* text;
    size_t size;
    size_t position;
} script;

static void skip_blanks(script* in)
{
    while (in->position < in->size && is_blank(in->text[in->position])) {
        ++in->position;
    }
}

/* The next word: its start into *start, its length answered (0 at the end). */
static size_t next_word(script* in, size_t* start)
{
    skip_blanks(in);
    *start = in->position;
    /* A word is any run of non-blank bytes, so the closing '.' must stand apart from the value
       before it. */
    while (in->position < in->size && !is_blank(in->text[in->position])) {
        ++in->position;
    }
    return in->position - *start;
}

static int word_is(const script* in, size_t start, size_t length, const char* word)
{
    /* Comparing the length first keeps a word that merely starts with the given text from
       matching. */
    return strlen(word) == length && memcmp(in->text + start, word, length) == 0;
}

static unsigned line_at(const script* in, size_t position)
{
    /* Counts newlines from the start of the text on each call, so each statement costs one pass
       over the script up to it. */
    unsigned line = 1;
    size_t i;
    for (i = 0; i < position; ++i) {
        line += in->text[i] == '\n';
    }
    return line;
}

/* Skips a byte stream's value: a count, one blank, that many bytes. */
static int skip_byte_stream(script* in)
{
    /* In 'Data BYTES 5 hello', this reads the count 5, skips the one blank after it and then 5 raw
       bytes. Blanks inside the bytes are skipped as data, not taken as separators. */
    size_t start;
    size_t length = next_word(in, &start);
    size_t count = 0;
    size_t i;
    for (i = 0; i < length; ++i) {
        if (in->text[start + i] < '0' || in->text[start + i] > '9') {
            return 0;
        }
        count = count * 10 + (size_t)(in->text[start + i] - '0');
    }
    /* Fails on an empty or non-numeric count, or when the bytes would run past the end. A count of
       0 consumes nothing more, so 'BYTES 0' needs no separator. */
    if (length == 0 || (count > 0 && in->position + 1 + count > in->size)) {
        return 0;
    }
    if (count > 0) {
        in->position += 1 + count;
    }
    return 1;
}

/* Finds the next statement; 0 at the end of the script or for a statement that cannot be read. */
static int next_statement(script* in, statement* found, int* malformed)
{
    size_t start;
    size_t length;
    *malformed = 0;
    for (;;) {
        skip_blanks(in);
        if (in->position >= in->size) {
            return 0;
        }
        /* After leading blanks, a '#' starts a comment that runs to the end of its line. Inside a
           statement, '#' is an ordinary byte. */
        if (in->text[in->position] != '#') {
            break;
        }
        while (in->position < in->size && in->text[in->position] != '\n') {
            ++in->position;
        }
    }
    found->start = in->position;
    found->line = line_at(in, found->start);
    length = next_word(in, &start);
    /* The leading 'tarn' is optional. */
    if (word_is(in, start, length, "tarn")) {
        length = next_word(in, &start);
    }
    found->request = word_is(in, start, length, "request");
    /* Any other direction word marks the script malformed, and run_script stops there, so later
       statements are not read. */
    if (!found->request && !word_is(in, start, length, "send")) {
        *malformed = 1;
        return 0;
    }
    /* body starts right after the direction word: the text run_statement parses is the command
       name, the parameters and the '.'. */
    found->body = in->position;
    next_word(in, &start); /* the command's name */
    for (;;) {
        length = next_word(in, &start); /* a parameter's name, or the closing '.' */
        /* Reaching the end of the script before the '.' is malformed. */
        if (length == 0) {
            *malformed = 1;
            return 0;
        }
        if (word_is(in, start, length, ".")) {
            break;
        }
        length = next_word(in, &start); /* its type */
        /* BYTES values may contain blanks, so they are skipped by count; every other type takes
           exactly one word as its value. */
        if (word_is(in, start, length, "BYTES") ? !skip_byte_stream(in) : next_word(in, &start) == 0) {
            *malformed = 1;
            return 0;
        }
    }
    /* end falls just after the '.' and before any ';', so neither the printed nor the parsed text
       includes the semicolon. */
    found->end = in->position;
    skip_blanks(in);
    if (in->position < in->size && in->text[in->position] == ';') {
        ++in->position;
    }
    return 1;
}

/* The statement on one line, blanks collapsed, unprintable bytes as dots. */
static void print_statement(const script* in, const statement* shown)
{
    size_t i;
    size_t written = 0;
    int blank = 0;
    printf("[%u] ", shown->line);
    for (i = shown->start; i < shown->end; ++i) {
        const char c = in->text[i];
        /* A run of blanks becomes one space, and only between printed characters; leading blanks
           are dropped because written is still 0. */
        if (is_blank(c)) {
            blank = written > 0;
            continue;
        }
        if (blank) {
            /* The inserted spaces count toward the 120 characters, and breaking out early leaves i
               short of end, which prints the '...'. */
            if (written == SHOWN_STATEMENT_LENGTH) {
                break;
            }
            printf(" ");
            ++written;
            blank = 0;
        }
        if (written == SHOWN_STATEMENT_LENGTH) {
            break;
        }
        printf("%c", is_printable((unsigned char)c) ? c : '.');
        ++written;
    }
    printf("%s\n", i < shown->end ? "..." : "");
}

/* ---- printing packets and values ---- */

static void print_hex(const uint8_t* bytes, size_t size, size_t limit)
{
    /* Prints at most limit bytes, followed by the full size when the output was cut. */
    const size_t shown = size < limit ? size : limit;
    size_t i;
    for (i = 0; i < shown; ++i) {
        printf(i == 0 ? "%02X" : " %02X", bytes[i]);
    }
    if (shown < size) {
        printf(" ... (%u bytes)", (unsigned)size);
    }
}

static void print_exchanges(tl_conduit* device, const char* command_name)
{
    /* Takes the packets logged since the last take; this function frees the log it takes. */
    tl_packet_log* log = tl_virtual_device_take_log(device);
    const size_t count = tl_packet_log_count(log);
    size_t i;
    if (count == 0) {
        printf("    (nothing sent)\n");
    }
    for (i = 0; i < count; ++i) {
        const char* name = tl_packet_log_command_name(log, i);
        size_t size = 0;
        const uint8_t* request = tl_packet_log_request(log, i, &size);
        /* Packets of the executed command go unlabelled; any other command's packets get its name. */
        if (strcmp(name, command_name) != 0) {
            printf("    %s\n", name);
        }
        printf("    request   ");
        print_hex(request, size, SHOWN_PACKET_BYTES);
        {
            const uint8_t* response = tl_packet_log_response(log, i, &size);
            printf("\n    response  ");
            print_hex(response, size, SHOWN_PACKET_BYTES);
        }
        printf("\n");
    }
    tl_packet_log_free(log);
}

static void print_bytes_value(const tl_command* command, const char* name)
{
    size_t size = 0;
    uint8_t* bytes;
    size_t i;
    int printable = 1;
    /* The first call, with no buffer, only asks for the size; the second fills a buffer of exactly
       that size. */
    tl_command_get_bytes(command, name, NULL, 0, &size);
    if (size == 0) {
        printf("(0 bytes)");
        return;
    }
    bytes = (uint8_t*)malloc(size);
    if (bytes == NULL || !tl_command_get_bytes(command, name, bytes, size, &size)) {
        printf("(not readable as its type)");
        free(bytes);
        return;
    }
    for (i = 0; i < size; ++i) {
        printable = printable && is_printable(bytes[i]);
    }
    /* Shown as quoted text only when every byte is printable and there are at most 80 of them;
       otherwise as hex of the first 24 bytes. */
    if (printable && size <= SHOWN_STREAM_TEXT) {
        printf("\"");
        for (i = 0; i < size; ++i) {
            printf("%c", (char)bytes[i]);
        }
        printf("\" (%u bytes)", (unsigned)size);
    } else {
        print_hex(bytes, size < SHOWN_STREAM_BYTES ? size : SHOWN_STREAM_BYTES, SHOWN_STREAM_BYTES);
        printf("%s (%u bytes)", size > SHOWN_STREAM_BYTES ? " ..." : "", (unsigned)size);
    }
    free(bytes);
}

/* In decimal digits by hand: not every C runtime's printf knows 64-bit conversions. */
static void print_u64(uint64_t value)
{
    /* Twenty digits hold the largest 64-bit value, 18446744073709551615. */
    char digits[20];
    int count = 0;
    /* do/while prints 0 as a single digit. */
    do {
        digits[count++] = (char)('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (count > 0) {
        printf("%c", digits[--count]);
    }
}

/* The value of a set parameter as text, by the type its definition gives. */
static void print_value(const tl_command* command, const char* name, const char* type)
{
    char symbol[NAME_CAPACITY];
    uint8_t u8;
    int8_t i8;
    uint16_t u16;
    int16_t i16;
    uint32_t u32;
    int32_t i32;
    uint64_t u64;
    int64_t i64;
    /* A value set as a symbol is shown by its symbol whatever its type. Otherwise the value is
       read by its declared type, and any getter that fails falls through to the last branch. */
    if (tl_command_get_symbol(command, name, symbol, sizeof symbol, NULL)) {
        printf("SYMBOL %s", symbol);
    } else if (strcmp(type, "BYTES") == 0) {
        print_bytes_value(command, name);
    } else if (strcmp(type, "UINT8") == 0 && tl_command_get_u8(command, name, &u8)) {
        printf("%u", (unsigned)u8);
    } else if (strcmp(type, "INT8") == 0 && tl_command_get_i8(command, name, &i8)) {
        printf("%d", (int)i8);
    } else if (strcmp(type, "UINT16") == 0 && tl_command_get_u16(command, name, &u16)) {
        printf("%u", (unsigned)u16);
    } else if (strcmp(type, "INT16") == 0 && tl_command_get_i16(command, name, &i16)) {
        printf("%d", (int)i16);
    } else if (strcmp(type, "UINT32") == 0 && tl_command_get_u32(command, name, &u32)) {
        printf("%u", (unsigned)u32);
    } else if (strcmp(type, "INT32") == 0 && tl_command_get_i32(command, name, &i32)) {
        printf("%d", (int)i32);
    } else if (strcmp(type, "UINT64") == 0 && tl_command_get_u64(command, name, &u64)) {
        print_u64(u64);
    } else if (strcmp(type, "INT64") == 0 && tl_command_get_i64(command, name, &i64)) {
        if (i64 < 0) {
            printf("-");
        }
        /* Negating in unsigned arithmetic prints INT64_MIN correctly, although its magnitude does
           not fit in int64_t. */
        print_u64(i64 < 0 ? (uint64_t)0 - (uint64_t)i64 : (uint64_t)i64);
    } else {
        printf("(not readable as its type)");
    }
}

static void print_padded(const char* text, size_t width)
{
    /* Pads with spaces up to width; a longer text is printed whole and pushes the later columns
       right. */
    size_t length = strlen(text);
    printf("%s", text);
    while (length++ < width) {
        printf(" ");
    }
}

/* The set parameters of a command that answered, one line each, in columns. */
static void print_parameters(const tl_command* command)
{
    const char* command_name = tl_command_name(command);
    tl_command_description description;
    char name[NAME_CAPACITY];
    char type[8];
    size_t width = 0;
    size_t length = 0;
    int32_t i;
    description.struct_size = sizeof description;
    if (!tl_command_describe(command_name, &description)) {
        return;
    }
    /* The first pass takes the longest name among all of the definition's parameters, set or not,
       as the column width. The second pass prints only the set ones. */
    for (i = 0; i < description.parameter_count; ++i) {
        if (tl_command_parameter_at(command_name, i, name, sizeof name, &length, NULL, 0, NULL) && length > width) {
            width = length;
        }
    }
    for (i = 0; i < description.parameter_count; ++i) {
        if (!tl_command_parameter_at(command_name, i, name, sizeof name, NULL, type, sizeof type, NULL) ||
            !tl_command_is_set(command, name)) {
            continue;
        }
        printf("    ");
        print_padded(name, width);
        printf("  ");
        print_padded(type, TYPE_COLUMN_WIDTH);
        printf("  ");
        print_value(command, name, type);
        printf("\n");
    }
}

/* ---- the session ---- */

/* 1 when the statement executed with success. */
static int run_statement(tl_conduit* device, const script* in, const statement* next, tl_command* command)
{
    /* Copies from the body to the closing '.' into its own string, since parse takes a
       NUL-terminated text; the direction is applied separately with set_request. */
    const size_t length = next->end - next->body;
    char* body = (char*)malloc(length + 1);
    int succeeded;
    if (body == NULL) {
        return 0;
    }
    memcpy(body, in->text + next->body, length);
    body[length] = '\0';
    if (!tl_command_parse(command, body) || !tl_command_set_request(command, next->request)) {
        printf("    error     %s\n", tl_last_error());
        free(body);
        return 0;
    }
    free(body);
    /* Empties the log before executing, so print_exchanges shows only this command's packets. */
    tl_packet_log_free(tl_virtual_device_take_log(device));
    succeeded = tl_execute(command);
    print_exchanges(device, tl_command_name(command));
    printf("    status    %s\n", tl_status_name(tl_command_status(command)));
    /* Parameters are printed only when a request succeeded. */
    if (succeeded && tl_command_is_request(command)) {
        print_parameters(command);
    }
    return succeeded;
}

/* A few capability questions of the detected hardware, one with a condition. */
static void print_capabilities(void)
{
    char name[NAME_CAPACITY];
    int32_t channels = 0;
    tl_conditions* at96k = tl_conditions_new();
    printf("\ncapabilities\n");
    if (tl_caps_GetPeripheralName(name, sizeof name, NULL, NULL, 0)) {
        printf("    PeripheralName              %s\n", name);
    }
    if (tl_caps_GetMaxAudioChannels(&channels, NULL, 0)) {
        printf("    MaxAudioChannels            %d\n", (int)channels);
    }
    /* The condition sets SampleRate to its 96 kHz symbol, so the second MaxAudioChannels question
       is asked for that rate and may answer differently from the first. */
    tl_conditions_add_symbol(at96k, "SampleRate", "SampleRate", "SR_96000Hz");
    if (tl_caps_GetMaxAudioChannels(&channels, at96k, 0)) {
        printf("    MaxAudioChannels at 96 kHz  %d\n", (int)channels);
    }
    tl_conditions_free(at96k);
    printf("    SupportsHD                  %s\n", tl_caps_GetSupportsHD(NULL, 0) ? "true" : "false");
    printf("    SupportsHardwareDVCodec     %s\n", tl_caps_GetSupportsHardwareDVCodec(NULL, 0) ? "true" : "false");
}

static int run_script(const char* path, int ask_capabilities)
{
    script in;
    statement next;
    int malformed = 0;
    unsigned executed = 0;
    unsigned failed = 0;
    char* text = read_file(path, &in.size);
    tl_conduit* device;
    tl_command* command;
    if (text == NULL) {
        report_error("cannot read the script");
        return 1;
    }
    in.text = text;
    in.position = 0;
    device = tl_virtual_device_new("StudioBox");
    command = tl_command_new_unnamed();
    /* As conduit 1 and as the override, the virtual device receives what tl_execute sends. */
    if (!tl_install_conduit(device, 1) || !tl_override_conduit(device)) {
        report_error(tl_last_error());
        return 1;
    }
    /* Empties the log before the first statement. */
    tl_packet_log_free(tl_virtual_device_take_log(device));
    /* Ends at the end of the script or at the first malformed statement; statements before it have
       already run. */
    while (next_statement(&in, &next, &malformed)) {
        if (executed > 0) {
            printf("\n");
        }
        print_statement(&in, &next);
        ++executed;
        /* A failed statement is counted and the script goes on. */
        failed += !run_statement(device, &in, &next, command);
    }
    printf("\n%u %s, %u succeeded, %u failed\n", executed, executed == 1 ? "command" : "commands", executed - failed,
           failed);
    if (ask_capabilities) {
        print_capabilities();
    }
    /* Frees the command and the conduit, removing the conduit first; text goes last, as in still
       points into it. */
    tl_command_free(command);
    tl_remove_conduit(device, 1);
    tl_conduit_free(device);
    free(text);
    if (malformed) {
        report_error("a statement cannot be read");
    }
    /* Status 1 when any statement failed or the script could not be read to its end, 0 otherwise. */
    return failed > 0 || malformed;
}

static int run(const char* path, int ask_capabilities)
{
    int result;
    /* Initialization and termination bracket the whole session, capability questions included. */
    if (!tl_initialize()) {
        report_error(tl_last_error());
        return 1;
    }
    result = run_script(path, ask_capabilities);
    tl_terminate();
    return result;
}

#if defined(TL_HOST_WITHOUT_CRT)
/* The entry point of a program linked without a C runtime: it runs the
 * default script from the current directory and asks the capabilities. */
void host_start(void)
{
    /* The relative default path is resolved from the current directory. */
    const int result = run(DEFAULT_SCRIPT, 1);
    /* Flushes every output stream, so buffered output is written before the process ends. */
    fflush(NULL);
    ExitProcess((unsigned)result);
}
#else
/* c_host [--caps] [SCRIPT]: --caps asks a few capability questions after the session. */
int main(int argc, char** argv)
{
    /* --caps counts only as the first argument, and the script path then moves to the second;
       'c_host --caps' alone runs the default script. */
    const int ask_capabilities = argc > 1 && strcmp(argv[1], "--caps") == 0;
    const int script = 1 + ask_capabilities;
    return run(argc > script ? argv[script] : DEFAULT_SCRIPT, ask_capabilities);
}
#endif
