/* The C interface as a C host sees it: compiled as C, linked against the
 * shared libraries. Each group checks its results against values written out
 * here; the program's exit status counts the failed checks. */

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "tarnlink/tarnlink.h"
#include "tarnlink/tarnlink_net.h"
#include "tarnlink/tarnlink_virtual.h"

/* Counts every failed CHECK across all groups. main turns any nonzero count into a message with
   the number and exit status 1. */
static int failures = 0;

/* A failed check is recorded and the group goes on, so later checks in the same group still run.
   The message adds tl_last_error(), which is the library's latest message even when the failed
   condition made no library call. The do/while(0) wrapper makes the macro one statement, so it
   works after an unbraced if. */
#define CHECK(condition)                                                                                \
    do {                                                                                                \
        if (!(condition)) {                                                                             \
            fprintf(stderr, "%s:%d: failed: %s (last error: \"%s\")\n", __FILE__, __LINE__, #condition, \
                    tl_last_error());                                                                   \
            ++failures;                                                                                 \
        }                                                                                               \
    } while (0)

/* Both text checks fail on NULL before comparing, so a function that returns NULL counts as a
   failure instead of reaching strcmp. CHECK_PREFIX compares only strlen(prefix) bytes: a message
   that starts with "...: kTL" matches whatever status name follows. */
#define CHECK_TEXT(actual, expected) CHECK((actual) != NULL && strcmp((actual), (expected)) == 0)
#define CHECK_PREFIX(actual, prefix) CHECK((actual) != NULL && strncmp((actual), (prefix), strlen(prefix)) == 0)

/* Works only on real arrays. On a pointer, sizeof would measure the pointer and give a wrong
   count. */
#define COUNT_OF(array) (sizeof(array) / sizeof((array)[0]))

/* A packet, at most this long, written out as its bytes. */
#define PACKET_BYTES 16

/* The bytes that matter are the first size of them. Bytes past size stay zero from the initializer
   and are never compared. */
typedef struct packet {
    size_t size;
    uint8_t bytes[PACKET_BYTES];
} packet;

/* Matches only when the sizes are equal and the first size bytes agree. A result one byte longer
   or shorter than expected fails before memcmp runs. */
static int same_packet(const uint8_t* actual, size_t size, const packet* expected)
{
    return size == expected->size && memcmp(actual, expected->bytes, size) == 0;
}

/* ---- compilation and decompilation against known packets ---- */

static void compiles_statements_to_known_packets(void)
{
    /* Each case parses a statement, sets request (1) or send (0), and compiles. The first two rows
       name the same command: the send carries Mute and compiles to 10 bytes, the request carries
       only HostChannel and compiles to 9. */
    static const struct {
        int request;
        const char* statement;
        packet expected;
    } cases[] = {
        {0,
         "AudioHostChanMute HostChannel UINT8 5 Mute SYMBOL AudioHostChan_MuteOn .",
         {10, {0x0B, 0x0B, 0x00, 0x06, 0x40, 0x2E, 0x00, 0x00, 0x05, 0x01}}},
        {1, "AudioHostChanMute HostChannel UINT8 5 .", {9, {0x0B, 0x0B, 0x00, 0x05, 0x40, 0x2F, 0x00, 0x00, 0x05}}},
        {0, "SampleRate SampleRate SYMBOL SR_48000Hz .", {9, {0x0B, 0x0B, 0x00, 0x05, 0x41, 0x00, 0x00, 0x00, 0x02}}},
        {0,
         "AudioHostMonitorChanGain Input UINT8 1 Output UINT8 2 Gain INT32 -600 .",
         {14, {0x0B, 0x0B, 0x00, 0x0A, 0x40, 0x30, 0x00, 0x00, 0x01, 0x02, 0xFF, 0xFF, 0xFD, 0xA8}}},
        {1, "HardwareTypeID .", {8, {0x0B, 0x0B, 0x00, 0x04, 0x80, 0x01, 0x00, 0x00}}},
    };
    size_t i;
    for (i = 0; i < COUNT_OF(cases); ++i) {
        /* An unnamed command has no definition until tl_command_parse takes the command from the
           statement. Here parsing always comes before set_request and compile. */
        tl_command* command = tl_command_new_unnamed();
        /* 64 bytes is more than the longest expected packet (14), so no case should fail for lack
           of room. */
        uint8_t bytes[64];
        size_t size = 0;
        CHECK(tl_command_parse(command, cases[i].statement));
        CHECK(tl_command_set_request(command, cases[i].request));
        CHECK(tl_compile(command, bytes, sizeof bytes, &size));
        /* The checks continue after a failed step, so one bad statement can add several failures
           to the count. */
        CHECK(same_packet(bytes, size, &cases[i].expected));
        /* Each case gets a fresh command and frees it, so no parameter carries over from one
           statement to the next. */
        tl_command_free(command);
    }
}

static void sets_parameters_and_compiles_the_mute(void)
{
    /* The same packet as the first statement case, reached here through the setters instead of the
       parser. */
    static const packet expected = {10, {0x0B, 0x0B, 0x00, 0x06, 0x40, 0x2E, 0x00, 0x00, 0x05, 0x01}};
    /* The second argument 0 makes a send, not a request; tl_command_is_request confirms this
       below. */
    tl_command* mute = tl_command_new("AudioHostChanMute", 0);
    uint8_t bytes[64];
    size_t size = 0;
    char text[128];
    CHECK(mute != NULL);
    CHECK(tl_command_set_u8(mute, "HostChannel", 5));
    CHECK(tl_command_set_symbol(mute, "Mute", "AudioHostChan_MuteOn"));
    /* A NULL length pointer means the caller does not want the length back. The expected text
       starts with a newline and ends with " . ;", and the check pins that exact shape. */
    CHECK(tl_command_to_text(mute, text, sizeof text, NULL));
    CHECK_TEXT(text, "\ntarn send AudioHostChanMute HostChannel UINT8 5 Mute SYMBOL AudioHostChan_MuteOn . ;");
    /* The text buffer is reused for output. Reading a symbol parameter back gives the symbol's
       name as it was set. */
    CHECK(tl_command_get_symbol(mute, "Mute", text, sizeof text, NULL));
    CHECK_TEXT(text, "AudioHostChan_MuteOn");
    /* Comparing against another symbol of the same parameter gives false, not an error. */
    CHECK(tl_command_param_equals_symbol(mute, "Mute", "AudioHostChan_MuteOn"));
    CHECK(!tl_command_param_equals_symbol(mute, "Mute", "AudioHostChan_MuteOff"));
    /* Compiling writes the symbol's number into the command. */
    CHECK(tl_compile(mute, bytes, sizeof bytes, &size));
    CHECK(same_packet(bytes, size, &expected));
    /* After compiling, the text form shows Mute as UINT8 1 instead of the symbol name. The command
       itself was changed by the compile. */
    CHECK(tl_command_to_text(mute, text, sizeof text, NULL));
    CHECK_TEXT(text, "\ntarn send AudioHostChanMute HostChannel UINT8 5 Mute UINT8 1 . ;");
    /* Compiling leaves the command's name and its send kind unchanged. */
    CHECK_TEXT(tl_command_name(mute), "AudioHostChanMute");
    CHECK(!tl_command_is_request(mute));
    tl_command_free(mute);
}

