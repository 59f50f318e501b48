"""What the module reads is checked as Command() checks it, and the module's
state stays one: conduits, the current conduit, trace logs, refusals."""

import logging
import pathlib
import threading

import pytest

import tarnlink

MUTE = "send AudioHostChanMute HostChannel UINT8 5 Mute SYMBOL AudioHostChan_MuteOn ."


@pytest.mark.parametrize(
    "text, error, reason",
    [
        ("send AudioHostChanMute HostChannel UINT8 999 .", ValueError, "a value that cannot be read"),
        ("send AudioHostChanMute HostChannel UINT8 -1 .", ValueError, "a value that cannot be read"),
        ("send AudioHostChanMute Loud UINT8 1 .", ValueError,
         "sets a parameter that is not one of AudioHostChanMute (its parameters: HostChannel, Mute)"),
        ("send AudioHostChanMute Mute SYMBOL AudioHostChan_Loud .", ValueError,
         "'AudioHostChan_Loud' is not a symbol of AudioHostChanMute"),
        ("request AudioHostChanMute HostChannel UINT8 5 Mute UINT8 1 .", ValueError,
         "Mute of AudioHostChanMute is answered by the hardware"),
        ("send SampleRate SampleRate SYMBOL SR_48000Hz . ; send", ValueError, "goes on after its closing '.' and ';'"),
        ("send NoSuchCommand .", ValueError, "no command of this name is defined: 'NoSuchCommand'"),
        ("send AudioHostChanMute HostChannel INT32 5 .", TypeError, "is UINT8 in the command text is not of that type"),
    ],
)
def test_parse_refuses_what_command_refuses_naming_the_statement(library, text, error, reason):
    with pytest.raises(error) as raised:
        tarnlink.Command.parse(text)
    assert reason in str(raised.value) and str(raised.value).endswith(f", in {text!r}")


def test_parse_reads_request_data_any_order_and_bytes(library):
    assert dict(tarnlink.Command.parse("send AudioHostChanMute Mute UINT8 1 HostChannel UINT8 5 . ;")) == {
        "HostChannel": 5, "Mute": 1}
    assert dict(tarnlink.Command.parse("request AudioHostChanMute HostChannel UINT8 5 .")) == {"HostChannel": 5}
    assert tarnlink.Command.parse(b"send LutUpload LutData BYTES 3 a\x80c .")["LutData"] == b"a\x80c"


def test_str_and_repr_are_safe_for_any_bytes_and_bounded(library):
    small = tarnlink.Command("LutUpload", LutData=b"\x80\x00")
    assert str(small) == "tarn send LutUpload LutData BYTES 2 \\x80\x00 . ;"
    assert repr(small) == "Command('LutUpload', LutData=b'\\x80\\x00')"
    assert tarnlink.Command.parse(small.text)["LutData"] == b"\x80\x00"  # text goes back to the same bytes
    large = tarnlink.Command("LutUpload", LutData=bytes(2560))
    assert repr(large) == "Command('LutUpload', LutData=b'" + "\\x00" * 32 + "'... (2560 bytes))"
    assert len(str(large)) < 1100 and str(large).endswith("... (2603 bytes)")
    assert tarnlink.Command.parse(large.text)["LutData"] == bytes(2560)


@pytest.mark.parametrize(
    "call",
    [
        lambda: tarnlink.Command("AudioHost\0ChanMute"),
        lambda: tarnlink.Command("AudioHostChanMute", Mute="AudioHostChan_MuteOn\0x"),
        lambda: tarnlink.VirtualDevice(hardware="Studio\0Box"),
        lambda: tarnlink.VirtualDevice(subcomponents=["HD\0Board"]),
        lambda: tarnlink.TraceLog("a\0b"),
        lambda: tarnlink.caps.GetMaxAudioChannels([("SampleRate", "SampleRate", "SR_96000Hz\0")]),
    ],
)
def test_a_nul_inside_a_name_is_refused(library, call):
    with pytest.raises(ValueError, match="NUL"):
        call()


def test_removing_the_current_conduit_leaves_one_consistent_state(library):
    first, second = tarnlink.VirtualDevice(), tarnlink.VirtualDevice()
    tarnlink.install_conduit(first, 1, detect=False)
    tarnlink.install_conduit(second, 2, detect=False)
    assert tarnlink.current_conduit() is second
    tarnlink.remove_conduit(second, 2)
    assert tarnlink.conduits() == {1: first} and tarnlink.current_conduit() is None
    with pytest.raises(RuntimeError, match="the current conduit was removed: install one or give the command a conduit_id"):
        tarnlink.execute(tarnlink.Command("SampleRate", SampleRate="SR_48000Hz"))


def test_refused_changes_inside_a_listener_change_nothing(device):
    outcomes = []
    extra = tarnlink.VirtualDevice()

    def change_inside(command):
        for change in (lambda: tarnlink.install_conduit(extra, 5), tarnlink.Library.close,
                       lambda: tarnlink.Library().open()):
            try:
                change()
            except RuntimeError as error:
                outcomes.append(str(error).split(" is not possible")[0])

    tarnlink.on_executed(change_inside)
    try:
        tarnlink.execute(tarnlink.Command("SampleRate", SampleRate="SR_48000Hz"))
    finally:
        tarnlink.remove_listener(change_inside)
    assert outcomes == ["installing a conduit", "unloading the library", "loading the library"]
    assert tarnlink.conduits() == {1: device} and tarnlink.commands()  # still loaded, extra not listed


