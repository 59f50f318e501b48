#ifndef TARNLINK_C_TARNLINK_H
#define TARNLINK_C_TARNLINK_H

/// @file tarnlink.h
/// @brief The C interface of TarnLink: every compiler and every language that
/// can call C can load libtarnlink.so / tarnlink.dll through it.
///
/// The header compiles as C99 and as C++. It is a thin layer over the C++
/// interface of the same library, exported without name decoration:
///
///     if (!tl_initialize()) { fprintf(stderr, "%s\n", tl_last_error()); return 1; }
///     tl_command* mute = tl_command_new("AudioHostChanMute", 0);
///     tl_command_set_u8(mute, "HostChannel", 5);
///     tl_command_set_symbol(mute, "Mute", "AudioHostChan_MuteOn");
///     uint8_t packet[64];
///     size_t size = 0;
///     if (tl_compile(mute, packet, sizeof packet, &size)) { ... }   // 0B 0B 00 06 40 2E 00 00 05 01
///     tl_command_free(mute);
///     tl_terminate();
///
/// Conventions:
/// - Every call that answers `int` answers 1 for true or success and 0 for
///   false or failure; after a failure tl_last_error() holds this thread's
///   message. A NULL handle or NULL pointer argument is a failure (0 or NULL)
///   with a message, never a crash.
/// - No C++ exception leaves a tl_ function: the library's own exceptions,
///   out-of-memory and exceptions thrown through host callbacks all become a
///   failure with a message.
/// - Text is written into the caller's buffers. `length` receives the length
///   of the whole text without its terminating NUL, also when the buffer is
///   too small; the call succeeds only when the text and its NUL fit, and
///   otherwise writes an empty string (never a cut text). Ask for the size
///   with a NULL buffer and capacity 0, then call again.
/// - Memory the library hands out (commands, conduits, listeners, condition
///   lists, capability sets, packet logs) is freed only by the matching
///   tl_..._free; the library never frees memory of the host.
///
/// Thread safety is that of the C++ interface: separate commands may be used
/// on separate threads at once; tl_execute serializes on the current
/// conduit's lock; tl_initialize, tl_terminate, tl_set_additional_path,
/// installing or removing conduits and listeners, tl_override_conduit and
/// opening or closing the trace log must not overlap an execution or each
/// other; tl_set_verbosity may be called at any time; the capability
/// questions may run on many threads at once but not during a detection
/// (tl_override_conduit), tl_initialize or tl_terminate. tl_last_error is
/// kept per thread.

#include <stddef.h>
#include <stdint.h>

/// Marks the functions this header declares as exported from (or imported
/// from) the library.
#if defined(_WIN32)
#    if defined(TARNLINK_BUILDING_LIBRARY)
#        define TL_API __declspec(dllexport)
#    elif defined(TARNLINK_STATIC)
#        define TL_API
#    else
#        define TL_API __declspec(dllimport)
#    endif
#else
#    define TL_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/// @name Outcomes of a command (the numbers of the C++ CommandStatus_t)
/// @{
#define TL_STATUS_SUCCESS 0                            ///< The command succeeded.
#define TL_STATUS_FAIL 1                               ///< The hardware or the library reports a failure.
#define TL_STATUS_NOT_SUPPORTED 2                      ///< The hardware does not support the command.
#define TL_STATUS_TRANSMIT_FAILURE 3                   ///< The packet could not be sent.
#define TL_STATUS_TIME_OUT 4                           ///< No answer came in time.
#define TL_STATUS_COMMAND_FORMAT_NOT_FOUND 5           ///< No definition of the command is loaded.
#define TL_STATUS_PACKET_SIZE_ERROR 6                  ///< A packet's length does not match its definition.
#define TL_STATUS_INVALID_SYMBOLIC_CONSTANT 7          ///< A parameter names a symbol its definition lacks.
#define TL_STATUS_INVALID_COMMAND_HEADER 8             ///< A packet's command header is damaged.
#define TL_STATUS_INVALID_TRANSPORT_HEADER 9           ///< A packet's transport header is damaged.
#define TL_STATUS_INVALID_OPCODE 10                    ///< A packet's opcode is not the command's.
#define TL_STATUS_COMPILE_MISSING_PARAMETER_DATA 11    ///< A parameter the packet needs is not set.
#define TL_STATUS_DECOMPILE_MISSING_PARAMETER_DATA 12  ///< A response lacks a parameter's data.
#define TL_STATUS_ATTEMPTED_TO_EXECUTE_DIAG_COMMAND 13 ///< A diagnostic command was executed by name.
/// @}