static void decompiles_a_response(void)
{
    /* response decodes to channel 5 with Mute 1, as the checks below read back. damaged is only
       its first five bytes. */
    static const uint8_t response[] = {0x0B, 0x0B, 0x00, 0x06, 0x40, 0x2F, 0x00, 0x00, 0x05, 0x01};
    static const uint8_t damaged[] = {0x0B, 0x0B, 0x00, 0x06, 0x40};
    tl_command* request = tl_command_new("AudioHostChanMute", 1);
    uint8_t mute = 0;
    uint8_t channel = 0;
    CHECK(tl_decompile(request, response, sizeof response));
    CHECK(tl_command_status(request) == TL_STATUS_SUCCESS);
    CHECK(tl_command_get_u8(request, "HostChannel", &channel) && channel == 5);
    CHECK(tl_command_get_u8(request, "Mute", &mute) && mute == 1);
    /* The truncated packet fails and leaves a size error in the message. Values decoded earlier
       are not checked again after this failure. */
    CHECK(!tl_decompile(request, damaged, sizeof damaged));
    CHECK_TEXT(tl_last_error(), "the response could not be read: kTLPacketSizeError");
    tl_command_free(request);
}

/* ---- typed values ---- */

static void keeps_each_integer_type_exactly(void)
{
    /* The names "a" to "h" are not parameters of AudioHostChanMute, yet the checks expect set and
       get to succeed on them. */
    tl_command* command = tl_command_new("AudioHostChanMute", 0);
    uint8_t u8 = 0;
    int8_t i8 = 0;
    uint16_t u16 = 0;
    int16_t i16 = 0;
    uint32_t u32 = 0;
    int32_t i32 = 0;
    uint64_t u64 = 0;
    int64_t i64 = 0;
    /* Each line stores the extreme value of its type and reads it back through the getter of the
       same width and sign, from 255 for u8 to INT64_MIN for i64. A value that passed through a
       narrower or other-signed type would not survive. */
    CHECK(tl_command_set_u8(command, "a", 255) && tl_command_get_u8(command, "a", &u8) && u8 == 255);
    CHECK(tl_command_set_i8(command, "b", -128) && tl_command_get_i8(command, "b", &i8) && i8 == -128);
    CHECK(tl_command_set_u16(command, "c", 65535) && tl_command_get_u16(command, "c", &u16) && u16 == 65535);
    CHECK(tl_command_set_i16(command, "d", -32768) && tl_command_get_i16(command, "d", &i16) && i16 == -32768);
    CHECK(tl_command_set_u32(command, "e", 4294967295u) && tl_command_get_u32(command, "e", &u32) &&
          u32 == 4294967295u);
    CHECK(tl_command_set_i32(command, "f", INT32_MIN) && tl_command_get_i32(command, "f", &i32) && i32 == INT32_MIN);
    CHECK(tl_command_set_u64(command, "g", UINT64_MAX) && tl_command_get_u64(command, "g", &u64) && u64 == UINT64_MAX);
    CHECK(tl_command_set_i64(command, "h", INT64_MIN) && tl_command_get_i64(command, "h", &i64) && i64 == INT64_MIN);

    /* Another width or signedness is another type: a failure, not an exception. */
    CHECK(!tl_command_get_u16(command, "a", &u16));
    /* The message names the parameter: "a" holds a u8 and was asked for as u16. */
    CHECK_TEXT(tl_last_error(), "the parameter holds a value of another type: a");
    /* The same width with the other sign is still another type: the u8 in "a" cannot be read as
       i8. */
    CHECK(!tl_command_get_i8(command, "a", &i8));
    /* An unset name fails with its own message, different from the type-mismatch message. */
    CHECK(!tl_command_get_u8(command, "missing", &u8));
    CHECK_TEXT(tl_last_error(), "the parameter is not set: missing");
    /* Asking an integer parameter for bytes gives a message of another form than the type errors
       above. The test pins its exact text. */
    CHECK(!tl_command_get_bytes(command, "a", NULL, 0, NULL));
    CHECK_TEXT(tl_last_error(), "bad_variant_cast: failed conversion using variant_cast");

    /* h was set last. After clear it no longer counts as set. */
    CHECK(tl_command_is_set(command, "h"));
    CHECK(tl_command_clear(command));
    CHECK(!tl_command_is_set(command, "h"));
    tl_command_free(command);
}

static void copies_byte_streams_whole_or_not_at_all(void)
{
    /* Four bytes that cover both ends of the byte range, including a zero byte, so a copy that
       stopped at zero would fail. */
    static const uint8_t data[] = {0x00, 0x01, 0xFE, 0xFF};
    tl_command* command = tl_command_new("LutUpload", 0);
    /* copy is exactly the data's size. small is one byte short and filled with 0x55, so any
       partial write would show. */
    uint8_t copy[4] = {0};
    uint8_t small[3] = {0x55, 0x55, 0x55};
    size_t size = 0;
    CHECK(tl_command_set_bytes(command, "LutData", data, sizeof data));
    /* size receives the stored length. */
    CHECK(tl_command_get_bytes(command, "LutData", copy, sizeof copy, &size));
    CHECK(size == 4 && memcmp(copy, data, 4) == 0);
    /* The call fails and still reports 4 as the needed size. small[0] keeps 0x55, so not even a
       prefix of the data is copied. */
    CHECK(!tl_command_get_bytes(command, "LutData", small, sizeof small, &size));
    CHECK(size == 4 && small[0] == 0x55);
    CHECK_TEXT(tl_last_error(), "the buffer holds 3 bytes; 4 are needed");
    /* A NULL pointer with size 0 stores an empty stream. Reading it back with a NULL buffer and
       capacity 0 succeeds with size 0. */
    CHECK(tl_command_set_bytes(command, "Empty", NULL, 0));
    CHECK(tl_command_get_bytes(command, "Empty", NULL, 0, &size) && size == 0);
    tl_command_free(command);
}

/* ---- the boundary: buffers, NULL, unknown names ---- */

