"""What the end-to-end suites share: group files spelled out byte for byte, and the
version the build was configured with."""

import os
import re


def entry(column1: bytes, column3: bytes) -> bytes:
    """A 91-byte entry from its first and third column as they stand after trimming."""
    assert len(column1) <= 20 and len(column3) <= 27
    return (column1.ljust(20) + b"\0" + b" " * 27 + b"\0" + column3.ljust(27) + b"\0"
            + b" " * 8 + b"\0" + b"J\0\0\0\0")


def group_file(count: int, *entries: bytes) -> bytes:
    """A group file: the count, low byte first, then the entries."""
    assert count == len(entries)
    return bytes([count & 0xFF, count >> 8]) + b"".join(entries)


def built_version(binary: str) -> bytes:
    """The version the build beside `binary` was configured with."""
    with open(os.path.join(os.path.dirname(binary), "generated", "version.h"), "rb") as f:
        return re.search(rb'ProgramVersion = "([^"]+)"', f.read()).group(1)