/// @name Kinds of command definitions (tl_command_description::kind)
/// @{
#define TL_KIND_TARN 0 ///< A command the hardware executes.
#define TL_KIND_DIAG 1 ///< A diagnostic command, known by its opcode.
#define TL_KIND_META 2 ///< A command carried as a start, a repeated and a stop command.
/// @}

/// @name Faults a virtual device can be told to inject (tarnlink_virtual.h)
/// @{
#define TL_FAULT_TIME_OUT 0         ///< No answer: the exchange times out.
#define TL_FAULT_NOT_SUPPORTED 1    ///< The device answers with the not-supported status.
#define TL_FAULT_TRANSMIT_FAILURE 2 ///< The packet never leaves.
#define TL_FAULT_SHORT_ANSWER 3     ///< The answer loses its last byte.
#define TL_FAULT_CORRUPT_ANSWER 4   ///< The answer's transport mark is damaged.
#define TL_FAULT_DELAY 5            ///< The answer comes after the fault's delay.
/// @}

/// The longest symbol a parameter may be set by; a buffer of
/// TL_MAX_SYMBOL_LENGTH + 1 bytes holds any symbol and its NUL.
#define TL_MAX_SYMBOL_LENGTH 254

/// The largest response a host conduit or transmit listener may write: the
/// capacity of the response buffer the library hands to them.
#define TL_MAX_PACKET_SIZE 65536

/// One command: a name from the dictionary, typed parameter values, a
/// direction (send or request data), a conduit id and a status.
typedef struct tl_command tl_command;
/// A transport to the hardware: a host conduit (tl_conduit_new), a virtual
/// device (tl_virtual_device_new) or a TCP connection (tl_tcp_conduit_new).
typedef struct tl_conduit tl_conduit;
/// A set of host callbacks that watch or stand in for executions.
typedef struct tl_listener tl_listener;
/// The conditions of a capability question: (command, parameter) = value.
typedef struct tl_conditions tl_conditions;
/// The capability set of one hardware type, read property by property.
typedef struct tl_caps_set tl_caps_set;

/// @name Errors
/// @{

/// This thread's message about its last failed tl_ call; "" when the last
/// call succeeded. The text stays valid until this thread's next tl_ call;
/// a message longer than 1023 bytes keeps its first 1023.
TL_API const char* tl_last_error(void);
/// Sets this thread's message. For host callbacks that explain a failure to
/// the code that called the library, and for TarnLink's companion libraries.
/// NULL sets "".
TL_API void tl_set_last_error(const char* message);
/// @}

/// @name Lifecycle
/// @{

/// Loads the definition and capability files. 1 on success.
TL_API int tl_initialize(void);
/// Discards everything tl_initialize loaded. 1 on success.
TL_API int tl_terminate(void);
/// A further directory to read definition and capability files from at the
/// next tl_initialize (NULL: none). 1 on success.
TL_API int tl_set_additional_path(const char* path);
/// Turns verbose messages and the compilation trace on (1) or off (0).
TL_API int tl_set_verbosity(int verbose, int compile_trace);

/// @name Diagnostic messages (the classes of tl_diagnostic_sink)
/// @{
#define TL_DIAGNOSTIC_UNCONDITIONAL 0 ///< Errors and failures, always written.
#define TL_DIAGNOSTIC_VERBOSE 1       ///< Progress and failed look-ups, while verbose (tl_set_verbosity).
#define TL_DIAGNOSTIC_TRACE 2         ///< Compilation, layout and meta sequences, while tracing.
/// @}