static void reports_the_needed_size_of_text(void)
{
    /* The check below requires the first command's name to fit in these 64 bytes. */
    char name[64];
    /* tiny is never written, because the call below is refused for its NULL caps. */
    char tiny[4] = "xyz";
    size_t length = 0;
    /* One byte short of the 10-byte mute packet, so the compile below fails for size. */
    uint8_t packet_bytes[9];
    size_t size = 0;
    tl_command* mute = tl_command_new("AudioHostChanMute", 0);

    CHECK(tl_command_count() > 0);
    /* Probing with a NULL buffer and capacity 0 fails but writes the name's length, without the
       NUL, into length. */
    CHECK(!tl_command_name_at(0, NULL, 0, &length));
    CHECK(length > 0 && length < sizeof name);
    /* Capacity equal to the length leaves no room for the terminator. For a 17-character name,
       capacity 17 fails and writes an empty string instead of a truncated name; capacity 18
       succeeds. */
    CHECK(!tl_command_name_at(0, name, length, &length)); /* no room for the NUL */
    CHECK(name[0] == '\0');
    CHECK(tl_command_name_at(0, name, length + 1, &length));
    CHECK(strlen(name) == length);
    /* An index equal to the count is one past the last command and fails. */
    CHECK(!tl_command_name_at(tl_command_count(), name, sizeof name, &length));

    CHECK(!tl_caps_set_string(NULL, "PeripheralName", tiny, sizeof tiny, &length, NULL));
    CHECK_TEXT(tl_last_error(), "a required argument is NULL: caps");

    /* The results are not checked here; only the compile below is being tested. */
    tl_command_set_u8(mute, "HostChannel", 5);
    tl_command_set_symbol(mute, "Mute", "AudioHostChan_MuteOn");
    /* The compile fails with 9 bytes. size still reports the 10 needed, and the message names both
       numbers. */
    CHECK(!tl_compile(mute, packet_bytes, sizeof packet_bytes, &size));
    CHECK(size == 10);
    CHECK_TEXT(tl_last_error(), "the buffer holds 9 bytes; 10 are needed");
    tl_command_free(mute);
}

static void answers_null_and_unknown_arguments_with_messages(void)
{
    tl_command* command = tl_command_new("AudioHostChanMute", 0);
    uint8_t value = 0;
    size_t size = 0;
    uint8_t bytes[16];

    /* Constructors answer bad input with NULL and a message that names the argument. */
    CHECK(tl_command_new(NULL, 0) == NULL);
    CHECK_TEXT(tl_last_error(), "a required argument is NULL: name");
    CHECK(tl_command_new("NoSuchCommand", 0) == NULL);
    CHECK_TEXT(tl_last_error(), "no command of this name is defined: NoSuchCommand");
    /* Setters answer with false. The message names the NULL argument: command here, parameter on
       the next call. */
    CHECK(!tl_command_set_u8(NULL, "HostChannel", 1));
    CHECK_TEXT(tl_last_error(), "a required argument is NULL: command");
    CHECK(!tl_command_set_u8(command, NULL, 1));
    CHECK_TEXT(tl_last_error(), "a required argument is NULL: parameter");
    /* A NULL output pointer fails even for a valid parameter name, and the message calls it value. */
    CHECK(!tl_command_get_u8(command, "HostChannel", NULL));
    CHECK_TEXT(tl_last_error(), "a required argument is NULL: value");
    /* These calls are checked only for their result, not for their message. */
    CHECK(!tl_command_get_u8(NULL, "HostChannel", &value));
    CHECK(!tl_execute(NULL));
    CHECK(!tl_compile(NULL, bytes, sizeof bytes, &size));
    /* A NULL packet is refused even though its size is given as 4. */
    CHECK(!tl_decompile(command, NULL, 4));
    CHECK_TEXT(tl_last_error(), "a required argument is NULL: packet");
    /* Functions that do not return a flag signal NULL input through NULL or TL_STATUS_FAIL. */
    CHECK(tl_command_name(NULL) == NULL);
    CHECK(tl_command_status(NULL) == TL_STATUS_FAIL);
    CHECK(!tl_command_parse(command, NULL));
    /* A statement cut off after the type, with no value and no closing ".", does not parse. */
    CHECK(!tl_command_parse(command, "AudioHostChanMute HostChannel UINT8"));
    /* An unknown command name fails parsing with the same message tl_command_new gives. */
    CHECK(!tl_command_parse(command, "NoSuchCommand ."));
    CHECK_TEXT(tl_last_error(), "no command of this name is defined: NoSuchCommand");
    CHECK(!tl_install_conduit(NULL, 1));
    CHECK(tl_conduit_new(NULL) == NULL);
    CHECK(tl_listener_install(NULL) == NULL);
    CHECK(!tl_symbol_value("AudioHostChanMute", "NoSuchSymbol", NULL));
    CHECK(!tl_caps_ask_boolean("NoSuchQuestion", NULL, NULL, 0));
    CHECK(tl_caps_set_new(NULL) == NULL);
    CHECK(tl_virtual_device_take_log(NULL) == NULL);
    CHECK(!tl_virtual_device_add_subcomponent(NULL, "HD Board"));
    /* NULL is ignored by every free function. */
    tl_command_free(NULL);
    tl_conduit_free(NULL);
    tl_conditions_free(NULL);
    tl_caps_set_free(NULL);
    tl_packet_log_free(NULL);
    /* Unlike the other calls with NULL, removing a NULL listener returns true. */
    CHECK(tl_listener_remove(NULL));
    /* A successful call clears the message. */
    CHECK(tl_command_set_u8(command, "HostChannel", 1));
    /* The message is emptied by the next successful call. So a check that pins a message has to
       read it right after the call that failed. */
    CHECK_TEXT(tl_last_error(), "");
    tl_command_free(command);
}

