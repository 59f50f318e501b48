"""Leaves the interpreter while a device server answers through a Python
conduit and a client thread keeps sending to it."""

import threading

import tarnlink

library = tarnlink.Library()
library.open()
device = tarnlink.VirtualDevice(hardware="StudioBox")


class Relay(tarnlink.Conduit):
    def transmit(self, request: bytes, timeout_ms: int) -> "bytes | None":
        return device.transmit(request, timeout_ms)


server = tarnlink.DeviceServer(Relay(), port=0)
server.start()
box = tarnlink.TcpConduit("127.0.0.1", server.port)
tarnlink.install_conduit(box, 1, detect=False)
sending = threading.Event()


def send_forever() -> None:
    while True:
        try:
            tarnlink.execute(tarnlink.Command("SampleRate", SampleRate="SR_48000Hz"))
        except (tarnlink.CommandError, RuntimeError):
            pass
        sending.set()


threading.Thread(target=send_forever, daemon=True).start()
sending.wait(10)
print("leaving", flush=True)
