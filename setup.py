"""The wheel's contents come from CMake: its install of the python component
(the module, its stub, py.typed) and of the runtime component (the shared
libraries, placed beside the module, which finds them there through its
relative RPATH).

TARNLINK_BUILD_DIR names a configured and built tree to install from (the
release preset's); without it a Release tree is configured and built in
build/wheel.
"""

import os
import pathlib
import re
import shutil
import subprocess
import sys
from importlib.machinery import EXTENSION_SUFFIXES

from setuptools import Distribution, setup
from setuptools.command.build_ext import build_ext

SOURCE_DIR = pathlib.Path(__file__).resolve().parent
WORK_DIR = SOURCE_DIR / "build" / "wheel-work"


def project_version():
    """The one version of the project, from CMake's project()."""
    text = (SOURCE_DIR / "CMakeLists.txt").read_text(encoding="utf-8")
    return re.search(r"project\(TarnLink VERSION ([0-9.]+)", text).group(1)


def run(*command):
    subprocess.run([str(part) for part in command], check=True)


def cmake_build_dir():
    configured = os.environ.get("TARNLINK_BUILD_DIR")
    if configured:
        return pathlib.Path(configured).resolve()
    build_dir = SOURCE_DIR / "build" / "wheel"
    run("cmake", "-S", SOURCE_DIR, "-B", build_dir, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release",
        "-DTARNLINK_BUILD_TESTS=OFF", f"-DPython_EXECUTABLE={sys.executable}")
    run("cmake", "--build", build_dir)
    return build_dir


def cache_value(build_dir, name):
    text = (build_dir / "CMakeCache.txt").read_text(encoding="utf-8")
    match = re.search(rf"^{name}:[A-Z]+=(.*)$", text, re.MULTILINE)
    if match is None:
        raise RuntimeError(f"{build_dir} builds no Python module ({name} is not set)")
    return match.group(1)


def extension_modules(directory):
    return [path for path in directory.rglob("*") if any(path.name.endswith(s) for s in EXTENSION_SUFFIXES)]


class BinaryDistribution(Distribution):
    """A wheel for one interpreter and platform: it carries compiled code."""

    def has_ext_modules(self):
        return True


class BuildFromCMake(build_ext):
    """Fills the wheel's tree from CMake's install instead of from sources."""

    def run(self):
        build_dir = cmake_build_dir()
        staging = WORK_DIR / "install"
        shutil.rmtree(staging, ignore_errors=True)
        for component in ("python", "runtime"):
            run("cmake", "--install", build_dir, "--prefix", staging, "--component", component, "--strip")
        module_tree = staging / cache_value(build_dir, "TARNLINK_PYTHON_INSTALL_DIR")
        modules = extension_modules(module_tree)
        if len(modules) != 1:
            raise RuntimeError(f"expected one module built for this interpreter in {module_tree}, found {modules}")
        target = pathlib.Path(self.build_lib)
        shutil.copytree(module_tree, target, dirs_exist_ok=True)
        module_dir = target / modules[0].parent.relative_to(module_tree)
        # Zip files hold no links: each library goes in once, under the name
        # its users ask for (the SONAME link of the install).
        library_dir = staging / cache_value(build_dir, "CMAKE_INSTALL_LIBDIR")
        for soname_link in library_dir.glob("lib*.so.*"):
            if soname_link.is_symlink():
                shutil.copyfile(soname_link, module_dir / soname_link.name)


WORK_DIR.mkdir(parents=True, exist_ok=True)
setup(
    version=project_version(),
    packages=[],
    py_modules=[],
    distclass=BinaryDistribution,
    cmdclass={"build_ext": BuildFromCMake},
    options={"build": {"build_base": str(WORK_DIR / "setuptools")}, "egg_info": {"egg_base": str(WORK_DIR)}},
)
