"""Devices over TCP (when the network library is built), and the installed module."""

import os
import pathlib
import re
import subprocess
import sys
import threading

import pytest

import tarnlink

SOURCE_DIR = pathlib.Path(os.environ.get("TARNLINK_SOURCE_DIR", pathlib.Path(__file__).parents[2]))

needs_network = pytest.mark.skipif(not hasattr(tarnlink, "TcpConduit"), reason="built without the network library")


@pytest.fixture
def served_box(library):
    with tarnlink.DeviceServer(tarnlink.VirtualDevice(hardware="StudioBox"), port=0) as server:
        yield server


@needs_network
def test_a_session_through_a_tcp_conduit(served_box):
    box = tarnlink.TcpConduit(f"tcp://127.0.0.1:{served_box.port}")
    tarnlink.install_conduit(box, 1)
    assert tarnlink.caps.GetPeripheralName() == "Studio Box"
    tarnlink.execute(tarnlink.Command("AudioHostMonitorChanGain", Input=1, Output=2, Gain=-600))
    answer = tarnlink.execute(tarnlink.Command.request("AudioHostMonitorChanGain", Input=1, Output=2))
    assert answer["Gain"] == -600 and box.is_connected and box.last_error == ""


@needs_network
def test_tcp_conduit_failures(library):
    with pytest.raises(ValueError):
        tarnlink.TcpConduit("http://127.0.0.1:7300")
    with tarnlink.DeviceServer(tarnlink.VirtualDevice(), port=0) as server:
        port = server.port
    box = tarnlink.TcpConduit("127.0.0.1", port)  # nobody listens there any more
    tarnlink.install_conduit(box, 1, detect=False)
    with pytest.raises(tarnlink.TransmitError, match="kTLTransmitFailure") as raised:
        tarnlink.execute(tarnlink.Command("SampleRate", SampleRate="SR_48000Hz"))
    assert box.last_error != "" and raised.value.conduit_error == box.last_error
    assert str(raised.value).endswith(f"the packet could not be sent ({box.last_error})")
    for bad_port, error in ((70000, OverflowError), ("7300", TypeError)):
        with pytest.raises(error, match="port"):
            tarnlink.TcpConduit("127.0.0.1", bad_port)


@needs_network
def test_a_server_in_the_same_process_answers_a_detection(library):
    device = tarnlink.VirtualDevice(hardware="StudioBox")

    class Relay(tarnlink.Conduit):
        def transmit(self, request, timeout_ms):
            return device.transmit(request, timeout_ms)

    with tarnlink.DeviceServer(Relay(), port=0) as server:
        box = tarnlink.TcpConduit("127.0.0.1", server.port)
        box.default_timeout_ms = 60000  # a detection waiting for the module's lock would wait this long
        tarnlink.install_conduit(box, 1)
        assert tarnlink.caps.GetPeripheralName() == "Studio Box"
        tarnlink.remove_conduit(box, 1)


@needs_network
def test_a_server_answers_only_while_the_library_is_loaded():
    server = tarnlink.DeviceServer(tarnlink.VirtualDevice(), port=0)
    with pytest.raises(RuntimeError, match="the library is not loaded"):
        server.start()
    with tarnlink.Library():
        server.start()
        port = server.port
    with tarnlink.Library():  # the server ran on while the library was unloaded
        box = tarnlink.TcpConduit("127.0.0.1", port)
        tarnlink.install_conduit(box, 1)
        assert tarnlink.caps.GetPeripheralName() == "Studio Box"
        server.stop()


@needs_network
def test_stopping_a_server_whose_device_is_stuck_times_out(library):
    entered, release = threading.Event(), threading.Event()

    class Stuck(tarnlink.Conduit):
        def transmit(self, request, timeout_ms):
            entered.set()
            release.wait(30)
            return None

    server = tarnlink.DeviceServer(Stuck(), port=0)
    server.start()
    box = tarnlink.TcpConduit("127.0.0.1", server.port)
    client = threading.Thread(target=box.transmit, args=(bytes.fromhex("0B 0B 00 04 C0 00 00 00"), 30000))
    client.start()
    assert entered.wait(10)
    with pytest.raises(TimeoutError, match="the served device did not finish answering its packet in time"):
        server.stop(timeout=0.2)
    release.set()
    server.stop()
    client.join(30)
    assert not server.is_running and not client.is_alive()


