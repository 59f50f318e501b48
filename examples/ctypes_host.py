#!/usr/bin/env python3
"""A host in another language: Python's standard ctypes over the C interface.

Runs a session script (examples/session.tarn by default) against a virtual
studio box and prints what `tarnlink run` prints for it:

    python3 examples/ctypes_host.py --library-dir build/default examples/session.tarn

The pybind11 module `tarnlink` stays the way to use TarnLink from Python; this
example shows what any language with a C foreign-function interface does.
"""

import argparse
import ctypes
import ctypes.util
import os
import sys

SHOWN_PACKET_BYTES = 48
SHOWN_STATEMENT_LENGTH = 120
SHOWN_STREAM_TEXT = 80
SHOWN_STREAM_BYTES = 24
TYPE_COLUMN_WIDTH = 6
NAME_CAPACITY = 256
BLANKS = " \t\r\n\v\f"
PRINTABLE = set(range(0x20, 0x7F))

INTEGER_TYPES = {
    "UINT8": ("u8", ctypes.c_uint8),
    "INT8": ("i8", ctypes.c_int8),
    "UINT16": ("u16", ctypes.c_uint16),
    "INT16": ("i16", ctypes.c_int16),
    "UINT32": ("u32", ctypes.c_uint32),
    "INT32": ("i32", ctypes.c_int32),
    "UINT64": ("u64", ctypes.c_uint64),
    "INT64": ("i64", ctypes.c_int64),
}


class CommandDescription(ctypes.Structure):
    _fields_ = [(name, ctypes.c_uint32 if unsigned else ctypes.c_int32) for name, unsigned in (
        ("struct_size", True), ("kind", False), ("major", True), ("minor", True), ("function", True),
        ("opcode", True), ("override_timeout_millisec", True), ("has_variable_length_data", False),
        ("parameter_count", False), ("symbol_count", False))]


def load_from(directory, name):
    if directory:
        return ctypes.CDLL(os.path.join(directory, name))
    return ctypes.CDLL(ctypes.util.find_library(name[3:-3]) or name)


def load_libraries(library_dir):
    """The core library and the virtual device's, with the signatures used here."""
    core = load_from(library_dir, "libtarnlink.so")
    nested = os.path.join(library_dir, "virtual_device") if library_dir else None
    box = load_from(nested if nested and os.path.isdir(nested) else library_dir, "libtarnlink_virtual.so")
    p, c_int, size_t = ctypes.c_void_p, ctypes.c_int, ctypes.c_size_t
    size_p = ctypes.POINTER(size_t)
    signatures = {
        "tl_initialize": (c_int, []),
        "tl_terminate": (c_int, []),
        "tl_last_error": (ctypes.c_char_p, []),
        "tl_command_new_unnamed": (p, []),
        "tl_command_free": (None, [p]),
        "tl_command_parse": (c_int, [p, ctypes.c_char_p]),
        "tl_command_set_request": (c_int, [p, c_int]),
        "tl_command_is_request": (c_int, [p]),
        "tl_command_name": (ctypes.c_char_p, [p]),
        "tl_command_status": (ctypes.c_int32, [p]),
        "tl_status_name": (ctypes.c_char_p, [ctypes.c_int32]),
        "tl_execute": (c_int, [p]),
        "tl_command_describe": (c_int, [ctypes.c_char_p, ctypes.POINTER(CommandDescription)]),
        "tl_command_parameter_at": (c_int, [ctypes.c_char_p, ctypes.c_int32, ctypes.c_char_p, size_t, size_p,
                                            ctypes.c_char_p, size_t, ctypes.POINTER(c_int)]),
        "tl_command_is_set": (c_int, [p, ctypes.c_char_p]),
        "tl_command_get_symbol": (c_int, [p, ctypes.c_char_p, ctypes.c_char_p, size_t, size_p]),
        "tl_command_get_bytes": (c_int, [p, ctypes.c_char_p, ctypes.c_void_p, size_t, size_p]),
        "tl_install_conduit": (c_int, [p, ctypes.c_int32]),
        "tl_remove_conduit": (c_int, [p, ctypes.c_int32]),
        "tl_override_conduit": (c_int, [p]),
        "tl_conduit_free": (None, [p]),
    }
    for suffix, integer in INTEGER_TYPES.values():
        signatures["tl_command_get_" + suffix] = (c_int, [p, ctypes.c_char_p, ctypes.POINTER(integer)])
    for name, (result, arguments) in signatures.items():
        function = getattr(core, name)
        function.restype, function.argtypes = result, arguments
    bytes_p = ctypes.POINTER(ctypes.c_uint8)
    for name, result, arguments in (
            ("tl_virtual_device_new", p, [ctypes.c_char_p]),
            ("tl_virtual_device_take_log", p, [p]),
            ("tl_packet_log_free", None, [p]),
            ("tl_packet_log_count", size_t, [p]),
            ("tl_packet_log_command_name", ctypes.c_char_p, [p, size_t]),
            ("tl_packet_log_request", bytes_p, [p, size_t, size_p]),
            ("tl_packet_log_response", bytes_p, [p, size_t, size_p])):
        function = getattr(box, name)
        function.restype, function.argtypes = result, arguments
    return core, box