static void describes_definitions(void)
{
    /* The struct is zeroed and struct_size set to its size before the call. Later a struct_size of
       4 makes the same call fail. */
    tl_command_description description;
    char name[64];
    char type[8];
    /* Both start at -1, so a call that writes nothing cannot pass a check by accident. */
    int required = -1;
    int32_t value = -1;
    memset(&description, 0, sizeof description);
    description.struct_size = sizeof description;
    CHECK(tl_command_describe("AudioHostChanMute", &description));
    CHECK(description.kind == TL_KIND_TARN);
    CHECK(description.minor == 0 && description.function == 23);
    /* Two parameters (HostChannel, Mute) and two symbols, matching the index lookups below. */
    CHECK(description.parameter_count == 2 && description.symbol_count == 2);
    /* A NULL pointer skips the name's length. The type comes back as text, and "UINT8" fits in 8
       bytes. */
    CHECK(tl_command_parameter_at("AudioHostChanMute", 0, name, sizeof name, NULL, type, sizeof type, &required));
    CHECK_TEXT(name, "HostChannel");
    CHECK_TEXT(type, "UINT8");
    /* HostChannel is required (1). Mute, checked next, is optional (0). */
    CHECK(required == 1);
    CHECK(tl_command_parameter_at("AudioHostChanMute", 1, name, sizeof name, NULL, type, sizeof type, &required));
    CHECK_TEXT(name, "Mute");
    CHECK(required == 0);
    /* Symbols are counted from 0, so index 1 is AudioHostChan_MuteOn, whose value is 1. */
    CHECK(tl_command_symbol_at("AudioHostChanMute", 1, name, sizeof name, NULL, &value));
    CHECK_TEXT(name, "AudioHostChan_MuteOn");
    CHECK(value == 1);
    /* A symbol's value can also be looked up by command and symbol name, with no index. */
    CHECK(tl_symbol_value("SampleRate", "SR_48000Hz", &value) && value == 2);
    /* Index 2 equals parameter_count, so it is out of range. The NULL outputs do not change that
       failure. */
    CHECK(!tl_command_parameter_at("AudioHostChanMute", 2, name, sizeof name, NULL, NULL, 0, NULL));
    /* A struct_size smaller than the struct makes describe refuse the call. */
    description.struct_size = 4;
    CHECK(!tl_command_describe("AudioHostChanMute", &description));
    CHECK(!tl_command_describe("NoSuchCommand", &description));
}

/* ---- a host conduit and listeners written in C ---- */

typedef struct host_box {
    /* Each field counts calls to one callback, so the test can compare them with the listener's
       counts. */
    int transmits;
    int succeeded;
    int locks;
    int unlocks;
    /* While answer is zero, transmit reports failure and no reply, as if the device gave no
       answer. */
    int answer;
    /* last_request holds a copy of the request only if it fits in PACKET_BYTES. last_request_size
       is recorded for every request, so an oversized request shows up as a size mismatch. */
    uint8_t last_request[PACKET_BYTES];
    size_t last_request_size;
} host_box;

/* The host transmit callback records the request, then either writes the canned reply and returns
   1, or sets response_size to 0 and returns 0. */
static int box_transmit(void* user, const char* command_name, const uint8_t* request, size_t request_size,
                        uint8_t* response, size_t capacity, size_t* response_size, uint32_t timeout_millisec)
{
    static const uint8_t muted[] = {0x0B, 0x0B, 0x00, 0x06, 0x40, 0x2F, 0x00, 0x00, 0x05, 0x01};
    host_box* box = (host_box*)user;
    (void)command_name;
    (void)timeout_millisec;
    ++box->transmits;
    box->last_request_size = request_size;
    /* The guard keeps a request longer than 16 bytes from writing past last_request. */
    if (request_size <= PACKET_BYTES) {
        memcpy(box->last_request, request, request_size);
    }
    /* It also fails when the library's buffer is smaller than the reply, rather than writing part
       of it. */
    if (!box->answer || capacity < sizeof muted) {
        *response_size = 0;
        return 0;
    }
    memcpy(response, muted, sizeof muted);
    *response_size = sizeof muted;
    return 1;
}

/* Counts the commands the library reports as successful through this conduit. */
static void box_succeeded(void* user, tl_command* command)
{
    (void)command;
    ++((host_box*)user)->succeeded;
}
/* Locks and unlocks are counted separately so the test can check that they pair up. */
static void box_lock(void* user) { ++((host_box*)user)->locks; }
static void box_unlock(void* user) { ++((host_box*)user)->unlocks; }

/* The test switches stop and answer between executions, and the counters build up across all of
   them. */
typedef struct watcher {
    int compiled;
    int transmitting;
    int executed;
    int stop;
    int answer; /* answer in the hardware's place: Mute 0 for channel 5 */
} watcher;

/* When stop is set, proceed is cleared and succeed_if_stopped set. Execution then ends after
   compiling, sends nothing and still reports success. */
static void watch_compiled(void* user, tl_command* command, int* proceed, int* succeed_if_stopped)
{
    watcher* watch = (watcher*)user;
    (void)command;
    ++watch->compiled;
    if (watch->stop) {
        *proceed = 0;
        *succeed_if_stopped = 1;
    }
}

/* When answer is set and the buffer is large enough, this writes a reply, clears proceed and sets
   use_response. The conduit is skipped and the library decodes this reply instead. A buffer that
   is too small leaves normal sending in place. */
static void watch_transmitting(void* user, tl_command* command, const uint8_t* request, size_t request_size,
                               uint8_t* response, size_t capacity, size_t* response_size, int* proceed,
                               int* use_response)
{
    /* The reply the test reads back as Mute 0 for channel 5. */
    static const uint8_t unmuted[] = {0x0B, 0x0B, 0x00, 0x06, 0x40, 0x2F, 0x00, 0x00, 0x05, 0x00};
    watcher* watch = (watcher*)user;
    (void)command;
    (void)request;
    (void)request_size;
    ++watch->transmitting;
    if (watch->answer && capacity >= sizeof unmuted) {
        memcpy(response, unmuted, sizeof unmuted);
        *response_size = sizeof unmuted;
        *proceed = 0;
        *use_response = 1;
    }
}

/* Counts executions that reach the executed stage. */
static void watch_executed(void* user, tl_command* command)
{
    (void)command;
    ++((watcher*)user)->executed;
}

