#ifndef TARNLINK_C_TARNLINK_VIRTUAL_H
#define TARNLINK_C_TARNLINK_VIRTUAL_H

/// @file tarnlink_virtual.h
/// @brief The C interface of the virtual device library, tarnlink_virtual: a
/// conduit that behaves like a box of a chosen hardware type.
///
///     tl_conduit* box = tl_virtual_device_new("StudioBox");
///     tl_install_conduit(box, 1);
///     tl_override_conduit(box);
///     ...
///     tl_remove_conduit(box, 1);
///     tl_conduit_free(box);
///
/// The conventions are those of tarnlink.h. Every function is safe to call
/// from several threads; a device's lock is re-entrant. The tl_virtual_device_
/// functions fail with a message for a conduit that is no virtual device.

#include "tarnlink/tarnlink.h"

/// Marks the functions of this header as exported from (or imported from) the
/// virtual device library.
#if defined(_WIN32)
#    if defined(TARNLINK_BUILDING_VIRTUAL_DEVICE)
#        define TL_VIRTUAL_API __declspec(dllexport)
#    else
#        define TL_VIRTUAL_API __declspec(dllimport)
#    endif
#else
#    define TL_VIRTUAL_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/// The packets a virtual device exchanged, taken from its log.
typedef struct tl_packet_log tl_packet_log;

/// A virtual device of hardware_type (what it answers to identification;
/// NULL: an empty type). Free it with tl_conduit_free once it is removed.
TL_VIRTUAL_API tl_conduit* tl_virtual_device_new(const char* hardware_type);
/// Changes the hardware type the device answers with.
TL_VIRTUAL_API int tl_virtual_device_set_hardware_type(tl_conduit* device, const char* hardware_type);
/// Adds a sub-component ("HD Board", "Codec Module : ID 0x7"); they answer in the order added.
TL_VIRTUAL_API int tl_virtual_device_add_subcomponent(tl_conduit* device, const char* type_id);
/// Removes every sub-component.
TL_VIRTUAL_API int tl_virtual_device_clear_subcomponents(tl_conduit* device);
/// A TL_FAULT_ value hits the next command_count packets, whatever their command.
TL_VIRTUAL_API int tl_virtual_device_inject_fault(tl_conduit* device, int32_t fault, uint32_t command_count,
                                                  uint32_t delay_millisec);
/// A TL_FAULT_ value hits every packet of the named command until cleared.
TL_VIRTUAL_API int tl_virtual_device_inject_fault_for_command(tl_conduit* device, const char* command_name,
                                                              int32_t fault, uint32_t delay_millisec);
/// Clears every planned fault.
TL_VIRTUAL_API int tl_virtual_device_clear_faults(tl_conduit* device);
/// Forgets every stored value and meta sequence (call it after the dictionary was reloaded).
TL_VIRTUAL_API int tl_virtual_device_clear_stored_data(tl_conduit* device);

/// The device's log so far, leaving it empty; free it with tl_packet_log_free.
TL_VIRTUAL_API tl_packet_log* tl_virtual_device_take_log(tl_conduit* device);
/// Frees a packet log; NULL is ignored.
TL_VIRTUAL_API void tl_packet_log_free(tl_packet_log* log);
/// Number of exchanges in the log; 0 for NULL.
TL_VIRTUAL_API size_t tl_packet_log_count(const tl_packet_log* log);
/// The command name of exchange index; valid until the log is freed. NULL for an index out of range.
TL_VIRTUAL_API const char* tl_packet_log_command_name(const tl_packet_log* log, size_t index);
/// The request packet of exchange index and its size; valid until the log is
/// freed. NULL for an index out of range (and for an empty packet).
TL_VIRTUAL_API const uint8_t* tl_packet_log_request(const tl_packet_log* log, size_t index, size_t* size);
/// The response packet of exchange index and its size, as for the request.
TL_VIRTUAL_API const uint8_t* tl_packet_log_response(const tl_packet_log* log, size_t index, size_t* size);
/// 1 when the exchange's Transmit succeeded.
TL_VIRTUAL_API int tl_packet_log_transmitted(const tl_packet_log* log, size_t index);

#ifdef __cplusplus
}
#endif

#endif