def test_a_second_trace_log_is_refused_while_one_is_open(device, tmp_path):
    outer = tmp_path / "outer.trace"
    with tarnlink.TraceLog(outer):  # a pathlib.Path
        with pytest.raises(RuntimeError, match="a trace log is open already: " + str(outer)):
            tarnlink.TraceLog(tmp_path / "inner.trace").open()
        tarnlink.execute(tarnlink.Command("SampleRate", SampleRate="SR_48000Hz"))
    assert outer.read_text().endswith("tarn send SampleRate SampleRate SYMBOL SR_48000Hz . ;")
    assert not (tmp_path / "inner.trace").exists()


def test_capability_questions_wait_for_a_detection_in_progress(library):
    tarnlink.install_conduit(tarnlink.VirtualDevice(hardware="StudioBox"), 1, detect=False)
    answers = []

    def ask(index):
        answers.append(tarnlink.caps.GetPeripheralName())

    threads = [threading.Thread(target=ask, args=(index,)) for index in range(16)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join(60)
    assert answers == ["Studio Box"] * 16


def test_the_virtual_device_refuses_unknown_commands_and_needs_the_library(library):
    device = tarnlink.VirtualDevice()
    with pytest.raises(KeyError, match="no command of this name is defined: 'NoSuchCmd'"):
        device.inject_fault_for_command("NoSuchCmd", tarnlink.Fault.TIME_OUT)
    with pytest.raises(TypeError, match="fault: give a tarnlink.Fault, not int"):
        device.inject_fault(0)
    tarnlink.Library.close()
    with pytest.raises(RuntimeError, match="the library is not loaded"):
        device.transmit(bytes.fromhex("0B 0B 00 04 C0 00 00 00"))


def test_enums_are_int_enums_as_the_stub_says():
    assert [fault.name for fault in tarnlink.Fault] == [
        "TIME_OUT", "NOT_SUPPORTED", "TRANSMIT_FAILURE", "SHORT_ANSWER", "CORRUPT_ANSWER", "DELAY"]
    assert [int(verdict) for verdict in tarnlink.Verdict] == [0, 1, 2]
    stub = (pathlib.Path(tarnlink.__file__).parent / "__init__.pyi").read_text()
    assert "class Fault(enum.IntEnum):" in stub and "class Verdict(enum.IntEnum):" in stub


@pytest.mark.parametrize(
    "call, error, message",
    [
        (lambda: tarnlink.install_conduit(tarnlink.VirtualDevice(), 2**40), OverflowError,
         "conduit_id 1099511627776 is outside -2147483648..2147483647"),
        (lambda: tarnlink.install_conduit(tarnlink.VirtualDevice(), "1"), TypeError, "conduit_id: give an int, not str"),
        (lambda: tarnlink.caps.GetSupportsHD(conduit_id=2**31), OverflowError, "conduit_id 2147483648 is outside"),
        (lambda: tarnlink.Library(close_timeout=-1), ValueError, "a timeout is a number of seconds, 0 or more"),
    ],
)
def test_bad_arguments_get_clear_messages(library, call, error, message):
    with pytest.raises(error, match=message.replace("(", "\\(").replace(")", "\\)")):
        call()


def test_diagnostics_reach_the_logger_line_by_line(caplog, capfd, tmp_path):
    with caplog.at_level(logging.DEBUG, logger="tarnlink"):
        with tarnlink.Library(verbose=True):
            pass
        with pytest.raises(RuntimeError, match="could not be loaded"):
            tarnlink.Library(embedded_definitions=False, path=tmp_path / "none").open()
    records = [record for record in caplog.records if record.name == "tarnlink"]
    assert records and all("\n" not in record.getMessage() and record.getMessage() for record in records)
    assert {record.levelno for record in records} == {logging.DEBUG, logging.WARNING}
    assert capfd.readouterr().out == ""  # nothing on standard output


def test_the_packet_log_keeps_the_newest_within_its_limit(library):
    device = tarnlink.VirtualDevice(packet_log_limit=2)
    tarnlink.install_conduit(device, 1, detect=False)
    for channel in (1, 2, 3):
        tarnlink.execute(tarnlink.Command("AudioHostChanMute", HostChannel=channel, Mute=0))
    assert [exchange.request[-2] for exchange in device.packet_log()] == [2, 3]
    device.set_packet_log_limit(0)
    tarnlink.execute(tarnlink.Command("SampleRate", SampleRate="SR_48000Hz"))
    assert device.packet_log() == []


def test_unloading_closes_the_trace_log(tmp_path):
    with tarnlink.Library():
        tarnlink.TraceLog(tmp_path / "first.trace").open()
    with tarnlink.Library():
        with tarnlink.TraceLog(tmp_path / "second.trace"):
            pass
    assert (tmp_path / "second.trace").exists()


def test_the_stub_declares_every_public_name_of_the_package():
    import ast

    stub = ast.parse((pathlib.Path(tarnlink.__file__).parent / "__init__.pyi").read_text())
    declared = {node.name for node in stub.body if isinstance(node, (ast.ClassDef, ast.FunctionDef))}
    declared |= {target.id for node in stub.body if isinstance(node, (ast.Assign, ast.AnnAssign))
                 for target in (node.targets if isinstance(node, ast.Assign) else [node.target])
                 if isinstance(target, ast.Name)}
    public = {name for name in dir(tarnlink) if not name.startswith("_")} | {"__version__"}
    assert public - declared == set()
