"""Leaves the library while another thread is stuck in a Python conduit:
first with a time-out, then with Ctrl+C, then the interpreter exits."""

import os
import signal
import sys
import threading

import tarnlink

stuck = threading.Event()
never = threading.Event()


class Stuck(tarnlink.Conduit):
    def transmit(self, request: bytes, timeout_ms: int) -> "bytes | None":
        stuck.set()
        never.wait()
        return None


def execute_in_background() -> None:
    try:
        tarnlink.execute(tarnlink.Command("SampleRate", SampleRate="SR_48000Hz"))
    except Exception as error:
        print("background:", type(error).__name__, flush=True)


tarnlink.Library().open()
tarnlink.install_conduit(Stuck(), 1, detect=False)
threading.Thread(target=execute_in_background, daemon=True).start()
stuck.wait(10)
try:
    tarnlink.Library.close(timeout=0.2)
except TimeoutError as error:
    print("TimeoutError:", error, flush=True)
threading.Timer(0.3, os.kill, (os.getpid(), signal.SIGINT)).start()
try:
    tarnlink.Library.close(timeout=None)
except KeyboardInterrupt:
    print("KeyboardInterrupt", flush=True)
print("still loaded:", len(tarnlink.commands()) > 0, flush=True)
if len(sys.argv) > 1 and sys.argv[1] == "wake":
    threading.Timer(0.1, never.set).start()