/// Receives one diagnostic message: its class (TL_DIAGNOSTIC_), length bytes
/// of text (not NUL-terminated, valid during the call; most messages start
/// with a newline), and the user pointer given to tl_set_diagnostic_sink. It
/// may be called from any thread that calls the library, several at once.
typedef void (*tl_diagnostic_sink)(int32_t message_class, const char* text, size_t length, void* user);

/// Sends every diagnostic message of the library to sink in place of standard
/// output; NULL restores standard output. May be called at any time; a
/// message under way may still reach the previous sink, so keep what user
/// points to alive while calls into the library run.
TL_API int tl_set_diagnostic_sink(tl_diagnostic_sink sink, void* user);
/// @}

/// @name Dictionary
/// @{

/// Number of defined commands; 0 before tl_initialize.
TL_API int32_t tl_command_count(void);
/// Name of the command at index (0 .. tl_command_count() - 1, in ascending
/// byte order) into buffer. 0 for an index out of range or a small buffer.
TL_API int tl_command_name_at(int32_t index, char* buffer, size_t capacity, size_t* length);

/// What a command's definition says, beyond its parameters and symbols. The
/// host sets struct_size to sizeof(tl_command_description) before the call,
/// so that the structure can grow.
typedef struct tl_command_description {
    uint32_t struct_size;               ///< sizeof(tl_command_description), set by the host.
    int32_t kind;                       ///< TL_KIND_TARN, TL_KIND_DIAG or TL_KIND_META.
    uint32_t major;                     ///< Tarn: the type code; Diag: the opcode.
    uint32_t minor;                     ///< Tarn: the minor code.
    uint32_t function;                  ///< Tarn: the function code.
    uint32_t opcode;                    ///< Diag: the opcode.
    uint32_t override_timeout_millisec; ///< The definition's own time-out; 0 for none.
    int32_t has_variable_length_data;   ///< 1 when the packet's length varies.
    int32_t parameter_count;            ///< Parameters, for tl_command_parameter_at.
    int32_t symbol_count;               ///< Symbols, for tl_command_symbol_at.
} tl_command_description;

/// Fills description for the named command. 0 for an unknown name or a
/// struct_size smaller than the first release's structure.
TL_API int tl_command_describe(const char* name, tl_command_description* description);
/// The parameter at index of the named command: its name into buffer, its
/// type ("INT8" ... "UINT64", "BYTES") into type_buffer (capacity 8 is
/// enough), and whether a request needs it. type_buffer and
/// required_for_request may be NULL.
TL_API int tl_command_parameter_at(const char* name, int32_t index, char* buffer, size_t capacity, size_t* length,
                                   char* type_buffer, size_t type_capacity, int* required_for_request);
/// The symbol at index of the named command: its name into buffer and its
/// number into value.
TL_API int tl_command_symbol_at(const char* name, int32_t index, char* buffer, size_t capacity, size_t* length,
                                int32_t* value);
/// The number of symbol of the named command (tl_command_symbol_at by name).
TL_API int tl_symbol_value(const char* command_name, const char* symbol, int32_t* value);
/// The C header text of the named command, or of every command when name is NULL.
TL_API int tl_header_text(const char* name, char* buffer, size_t capacity, size_t* length);
/// The full diagnostic dump of the named command's definition.
TL_API int tl_definition_dump(const char* name, char* buffer, size_t capacity, size_t* length);
/// The type code text of a parameter of the named command, as the C++ call
/// GetCommandParamTypeCodeString writes it.
TL_API int tl_parameter_type_code(const char* command_name, const char* parameter, char* buffer, size_t capacity,
                                  size_t* length);
/// @}

/// @name Commands
/// @{

