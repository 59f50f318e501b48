"""Ctrl+C while the main thread waits for a device that answers after 5 s."""

import os
import signal
import threading
import time

import tarnlink

with tarnlink.Library():
    device = tarnlink.VirtualDevice()
    tarnlink.install_conduit(device, 1, detect=False)
    device.inject_fault(tarnlink.Fault.DELAY, count=1, delay_ms=5000)
    threading.Timer(0.3, os.kill, (os.getpid(), signal.SIGINT)).start()
    started = time.monotonic()
    try:
        tarnlink.execute(tarnlink.Command("SampleRate", SampleRate="SR_48000Hz"))
        print("not interrupted")
    except KeyboardInterrupt:
        print(f"interrupted after {time.monotonic() - started:.1f} s", flush=True)
print("left the library")