static void executes_through_a_host_conduit_and_listeners(void)
{
    /* The same 9-byte request as the second compile case. The box's copy of what it was sent must
       equal it. */
    static const packet request_packet = {9, {0x0B, 0x0B, 0x00, 0x05, 0x40, 0x2F, 0x00, 0x00, 0x05}};
    host_box box;
    watcher watch;
    tl_conduit_callbacks callbacks;
    tl_listener_callbacks listening;
    tl_conduit* conduit;
    tl_listener* listener;
    tl_command* request = tl_command_new("AudioHostChanMute", 1);
    uint8_t mute = 0;

    memset(&box, 0, sizeof box);
    memset(&watch, 0, sizeof watch);
    /* Zeroing the callbacks makes every unset function pointer NULL. So the first tl_conduit_new
       below fails for its missing transmit. */
    memset(&callbacks, 0, sizeof callbacks);
    callbacks.struct_size = sizeof callbacks;
    callbacks.user = &box;
    CHECK(tl_conduit_new(&callbacks) == NULL); /* no transmit */
    CHECK_TEXT(tl_last_error(), "the conduit callbacks have no transmit function");
    callbacks.transmit = box_transmit;
    callbacks.command_succeeded = box_succeeded;
    callbacks.lock = box_lock;
    callbacks.unlock = box_unlock;
    conduit = tl_conduit_new(&callbacks);
    CHECK(conduit != NULL);
    /* Installing under id 7 makes the conduit current and findable by that id, and the count
       becomes 1. */
    CHECK(tl_install_conduit(conduit, 7));
    CHECK(tl_current_conduit() == conduit && tl_conduit_by_id(7) == conduit);
    CHECK(tl_conduit_count() == 1);

    /* Zeroing makes the listener callbacks that are not set NULL. */
    memset(&listening, 0, sizeof listening);
    listening.struct_size = sizeof listening;
    listening.user = &watch;
    listening.compiled = watch_compiled;
    listening.about_to_transmit = watch_transmitting;
    listening.executed = watch_executed;
    listener = tl_listener_install(&listening);
    CHECK(listener != NULL);

    box.answer = 1;
    tl_command_set_u8(request, "HostChannel", 5);
    /* The first run sends once and decodes Mute 1 from the box's reply. It calls command_succeeded
       once and each listener callback once. */
    CHECK(tl_execute(request));
    CHECK(tl_command_status(request) == TL_STATUS_SUCCESS);
    CHECK(tl_command_get_u8(request, "Mute", &mute) && mute == 1);
    CHECK(same_packet(box.last_request, box.last_request_size, &request_packet));
    CHECK(box.transmits == 1 && box.succeeded == 1);
    /* At least one lock is required, and every lock must be matched by an unlock. The exact number
       is not pinned. */
    CHECK(box.locks >= 1 && box.locks == box.unlocks);
    CHECK(watch.compiled == 1 && watch.transmitting == 1 && watch.executed == 1);

    /* A compile listener that stops the execution: nothing is sent, yet it succeeds. */
    watch.stop = 1;
    CHECK(tl_execute(request));
    /* transmits stays 1 while compiled rises to 2. */
    CHECK(box.transmits == 1 && watch.compiled == 2);
    watch.stop = 0;

    /* A transmit listener that answers in the hardware's place: nothing is sent. */
    watch.answer = 1;
    CHECK(tl_execute(request));
    CHECK(tl_command_get_u8(request, "Mute", &mute) && mute == 0);
    /* transmitting rises to 2 while transmits stays 1: the listener's reply stood in for the box. */
    CHECK(box.transmits == 1 && watch.transmitting == 2);
    watch.answer = 0;

    /* A conduit that gets no answer: a failure with the status in the message. */
    box.answer = 0;
    /* With no answer, execution fails, the message starts with the status prefix, and the status
       is not success. */
    CHECK(!tl_execute(request));
    CHECK_PREFIX(tl_last_error(), "the command did not execute with success: kTL");
    CHECK(tl_command_status(request) != TL_STATUS_SUCCESS);

    /* Once removed, the listener no longer moves its counters, so the last run leaves them as they
       are. */
    CHECK(tl_listener_remove(listener));
    box.answer = 1;
    CHECK(tl_execute(request));
    /* Unchanged since the failed execution: the stopped one was never executed. */
    CHECK(watch.compiled == 4 && watch.transmitting == 3 && watch.executed == 3);

    /* Removing under the same id leaves no current conduit and a count of 0. The conduit is freed
       only after that. */
    CHECK(tl_remove_conduit(conduit, 7));
    CHECK(tl_current_conduit() == NULL && tl_conduit_count() == 0);
    tl_conduit_free(conduit);
    tl_command_free(request);
}

/* ---- the virtual device ---- */

static void runs_commands_on_a_virtual_device(void)
{
    /* The same 10 bytes as the compiled mute send. */
    static const packet mute_request = {10, {0x0B, 0x0B, 0x00, 0x06, 0x40, 0x2E, 0x00, 0x00, 0x05, 0x01}};
    /* The virtual device is created from a hardware type name. */
    tl_conduit* device = tl_virtual_device_new("StudioBox");
    tl_command* send = tl_command_new("AudioHostChanMute", 0);
    tl_command* request = tl_command_new("AudioHostChanMute", 1);
    tl_packet_log* log;
    const uint8_t* bytes;
    size_t size = 0;
    uint8_t mute = 0;

    CHECK(tl_install_conduit(device, 1));
    CHECK(tl_override_conduit(device));
    /* The log is taken and freed at once, so the count of 2 below covers only the two executions
       that follow. */
    tl_packet_log_free(tl_virtual_device_take_log(device)); /* forget the detection's packets */

    tl_command_set_u8(send, "HostChannel", 5);
    tl_command_set_symbol(send, "Mute", "AudioHostChan_MuteOn");
    CHECK(tl_execute(send));
    tl_command_set_u8(request, "HostChannel", 5);
    CHECK(tl_execute(request));
    CHECK(tl_command_get_u8(request, "Mute", &mute) && mute == 1);

    log = tl_virtual_device_take_log(device);
    /* Entry 0 is the send and entry 1 the request. */
    CHECK(tl_packet_log_count(log) == 2);
    CHECK_TEXT(tl_packet_log_command_name(log, 0), "AudioHostChanMute");
    bytes = tl_packet_log_request(log, 0, &size);
    CHECK(bytes != NULL && same_packet(bytes, size, &mute_request));
    CHECK(tl_packet_log_transmitted(log, 1));
    /* Index 2 equals the count, so it gives NULL and a message with the index. */
    CHECK(tl_packet_log_command_name(log, 2) == NULL);
    CHECK_TEXT(tl_last_error(), "index out of range: 2");
    tl_packet_log_free(log);

    /* After this call the next execution fails with NOT_SUPPORTED, and the one after it succeeds
       again. */
    CHECK(tl_virtual_device_inject_fault(device, TL_FAULT_NOT_SUPPORTED, 1, 0));
    CHECK(!tl_execute(request));
    CHECK(tl_command_status(request) == TL_STATUS_NOT_SUPPORTED);
    /* 99 is not a fault kind, and the message repeats the number. */
    CHECK(!tl_virtual_device_inject_fault(device, 99, 1, 0));
    CHECK_TEXT(tl_last_error(), "no such fault: 99");
    CHECK(tl_execute(request));

    CHECK(tl_remove_conduit(device, 1));
    tl_conduit_free(device);
    tl_command_free(send);
    tl_command_free(request);
}

/* Reads at most 4095 bytes and adds a NUL so strstr can search. Text past that limit is never
   found, and a missing file gives 0. */
static int file_holds(const char* path, const char* text)
{
    char content[4096];
    size_t size;
    FILE* file = fopen(path, "rb");
    if (file == NULL) {
        return 0;
    }
    size = fread(content, 1, sizeof content - 1, file);
    fclose(file);
    content[size] = '\0';
    return strstr(content, text) != NULL;
}