/// A new command of a defined name, set up as a request (request 1) or a send
/// command (request 0); NULL with a message for an unknown name. Free it with
/// tl_command_free.
TL_API tl_command* tl_command_new(const char* name, int request);
/// A new, independent copy of command; NULL on failure.
TL_API tl_command* tl_command_copy(const tl_command* command);
/// Frees a command made by tl_command_new, tl_command_copy or
/// tl_command_new_unnamed; NULL is ignored. Commands handed to callbacks
/// belong to the library and are never freed by the host.
TL_API void tl_command_free(tl_command* command);
/// A new command without a name, for tl_command_parse; free it with tl_command_free.
TL_API tl_command* tl_command_new_unnamed(void);
/// Removes every parameter value.
TL_API int tl_command_clear(tl_command* command);
/// The command's name; valid while the command lives and keeps its name.
TL_API const char* tl_command_name(const tl_command* command);
/// Makes the command a request (request 1) or a send command (request 0).
TL_API int tl_command_set_request(tl_command* command, int request);
/// 1 when the command is a request; 0 for a send command (or NULL).
TL_API int tl_command_is_request(const tl_command* command);
/// The conduit id the command is executed through (0: the current conduit).
TL_API int tl_command_set_conduit_id(tl_command* command, int32_t conduit_id);
/// The command's conduit id; 0 for NULL.
TL_API int32_t tl_command_conduit_id(const tl_command* command);
/// The command's status, a TL_STATUS_ value; TL_STATUS_FAIL for NULL.
TL_API int32_t tl_command_status(const tl_command* command);
/// Sets the command's status.
TL_API int tl_command_set_status(tl_command* command, int32_t status);
/// The name of a status ("kTLSuccess" ...), for any number; never NULL.
TL_API const char* tl_status_name(int32_t status);

// Typed parameter values:
// tl_command_set_<type>(command, parameter, value) stores value with exactly
// that type; tl_command_get_<type>(command, parameter, &value) reads it back
// and answers 0 with a message when the parameter is not set or holds
// another type. Types: u8, i8, u16, i16, u32, i32, u64, i64.

/// Stores an unsigned 8-bit value.
TL_API int tl_command_set_u8(tl_command* command, const char* parameter, uint8_t value);
/// Stores a signed 8-bit value.
TL_API int tl_command_set_i8(tl_command* command, const char* parameter, int8_t value);
/// Stores an unsigned 16-bit value.
TL_API int tl_command_set_u16(tl_command* command, const char* parameter, uint16_t value);
/// Stores a signed 16-bit value.
TL_API int tl_command_set_i16(tl_command* command, const char* parameter, int16_t value);
/// Stores an unsigned 32-bit value.
TL_API int tl_command_set_u32(tl_command* command, const char* parameter, uint32_t value);
/// Stores a signed 32-bit value.
TL_API int tl_command_set_i32(tl_command* command, const char* parameter, int32_t value);
/// Stores an unsigned 64-bit value.
TL_API int tl_command_set_u64(tl_command* command, const char* parameter, uint64_t value);
/// Stores a signed 64-bit value.
TL_API int tl_command_set_i64(tl_command* command, const char* parameter, int64_t value);
/// Reads an unsigned 8-bit value.
TL_API int tl_command_get_u8(const tl_command* command, const char* parameter, uint8_t* value);
/// Reads a signed 8-bit value.
TL_API int tl_command_get_i8(const tl_command* command, const char* parameter, int8_t* value);
/// Reads an unsigned 16-bit value.
TL_API int tl_command_get_u16(const tl_command* command, const char* parameter, uint16_t* value);
/// Reads a signed 16-bit value.
TL_API int tl_command_get_i16(const tl_command* command, const char* parameter, int16_t* value);
/// Reads an unsigned 32-bit value.
TL_API int tl_command_get_u32(const tl_command* command, const char* parameter, uint32_t* value);
/// Reads a signed 32-bit value.
TL_API int tl_command_get_i32(const tl_command* command, const char* parameter, int32_t* value);
/// Reads an unsigned 64-bit value.
TL_API int tl_command_get_u64(const tl_command* command, const char* parameter, uint64_t* value);
/// Reads a signed 64-bit value.
TL_API int tl_command_get_i64(const tl_command* command, const char* parameter, int64_t* value);

