"""The interpreter's exit and Ctrl+C, each in a process of its own: exit code
and output tell. TARNLINK_EXIT_REPEAT=20 runs every exit case 20 times."""

import os
import pathlib
import subprocess
import sys

import pytest

import tarnlink

SCRIPTS = pathlib.Path(__file__).parent / "scripts"
REPEAT = int(os.environ.get("TARNLINK_EXIT_REPEAT", "1"))
needs_network = pytest.mark.skipif(not hasattr(tarnlink, "TcpConduit"), reason="built without the network library")


def run_script(name, *arguments):
    environment = dict(os.environ, PYTHONPATH=os.pathsep.join(sys.path))
    return subprocess.run([sys.executable, str(SCRIPTS / name), *arguments], env=environment, capture_output=True,
                          text=True, timeout=60)


@needs_network
@pytest.mark.parametrize("run", range(REPEAT))
def test_exit_while_a_server_answers_through_python(run):
    result = run_script("exit_while_serving.py")
    assert (result.returncode, result.stdout) == (0, "leaving\n"), result.stderr
    assert "terminate" not in result.stderr and "Fatal" not in result.stderr


@pytest.mark.parametrize("run", range(REPEAT))
def test_ctrl_c_reaches_python_while_the_device_delays(run):
    result = run_script("interrupt_a_slow_execution.py")
    assert result.returncode == 0, result.stderr
    first, second = result.stdout.splitlines()
    assert first.startswith("interrupted after ") and second == "left the library"
    assert float(first.split()[2]) < 2.5  # the delay is 5 s: the interrupt did not wait for it


@pytest.mark.parametrize("wake", ["", "wake"])
@pytest.mark.parametrize("run", range(REPEAT))
def test_leaving_while_a_thread_is_stuck_times_out_and_can_be_interrupted(run, wake):
    result = run_script("leave_while_a_thread_is_stuck.py", wake)
    assert result.returncode == 0, result.stderr
    assert result.stdout.splitlines()[:3] == [
        "TimeoutError: commands still running in other threads did not end in time",
        "KeyboardInterrupt",
        "still loaded: True",
    ]
    assert "terminate" not in result.stderr and "Fatal" not in result.stderr