static void writes_the_trace_log_and_the_definition_texts(void)
{
    tl_conduit* device = tl_virtual_device_new("StudioBox");
    tl_command* mute = tl_command_new("AudioHostChanMute", 0);
    size_t length = 0;
    char* text;

    CHECK(tl_install_conduit(device, 1));
    /* The send runs while the log is open. The log is closed before file_holds reads it. */
    CHECK(tl_open_trace_log("c_trace.log"));
    tl_command_set_u8(mute, "HostChannel", 5);
    /* Mute is set straight as UINT8 1, which is the form the log line is expected to show. */
    tl_command_set_u8(mute, "Mute", 1);
    CHECK(tl_execute(mute));
    CHECK(tl_close_trace_log());
    CHECK(file_holds("c_trace.log", "tarn send AudioHostChanMute HostChannel UINT8 5 Mute UINT8 1 . ;"));
    /* A path in a missing directory fails, and the message repeats the path. */
    CHECK(!tl_open_trace_log("no-such-directory/c_trace.log"));
    CHECK_TEXT(tl_last_error(), "the trace log could not be opened: no-such-directory/c_trace.log");

    /* Probing with a NULL buffer and capacity 0 fails but reports the needed length without the
       NUL. That is why length + 1 bytes are allocated. */
    CHECK(!tl_header_text("AudioHostChanMute", NULL, 0, &length));
    text = (char*)malloc(length + 1);
    CHECK(text != NULL && tl_header_text("AudioHostChanMute", text, length + 1, &length));
    CHECK(text != NULL && strlen(text) == length && strstr(text, "AudioHostChan_MuteOn") != NULL);
    free(text);
    /* Dumping an unknown command fails with the same message as tl_command_new. */
    CHECK(!tl_definition_dump("NoSuchCommand", NULL, 0, &length));
    CHECK_TEXT(tl_last_error(), "no command of this name is defined: NoSuchCommand");

    /* A NULL directory is refused and the message names it. */
    CHECK(!tl_generate_crcs(NULL));
    CHECK_TEXT(tl_last_error(), "a required argument is NULL: directory");

    CHECK(tl_remove_conduit(device, 1));
    tl_conduit_free(device);
    tl_command_free(mute);
}

/* A conduit built from host callbacks is not a virtual device, so adding a subcomponent is
   refused. user stays NULL because transmit is never called here. */
static void refuses_a_host_conduit_as_a_virtual_device(void)
{
    tl_conduit_callbacks callbacks;
    tl_conduit* conduit;
    memset(&callbacks, 0, sizeof callbacks);
    callbacks.struct_size = sizeof callbacks;
    callbacks.transmit = box_transmit;
    conduit = tl_conduit_new(&callbacks);
    CHECK(!tl_virtual_device_add_subcomponent(conduit, "HD Board"));
    CHECK_TEXT(tl_last_error(), "the conduit is not a virtual device");
    tl_conduit_free(conduit);
}

/* Only the tcp scheme is accepted. A port of 70000 is past 65535 and is also refused. */
static void makes_tcp_conduits_of_readable_addresses_only(void)
{
    tl_conduit* conduit = tl_tcp_conduit_new("tcp://127.0.0.1:7300");
    CHECK(conduit != NULL);
    tl_conduit_free(conduit);
    CHECK(tl_tcp_conduit_new("udp://127.0.0.1:7300") == NULL);
    CHECK_TEXT(tl_last_error(), "not an address of a device server (tcp://HOST:PORT): udp://127.0.0.1:7300");
    CHECK(tl_tcp_conduit_new("tcp://127.0.0.1:70000") == NULL);
    CHECK(tl_tcp_conduit_new(NULL) == NULL);
    CHECK_TEXT(tl_last_error(), "a required argument is NULL: url");
}

/* A server with a control and a monitor token: a conduit without a token is
   turned away, the monitor's send is refused and its request answered. */
static void serves_only_the_tokens_it_holds(void)
{
    /* The test writes this token file itself and removes it at the end. */
    const char* token_path = "c_interface_tokens.txt";
    FILE* tokens = fopen(token_path, "wb");
    tl_conduit* box = tl_virtual_device_new("StudioBox");
    tl_device_server_options server_options;
    tl_device_server* server;
    tl_tcp_options control_options;
    tl_tcp_options monitor_options;
    tl_conduit* stranger;
    tl_conduit* control;
    tl_conduit* monitor;
    tl_command* send = tl_command_new("AudioHostChanMute", 0);
    tl_command* request = tl_command_new("AudioHostChanMute", 1);
    char url[64];

    CHECK(tokens != NULL);
    /* Two lines, each a role followed by its token. */
    fputs("control c-secret\nmonitor m-secret\n", tokens);
    fclose(tokens);
    memset(&server_options, 0, sizeof server_options);
    server_options.token_file = token_path;
    /* The zeroed options carry struct_size 0, so creation fails. After struct_size is set, the
       same options are accepted. */
    CHECK(tl_device_server_new_with_options(box, "127.0.0.1:0", &server_options) == NULL);
    CHECK_TEXT(tl_last_error(), "struct_size is smaller than tl_device_server_options");
    server_options.struct_size = sizeof server_options;
    /* Port 0 leaves the choice of port to the system. tl_device_server_port reads back the chosen
       port to build the URL. */
    server = tl_device_server_new_with_options(box, "127.0.0.1:0", &server_options);
    CHECK(server != NULL && tl_device_server_start(server));
    sprintf(url, "tcp://127.0.0.1:%u", (unsigned)tl_device_server_port(server));
    memset(&control_options, 0, sizeof control_options);
    control_options.token = "c-secret";
    /* The same struct_size rule applies to the TCP options. */
    CHECK(tl_tcp_conduit_new_with_options(url, &control_options) == NULL);
    CHECK_TEXT(tl_last_error(), "struct_size is smaller than tl_tcp_options");
    control_options.struct_size = sizeof control_options;
    /* The monitor copies the control options, struct_size included, and changes only the token. */
    monitor_options = control_options;
    monitor_options.token = "m-secret";
    /* stranger carries no token. */
    stranger = tl_tcp_conduit_new(url);
    control = tl_tcp_conduit_new_with_options(url, &control_options);
    monitor = tl_tcp_conduit_new_with_options(url, &monitor_options);
    tl_command_set_u8(send, "HostChannel", 4);
    tl_command_set_symbol(send, "Mute", "AudioHostChan_MuteOn");
    tl_command_set_u8(request, "HostChannel", 4);

    CHECK(tl_install_conduit(stranger, 1));
    /* The stranger's request fails with TRANSMIT_FAILURE. */
    CHECK(!tl_execute(request));
    CHECK(tl_command_status(request) == TL_STATUS_TRANSMIT_FAILURE);
    CHECK(tl_remove_conduit(stranger, 1));
    CHECK(tl_install_conduit(control, 1));
    /* With the control token, both the send and the request succeed. */
    CHECK(tl_execute(send) && tl_execute(request));
    CHECK(tl_remove_conduit(control, 1));
    CHECK(tl_install_conduit(monitor, 1));
    /* With the monitor token, the send fails with status FAIL, while the request on the next lines
       succeeds. */
    CHECK(!tl_execute(send));
    CHECK(tl_command_status(send) == TL_STATUS_FAIL);
    CHECK(tl_execute(request));
    CHECK(tl_remove_conduit(monitor, 1));

    /* A missing token file is refused when the server is created, not when it starts. */
    server_options.token_file = "no-such-tokens.txt";
    CHECK(tl_device_server_new_with_options(box, "127.0.0.1:0", &server_options) == NULL);
    CHECK_TEXT(tl_last_error(), "cannot read the token file no-such-tokens.txt");

    tl_command_free(send);
    tl_command_free(request);
    tl_conduit_free(stranger);
    tl_conduit_free(control);
    tl_conduit_free(monitor);
    /* The box is freed after the server that was created from it. */
    tl_device_server_free(server);
    tl_conduit_free(box);
    remove(token_path);
}