/// Sets a parameter by a symbol of its definition; the number is looked up
/// when the command is compiled.
TL_API int tl_command_set_symbol(tl_command* command, const char* parameter, const char* symbol);
/// The symbol a parameter was set by, into buffer; 0 when it was not set by one.
TL_API int tl_command_get_symbol(const tl_command* command, const char* parameter, char* buffer, size_t capacity,
                                 size_t* length);
/// Stores size bytes (data may be NULL when size is 0) as a byte stream.
TL_API int tl_command_set_bytes(tl_command* command, const char* parameter, const uint8_t* data, size_t size);
/// Copies a byte stream into buffer; size receives its length, also when
/// the buffer is too small (then 0 is answered and nothing is copied).
TL_API int tl_command_get_bytes(const tl_command* command, const char* parameter, uint8_t* buffer, size_t capacity,
                                size_t* size);
/// 1 when the parameter holds a value.
TL_API int tl_command_is_set(const tl_command* command, const char* parameter);
/// The command as one statement of parsable text into buffer.
TL_API int tl_command_to_text(const tl_command* command, char* buffer, size_t capacity, size_t* length);
/// Reads "NAME {PARAMETER TYPE VALUE} ." (the text after "send" or "request")
/// into command, replacing its name and parameters; 0 when the text cannot be
/// read.
TL_API int tl_command_parse(tl_command* command, const char* text);
/// The command's diagnostic dump into buffer.
TL_API int tl_command_dump(const tl_command* command, char* buffer, size_t capacity, size_t* length);
/// 1 when the parameter was set by exactly that symbol or holds its number.
TL_API int tl_command_param_equals_symbol(const tl_command* command, const char* parameter, const char* symbol);
/// @}

/// @name Compilation and execution
/// @{

/// Compiles command into its packet in buffer; size receives the packet's
/// length, also when the buffer is too small. 0 when it cannot be compiled
/// (the message names the status) or does not fit. Parameters set by symbol
/// get the symbol's number written into the command, as in C++.
TL_API int tl_compile(const tl_command* command, uint8_t* buffer, size_t capacity, size_t* size);
/// Reads a response packet into command's parameters and status. 1 when it
/// decompiled.
TL_API int tl_decompile(tl_command* command, const uint8_t* packet, size_t size);
/// Where a parameter's data lies in the command's compiled packet.
TL_API int tl_parameter_offset(const tl_command* command, const char* parameter, int64_t* offset);
/// Executes command through its conduit; 1 when it executed with success.
/// The command's status tells the outcome either way.
TL_API int tl_execute(tl_command* command);
/// Sends a compiled packet of the named command through the current conduit
/// and copies the answer into response; response_size receives its length,
/// also when the buffer is too small. 1 when the exchange succeeded and the
/// answer fits.
TL_API int tl_execute_packet(const char* command_name, const uint8_t* request, size_t request_size, uint8_t* response,
                             size_t capacity, size_t* response_size, uint32_t timeout_millisec);
/// Writes every execution from now on into the trace log at path.
TL_API int tl_open_trace_log(const char* path);
/// Closes the trace log.
TL_API int tl_close_trace_log(void);
/// @}

/// @name Conduits
/// @{

/// What a host conduit does, as callbacks on the host's user pointer. The
/// library calls them while it executes, on the executing thread.
typedef struct tl_conduit_callbacks {
    uint32_t struct_size; ///< sizeof(tl_conduit_callbacks), set by the host.
    void* user;           ///< Handed to every callback.
    /// Sends request_size bytes of the named command (command_name may be
    /// "" for a raw packet) and writes the answer into response (capacity
    /// TL_MAX_PACKET_SIZE), its length into response_size. 1 when an answer
    /// came. Required.
    int (*transmit)(void* user, const char* command_name, const uint8_t* request, size_t request_size,
                    uint8_t* response, size_t capacity, size_t* response_size, uint32_t timeout_millisec);
    /// Told of each command that executed with success. May be NULL.
    void (*command_succeeded)(void* user, tl_command* command);
    /// Locks the conduit; must be re-entrant for its own thread. May be NULL
    /// (no locking: executions must then come from one thread).
    void (*lock)(void* user);
    /// Unlocks the conduit. May be NULL when lock is.
    void (*unlock)(void* user);
} tl_conduit_callbacks;