class Statement:
    def __init__(self, start, body, end, line, request):
        self.start, self.body, self.end, self.line, self.request = start, body, end, line, request


class ScriptReader:
    """The statements of a script: [tarn] send|request NAME {PARAMETER TYPE VALUE} . [;]"""

    def __init__(self, text):
        self.text = text
        self.position = 0

    def skip_blanks(self):
        while self.position < len(self.text) and self.text[self.position] in BLANKS:
            self.position += 1

    def word(self):
        self.skip_blanks()
        start = self.position
        while self.position < len(self.text) and self.text[self.position] not in BLANKS:
            self.position += 1
        return self.text[start:self.position]

    def skip_byte_stream(self):
        count = self.word()
        if not count.isdigit() or (int(count) > 0 and self.position + 1 + int(count) > len(self.text)):
            raise ValueError("a byte stream cannot be read")
        if int(count) > 0:
            self.position += 1 + int(count)

    def next(self):
        while True:
            self.skip_blanks()
            if self.position >= len(self.text):
                return None
            if self.text[self.position] != "#":
                break
            end = self.text.find("\n", self.position)
            self.position = len(self.text) if end < 0 else end
        start = self.position
        direction = self.word()
        if direction == "tarn":
            direction = self.word()
        if direction not in ("send", "request"):
            raise ValueError("expected 'send' or 'request'")
        body = self.position
        self.word()
        while True:
            parameter = self.word()
            if parameter == "":
                raise ValueError("the statement has no closing '.'")
            if parameter == ".":
                break
            if self.word() == "BYTES":
                self.skip_byte_stream()
            elif self.word() == "":
                raise ValueError("the statement has no closing '.'")
        end = self.position
        self.skip_blanks()
        if self.text.startswith(";", self.position):
            self.position += 1
        line = self.text.count("\n", 0, start) + 1
        return Statement(start, body, end, line, direction == "request")

    def shown(self, statement):
        collapsed = " ".join(self.text[statement.start:statement.end].split())
        printable = "".join(c if ord(c) in PRINTABLE else "." for c in collapsed)
        if len(printable) > SHOWN_STATEMENT_LENGTH:
            return printable[:SHOWN_STATEMENT_LENGTH] + "..."
        return printable


def hex_text(data, limit):
    text = " ".join("%02X" % byte for byte in data[:limit])
    return text + (" ... (%d bytes)" % len(data) if len(data) > limit else "")