static void runs_commands_over_the_network(void)
{
    tl_conduit* box = tl_virtual_device_new("StudioBox");
    /* Created without options and so without a token file; the plain conduit below is served. */
    tl_device_server* server = tl_device_server_new(box, "127.0.0.1:0");
    tl_conduit* connection;
    tl_command* send = tl_command_new("AudioHostChanMute", 0);
    tl_command* request = tl_command_new("AudioHostChanMute", 1);
    char url[64];
    uint8_t mute = 0;
    char name[64];

    CHECK(server != NULL && tl_device_server_start(server));
    sprintf(url, "tcp://127.0.0.1:%u", (unsigned)tl_device_server_port(server));
    connection = tl_tcp_conduit_new(url);
    CHECK(tl_install_conduit(connection, 1));
    CHECK(tl_override_conduit(connection));
    /* The capability question travels over the connection and comes back with the virtual box's
       name. */
    CHECK(tl_caps_GetPeripheralName(name, sizeof name, NULL, NULL, 0));
    CHECK_TEXT(name, "Studio Box");
    tl_command_set_u8(send, "HostChannel", 3);
    tl_command_set_symbol(send, "Mute", "AudioHostChan_MuteOn");
    CHECK(tl_execute(send));
    tl_command_set_u8(request, "HostChannel", 3);
    CHECK(tl_execute(request));
    CHECK(tl_command_get_u8(request, "Mute", &mute) && mute == 1);

    /* Without the server the exchange fails with a status, not a crash. */
    CHECK(tl_device_server_stop(server));
    CHECK(!tl_execute(request));
    CHECK(tl_command_status(request) != TL_STATUS_SUCCESS);

    /* A listen address with no port is refused when the server is created. */
    CHECK(tl_device_server_new(box, "no port") == NULL);
    CHECK_TEXT(tl_last_error(), "not an address to listen on (HOST:PORT): no port");

    CHECK(tl_remove_conduit(connection, 1));
    tl_conduit_free(connection);
    tl_device_server_free(server);
    tl_conduit_free(box);
    tl_command_free(send);
    tl_command_free(request);
}

/* ---- capability questions of each shipped hardware type ---- */

static void answers_capability_questions_of_each_hardware_type(void)
{
    /* NULL or -1 marks a question with no answer. The "NULL" hardware type has none of them and
       answers false to every flag. */
    static const struct {
        const char* hardware_type;
        const char* subcomponent;    /* NULL: none */
        const char* peripheral_name; /* NULL: no value */
        int32_t base_id;             /* -1: no value */
        int32_t max_audio_channels;  /* -1: no value */
        int supports_hd;
        int supports_10bit;
        int hardware_dv_codec;
    } cases[] = {
        {"StudioBox", NULL, "Studio Box", 4000, 16, 1, 1, 0},
        {"BreakoutHD", NULL, "Studio Breakout HD", 3000, 8, 1, 1, 0},
        {"BreakoutSD", NULL, "Studio Breakout SD", 3000, 8, 0, 1, 0},
        {"BreakoutSD", "HD Board", "Studio Breakout SD with HD Board", 3000, 8, 1, 1, 0},
        {"OHCI", NULL, "FireWire DV Device", 1000, 2, 0, 0, 1},
        {"NULL", NULL, NULL, -1, -1, 0, 0, 0},
    };
    size_t i;
    for (i = 0; i < COUNT_OF(cases); ++i) {
        tl_conduit* device = tl_virtual_device_new(cases[i].hardware_type);
        char name[64];
        size_t length = 0;
        int32_t value = 0;
        int answer = -1;
        /* The subcomponent is added before installing. For BreakoutSD, adding HD Board changes the
           name and turns HD support from 0 to 1. */
        if (cases[i].subcomponent != NULL) {
            tl_virtual_device_add_subcomponent(device, cases[i].subcomponent);
        }
        CHECK(tl_install_conduit(device, 1));
        CHECK(tl_override_conduit(device));
        if (cases[i].peripheral_name != NULL) {
            CHECK(tl_caps_GetPeripheralName(name, sizeof name, &length, NULL, 0));
            CHECK_TEXT(name, cases[i].peripheral_name);
            CHECK(length == strlen(cases[i].peripheral_name));
        } else {
            CHECK(!tl_caps_GetPeripheralName(name, sizeof name, &length, NULL, 0));
        }
        /* The call must return true exactly when base_id >= 0, and the value is compared only
           then. For the "NULL" row, -1 expects false and skips the value check. */
        CHECK(tl_caps_GetConduitBaseID(&value, NULL, 0) == (cases[i].base_id >= 0));
        CHECK(cases[i].base_id < 0 || value == cases[i].base_id);
        CHECK(tl_caps_GetMaxAudioChannels(&value, NULL, 0) == (cases[i].max_audio_channels >= 0));
        CHECK(cases[i].max_audio_channels < 0 || value == cases[i].max_audio_channels);
        CHECK(tl_caps_GetSupportsHD(NULL, 0) == cases[i].supports_hd);
        CHECK(tl_caps_GetSupports10bit(NULL, 0) == cases[i].supports_10bit);
        CHECK(tl_caps_GetSupportsHardwareDVCodec(NULL, 0) == cases[i].hardware_dv_codec);
        /* The same questions by key and by function name. */
        CHECK(tl_caps_ask_boolean("IsHDSupported", &answer, NULL, 0) && answer == cases[i].supports_hd);
        CHECK(tl_caps_ask_boolean("GetSupports10bit", &answer, NULL, 0) && answer == cases[i].supports_10bit);
        CHECK(tl_caps_ask_integer("TarnConduitBaseID", &value, NULL, 0) == (cases[i].base_id >= 0));
        CHECK(tl_remove_conduit(device, 1));
        tl_conduit_free(device);
        /* The detected sets are kept per conduit base id: start afresh. */
        CHECK(tl_terminate() && tl_initialize());
    }
}