/// A conduit that calls the host's callbacks (copied; user is kept, never
/// freed). NULL when transmit is missing. Free it with tl_conduit_free once
/// it is removed.
TL_API tl_conduit* tl_conduit_new(const tl_conduit_callbacks* callbacks);
/// Frees a conduit of any kind; NULL is ignored. Remove it from the library first.
TL_API void tl_conduit_free(tl_conduit* conduit);
/// Puts conduit into the table under conduit_id and makes it current.
TL_API int tl_install_conduit(tl_conduit* conduit, int32_t conduit_id);
/// Erases the table's entry of conduit_id; clears the current conduit when it is conduit.
TL_API int tl_remove_conduit(tl_conduit* conduit, int32_t conduit_id);
/// Makes conduit current and detects the hardware behind it.
TL_API int tl_override_conduit(tl_conduit* conduit);
/// The current conduit; NULL when there is none.
TL_API tl_conduit* tl_current_conduit(void);
/// The conduit installed under conduit_id; NULL when there is none.
TL_API tl_conduit* tl_conduit_by_id(int32_t conduit_id);
/// Number of installed conduits.
TL_API int32_t tl_conduit_count(void);
/// Sends a packet through one conduit directly, not through the library's
/// execution, as tl_conduit_callbacks::transmit is called. For hosts whose
/// own conduit passes packets on to another one.
TL_API int tl_conduit_transmit(tl_conduit* conduit, const char* command_name, const uint8_t* request,
                               size_t request_size, uint8_t* response, size_t capacity, size_t* response_size,
                               uint32_t timeout_millisec);
/// Tells one conduit that command executed with success, as the library does.
TL_API int tl_conduit_command_succeeded(tl_conduit* conduit, tl_command* command);
/// Takes one conduit's lock, as the library does around an execution.
TL_API int tl_conduit_lock(tl_conduit* conduit);
/// Releases one conduit's lock.
TL_API int tl_conduit_unlock(tl_conduit* conduit);
/// @}

/// @name Listeners
/// @{

/// Callbacks that watch or stand in for executions; each one may be NULL.
typedef struct tl_listener_callbacks {
    uint32_t struct_size; ///< sizeof(tl_listener_callbacks), set by the host.
    void* user;           ///< Handed to every callback.
    /// After compilation: set *proceed to 0 to stop the execution, then
    /// *succeed_if_stopped to 1 to have it count as a success.
    void (*compiled)(void* user, tl_command* command, int* proceed, int* succeed_if_stopped);
    /// Before transmission: set *proceed to 0 to send nothing; set
    /// *use_response to 1 and write response (capacity TL_MAX_PACKET_SIZE)
    /// and response_size to answer in the hardware's place.
    void (*about_to_transmit)(void* user, tl_command* command, const uint8_t* request, size_t request_size,
                              uint8_t* response, size_t capacity, size_t* response_size, int* proceed,
                              int* use_response);
    /// The order among transmit listeners: higher first.
    int32_t transmit_priority;
    /// After execution, whatever its outcome.
    void (*executed)(void* user, tl_command* command);
} tl_listener_callbacks;

/// Installs the listeners whose callbacks are set; a handle for
/// tl_listener_remove, NULL on failure.
TL_API tl_listener* tl_listener_install(const tl_listener_callbacks* callbacks);
/// Removes the listeners and frees the handle; NULL is ignored.
TL_API int tl_listener_remove(tl_listener* listener);
/// @}

/// @name Capability questions
/// @{