@needs_network
def test_a_server_with_tokens_refuses_a_stranger_and_a_monitors_send(library, tmp_path):
    tokens = tmp_path / "tokens"
    tokens.write_text("control c-secret\nmonitor m-secret\n")
    with tarnlink.DeviceServer(tarnlink.VirtualDevice(), port=0, token_file=tokens) as server:
        url = f"tcp://127.0.0.1:{server.port}"
        stranger = tarnlink.TcpConduit(url)
        tarnlink.install_conduit(stranger, 1, detect=False)
        with pytest.raises(tarnlink.CommandError, match="kTLTransmitFailure"):
            tarnlink.execute(tarnlink.Command.request("AudioHostChanMute", HostChannel=5))
        assert stranger.last_error == f"the server at {url} needs a token"
        tarnlink.remove_conduit(stranger, 1)
        monitor = tarnlink.TcpConduit(url, token="m-secret")
        tarnlink.install_conduit(monitor, 1, detect=False)
        with pytest.raises(tarnlink.CommandError, match="kTLFail"):
            tarnlink.execute(tarnlink.Command("AudioHostChanMute", HostChannel=5, Mute=1))
        assert tarnlink.execute(tarnlink.Command.request("AudioHostChanMute", HostChannel=5))["Mute"] == 0
    with pytest.raises(RuntimeError, match="cannot read the token file"):
        tarnlink.DeviceServer(tarnlink.VirtualDevice(), port=0, token_file=str(tmp_path / "missing"))


@needs_network
def test_a_served_python_conduit_keeps_each_hosts_meta_transfers_whole(library, tmp_path):
    tool = os.environ.get("TARNLINK_TOOL")
    if tool is None:
        pytest.skip("TARNLINK_TOOL names no tool to run the hosts with")
    # Ten sessions in a row per host, so that the hosts' table uploads overlap.
    session = tmp_path / "sessions.tarn"
    session.write_text((SOURCE_DIR / "examples" / "session.tarn").read_text() * 10)
    device = tarnlink.VirtualDevice(hardware="StudioBox")

    class Relay(tarnlink.Conduit):
        def transmit(self, request, timeout_ms):
            return device.transmit(request, timeout_ms)

    with tarnlink.DeviceServer(Relay(), port=0) as server:
        url = f"tcp://127.0.0.1:{server.port}"
        hosts = [
            subprocess.Popen([tool, "--device", url, "run", str(session)], stdout=subprocess.PIPE, text=True)
            for _ in range(4)
        ]
        outputs = [host.communicate(timeout=120)[0] for host in hosts]
    for host, output in zip(hosts, outputs):
        assert host.returncode == 0, output
        assert output.rstrip().splitlines()[-1] == "160 commands, 160 succeeded, 0 failed"


def test_cmake_install_puts_an_importable_package_beside_its_libraries(tmp_path):
    binary_dir = os.environ.get("TARNLINK_BINARY_DIR")
    if binary_dir is None:
        pytest.skip("TARNLINK_BINARY_DIR names no build tree to install")
    subprocess.run(["cmake", "--install", binary_dir, "--prefix", str(tmp_path)], check=True, capture_output=True)
    modules = list(tmp_path.glob("lib/python3*/*-packages/tarnlink/_tarnlink*.so"))
    assert len(modules) == 1
    package = modules[0].parent
    assert all((package / name).is_file() for name in ("__init__.py", "__init__.pyi", "py.typed"))
    probe = ("import tarnlink\n"
             "with tarnlink.Library():\n"
             "    print(tarnlink.describe('SampleRate')['parameters'][0]['type'], tarnlink.__version__, tarnlink.__file__)\n")
    environment = dict(os.environ, PYTHONPATH=str(package.parent))
    result = subprocess.run([sys.executable, "-c", probe], env=environment, cwd=tmp_path, capture_output=True,
                            text=True, check=True)
    version = re.search(r"project\(TarnLink VERSION ([0-9.]+)", (SOURCE_DIR / "CMakeLists.txt").read_text()).group(1)
    assert result.stdout.startswith(f"UINT8 {version} {package}")
