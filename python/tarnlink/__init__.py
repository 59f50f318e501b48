"""Named-command control of external video and audio hardware.

    import tarnlink
    with tarnlink.Library():
        tarnlink.install_conduit(tarnlink.VirtualDevice(hardware="StudioBox"), 1)
        tarnlink.execute(tarnlink.Command("AudioHostChanMute", HostChannel=5, Mute="AudioHostChan_MuteOn"))

docs/python.md tells of threads, detection, listeners, errors, logging and exit.
"""

from ._tarnlink import *  # noqa: F401,F403 (the extension is the package's interface)
from ._tarnlink import __version__  # noqa: F401