/// A new, empty list of conditions; free it with tl_conditions_free.
TL_API tl_conditions* tl_conditions_new(void);
/// Frees a condition list; NULL is ignored.
TL_API void tl_conditions_free(tl_conditions* conditions);
/// Adds (command, parameter) = value.
TL_API int tl_conditions_add_integer(tl_conditions* conditions, const char* command, const char* parameter,
                                     int32_t value);
/// Adds (command, parameter) = the symbol's number.
TL_API int tl_conditions_add_symbol(tl_conditions* conditions, const char* command, const char* parameter,
                                    const char* symbol);

/// The signatures of the capability questions, one per kind. Each asks the
/// host's interceptor, then the set of conduit base id conduit_id (0: the
/// attached hardware), then the current set; conditions may be NULL.
/// Boolean questions answer 1 or 0; integer and string questions answer 1
/// when the value was found.
#define TL_CAPS_SIGNATURE_Boolean(name) int tl_caps_##name(const tl_conditions* conditions, int32_t conduit_id)
/// An integer question.
#define TL_CAPS_SIGNATURE_Integer(name) \
    int tl_caps_##name(int32_t* value, const tl_conditions* conditions, int32_t conduit_id)
/// A string question: the value into buffer, as text is written everywhere.
#define TL_CAPS_SIGNATURE_String(name)                                                                 \
    int tl_caps_##name(char* buffer, size_t capacity, size_t* length, const tl_conditions* conditions, \
                       int32_t conduit_id)
/// Declares one question: tl_caps_GetMaxAudioChannels, tl_caps_GetSupportsHD, ...
#define TARNLINK_HWCAPS_FUNCTION(name, key, kind) TL_API TL_CAPS_SIGNATURE_##kind(name);
#include "tarnlink/TarnHWCapsTable.h"
#undef TARNLINK_HWCAPS_FUNCTION

/// Asks a boolean question by its property key ("IsHDSupported") or its
/// function name ("GetSupportsHD"): *answer receives 1 or 0. 0 for a name
/// that is no boolean question.
TL_API int tl_caps_ask_boolean(const char* name, int* answer, const tl_conditions* conditions, int32_t conduit_id);
/// Asks an integer question by key or function name.
TL_API int tl_caps_ask_integer(const char* name, int32_t* value, const tl_conditions* conditions, int32_t conduit_id);
/// Asks a string question by key or function name.
TL_API int tl_caps_ask_string(const char* name, char* buffer, size_t capacity, size_t* length,
                              const tl_conditions* conditions, int32_t conduit_id);

/// The capability set registered for hardware_type; NULL for a type with no
/// set. Free it with tl_caps_set_free.
TL_API tl_caps_set* tl_caps_set_new(const char* hardware_type);
/// Frees a capability set handle; NULL is ignored.
TL_API void tl_caps_set_free(tl_caps_set* caps);
/// 1 when the set defines property (under conditions; NULL for none).
TL_API int tl_caps_set_has(const tl_caps_set* caps, const char* property, const tl_conditions* conditions);
/// The integer value of property.
TL_API int tl_caps_set_integer(const tl_caps_set* caps, const char* property, int32_t* value,
                               const tl_conditions* conditions);
/// The text value of property into buffer.
TL_API int tl_caps_set_string(const tl_caps_set* caps, const char* property, char* buffer, size_t capacity,
                              size_t* length, const tl_conditions* conditions);
/// Number of properties of the set.
TL_API int tl_caps_set_property_count(const tl_caps_set* caps, const tl_conditions* conditions, size_t* count);
/// The name of the property at index into buffer.
TL_API int tl_caps_set_property_name_at(const tl_caps_set* caps, size_t index, char* buffer, size_t capacity,
                                        size_t* length, const tl_conditions* conditions);
/// @}

/// @name Definition file checksums
/// @{

/// Stamps a checksum trailer on every .tcd file of directory.
TL_API int tl_generate_crcs(const char* directory);
/// 1 when every .tcd file of "./" and of directory (NULL: "./" only) verifies.
TL_API int tl_verify_crcs(const char* directory);
/// @}

#ifdef __cplusplus
}
#endif

#endif