class Host:
    def __init__(self, core, box):
        self.core, self.box = core, box

    def error(self):
        return self.core.tl_last_error().decode()

    def exchanges(self, device, command_name):
        log = self.box.tl_virtual_device_take_log(device)
        count = self.box.tl_packet_log_count(log)
        lines = [] if count else ["    (nothing sent)"]
        for index in range(count):
            name = self.box.tl_packet_log_command_name(log, index).decode()
            if name != command_name:
                lines.append("    " + name)
            for label, read in (("request ", self.box.tl_packet_log_request),
                                ("response", self.box.tl_packet_log_response)):
                size = ctypes.c_size_t(0)
                data = read(log, index, ctypes.byref(size))
                lines.append("    %s  %s" % (label, hex_text(bytes(data[:size.value]) if size.value else b"",
                                                            SHOWN_PACKET_BYTES)))
        self.box.tl_packet_log_free(log)
        return lines

    def value_text(self, command, name, type_name):
        symbol = ctypes.create_string_buffer(NAME_CAPACITY)
        if self.core.tl_command_get_symbol(command, name, symbol, NAME_CAPACITY, None):
            return "SYMBOL " + symbol.value.decode()
        if type_name == "BYTES":
            return self.bytes_text(command, name)
        suffix, integer = INTEGER_TYPES.get(type_name, (None, None))
        value = integer() if integer else None
        if suffix and getattr(self.core, "tl_command_get_" + suffix)(command, name, ctypes.byref(value)):
            return str(value.value)
        return "(not readable as its type)"

    def bytes_text(self, command, name):
        size = ctypes.c_size_t(0)
        self.core.tl_command_get_bytes(command, name, None, 0, ctypes.byref(size))
        if size.value == 0:
            return "(0 bytes)"
        buffer = ctypes.create_string_buffer(size.value)
        if not self.core.tl_command_get_bytes(command, name, buffer, size.value, ctypes.byref(size)):
            return "(not readable as its type)"
        data = buffer.raw[:size.value]
        if all(byte in PRINTABLE for byte in data) and len(data) <= SHOWN_STREAM_TEXT:
            return '"%s" (%d bytes)' % (data.decode("ascii"), len(data))
        shown = hex_text(data[:SHOWN_STREAM_BYTES], SHOWN_STREAM_BYTES)
        return shown + (" ..." if len(data) > SHOWN_STREAM_BYTES else "") + " (%d bytes)" % len(data)

    def parameter_lines(self, command):
        command_name = self.core.tl_command_name(command)
        description = CommandDescription(struct_size=ctypes.sizeof(CommandDescription))
        if not self.core.tl_command_describe(command_name, ctypes.byref(description)):
            return []
        parameters = []
        for index in range(description.parameter_count):
            name = ctypes.create_string_buffer(NAME_CAPACITY)
            type_name = ctypes.create_string_buffer(8)
            if self.core.tl_command_parameter_at(command_name, index, name, NAME_CAPACITY, None, type_name, 8, None):
                parameters.append((name.value, type_name.value.decode()))
        width = max((len(name) for name, _ in parameters), default=0)
        return ["    %s  %s  %s" % (name.decode().ljust(width), type_name.ljust(TYPE_COLUMN_WIDTH),
                                    self.value_text(command, name, type_name))
                for name, type_name in parameters if self.core.tl_command_is_set(command, name)]

    def run(self, text):
        core, box = self.core, self.box
        device = box.tl_virtual_device_new(b"StudioBox")
        if not core.tl_install_conduit(device, 1) or not core.tl_override_conduit(device):
            raise RuntimeError(self.error())
        box.tl_packet_log_free(box.tl_virtual_device_take_log(device))
        command = core.tl_command_new_unnamed()
        reader = ScriptReader(text)
        lines, executed, failed = [], 0, 0
        while True:
            statement = reader.next()
            if statement is None:
                break
            if executed:
                lines.append("")
            lines.append("[%d] %s" % (statement.line, reader.shown(statement)))
            executed += 1
            body = text[statement.body:statement.end].encode("latin-1")
            if not core.tl_command_parse(command, body) or not core.tl_command_set_request(command,
                                                                                         int(statement.request)):
                lines.append("    error     " + self.error())
                failed += 1
                continue
            succeeded = core.tl_execute(command)
            lines += self.exchanges(device, core.tl_command_name(command).decode())
            lines.append("    status    " + core.tl_status_name(core.tl_command_status(command)).decode())
            if succeeded and core.tl_command_is_request(command):
                lines += self.parameter_lines(command)
            failed += 0 if succeeded else 1
        lines += ["", "%d %s, %d succeeded, %d failed" % (
            executed, "command" if executed == 1 else "commands", executed - failed, failed)]
        core.tl_command_free(command)
        core.tl_remove_conduit(device, 1)
        core.tl_conduit_free(device)
        return lines, failed


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("script", nargs="?", default="examples/session.tarn")
    parser.add_argument("--library-dir", help="where libtarnlink.so (and virtual_device/ or libtarnlink_virtual.so) are")
    arguments = parser.parse_args()
    core, box = load_libraries(arguments.library_dir)
    with open(arguments.script, encoding="latin-1") as script:
        text = script.read()
    if not core.tl_initialize():
        sys.exit("error: " + core.tl_last_error().decode())
    try:
        lines, failed = Host(core, box).run(text)
    finally:
        core.tl_terminate()
    print("\n".join(lines))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