static void asks_with_conditions_and_reads_capability_sets(void)
{
    tl_conduit* device = tl_virtual_device_new("StudioBox");
    tl_conditions* at96k = tl_conditions_new();
    tl_caps_set* caps;
    int32_t value = 0;
    char text[64];
    size_t length = 0;
    size_t count = 0;
    int answer = 0;

    CHECK(tl_install_conduit(device, 1));
    CHECK(tl_override_conduit(device));
    /* With the SampleRate condition set to SR_96000Hz, MaxAudioChannels answers 8. Without it, the
       answer is 16. */
    CHECK(tl_conditions_add_symbol(at96k, "SampleRate", "SampleRate", "SR_96000Hz"));
    CHECK(tl_caps_GetMaxAudioChannels(&value, at96k, 0) && value == 8);
    CHECK(tl_caps_ask_integer("MaxAudioChannels", &value, NULL, 0) && value == 16);
    /* A boolean question asked as an integer fails. */
    CHECK(!tl_caps_ask_integer("IsHDSupported", &value, NULL, 0)); /* a boolean question */
    CHECK_TEXT(tl_last_error(), "no capability question of this name and kind: IsHDSupported");
    CHECK(!tl_caps_ask_boolean("NoSuchQuestion", &answer, NULL, 0));
    CHECK(tl_caps_ask_string("PeripheralName", text, sizeof text, &length, NULL, 0));
    CHECK_TEXT(text, "Studio Box");
    /* "Studio Box" is 10 characters, so capacity 10 leaves no room for the NUL. The call fails
       with an empty string and reports length 10. */
    CHECK(!tl_caps_GetPeripheralName(text, 10, &length, NULL, 0));
    CHECK(length == 10 && text[0] == '\0');

    /* A capability set read for a hardware type, with no device installed. */
    caps = tl_caps_set_new("OHCI");
    CHECK(caps != NULL);
    CHECK(tl_caps_set_has(caps, "MaxAudioChannels", NULL));
    CHECK(tl_caps_set_integer(caps, "MaxAudioChannels", &value, NULL) && value == 2);
    CHECK(tl_caps_set_string(caps, "PeripheralName", text, sizeof text, &length, NULL));
    CHECK_TEXT(text, "FireWire_DV_Device"); /* as the file writes it; the question reads it with blanks */
    CHECK(tl_caps_set_property_count(caps, NULL, &count) && count > 0);
    CHECK(tl_caps_set_property_name_at(caps, 0, text, sizeof text, &length, NULL) && length > 0);
    /* Index count is one past the last property and fails. */
    CHECK(!tl_caps_set_property_name_at(caps, count, text, sizeof text, &length, NULL));
    tl_caps_set_free(caps);
    CHECK(tl_caps_set_new("NoSuchBox") == NULL);
    CHECK_TEXT(tl_last_error(), "no capability set is registered for the hardware type: NoSuchBox");

    tl_conditions_free(at96k);
    CHECK(tl_remove_conduit(device, 1));
    tl_conduit_free(device);
}

/* ---- diagnostic messages ---- */

typedef struct collected_messages {
    /* Only the last message's class and text are kept, alongside the total count. */
    int count;
    int32_t last_class;
    char text[256];
} collected_messages;

/* Text comes with an explicit length. It is copied only if it fits together with a NUL; a longer
   message is counted but leaves text as it was. */
static void collect(int32_t message_class, const char* text, size_t length, void* user)
{
    collected_messages* messages = (collected_messages*)user;
    ++messages->count;
    messages->last_class = message_class;
    if (length < sizeof messages->text) {
        memcpy(messages->text, text, length);
        messages->text[length] = '\0';
    }
}

/* Ends with the library initialized again. */
static void sends_diagnostics_to_the_host_sink(void)
{
    collected_messages messages;
    tl_command* mute = tl_command_new("AudioHostChanMute", 0);
    uint8_t bytes[16];
    size_t size = 0;
    memset(&messages, 0, sizeof messages);
    tl_command_set_u8(mute, "HostChannel", 5);
    tl_command_set_u8(mute, "Mute", 1);
    /* The sink is set after terminating. The compile then fails on the uninitialized library and
       sends exactly one UNCONDITIONAL message. */
    CHECK(tl_terminate());
    CHECK(tl_set_diagnostic_sink(collect, &messages));
    CHECK(!tl_compile(mute, bytes, sizeof bytes, &size));
    CHECK(messages.count == 1 && messages.last_class == TL_DIAGNOSTIC_UNCONDITIONAL);
    CHECK_TEXT(messages.text, "\n<-> ERROR Attempted to Compile command - TarnLink NOT INITIALIZED!\n");
    /* The sink is reset before initializing again, so later messages do not reach messages, which
       is local to this function. */
    CHECK(tl_set_diagnostic_sink(NULL, NULL));
    CHECK(tl_initialize());
    tl_command_free(mute);
}

int main(void)
{
    /* Every group needs an initialized library, so a failure here stops the run at once. */
    if (!tl_initialize()) {
        fprintf(stderr, "tl_initialize failed: %s\n", tl_last_error());
        return 1;
    }
    compiles_statements_to_known_packets();
    sets_parameters_and_compiles_the_mute();
    decompiles_a_response();
    keeps_each_integer_type_exactly();
    copies_byte_streams_whole_or_not_at_all();
    reports_the_needed_size_of_text();
    answers_null_and_unknown_arguments_with_messages();
    describes_definitions();
    executes_through_a_host_conduit_and_listeners();
    runs_commands_on_a_virtual_device();
    refuses_a_host_conduit_as_a_virtual_device();
    writes_the_trace_log_and_the_definition_texts();
    makes_tcp_conduits_of_readable_addresses_only();
    runs_commands_over_the_network();
    serves_only_the_tokens_it_holds();
    answers_capability_questions_of_each_hardware_type();
    asks_with_conditions_and_reads_capability_sets();
    sends_diagnostics_to_the_host_sink();
    /* Terminating at the end is checked too. */
    CHECK(tl_terminate());
    if (failures != 0) {
        fprintf(stderr, "%d checks failed\n", failures);
        return 1;
    }
    printf("every check passed\n");
    return 0;
}
