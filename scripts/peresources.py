"""The resources of a Windows program or library, read back from the file through windres: what
scripts/manifest-of and scripts/version-of print."""
import os
import struct
import subprocess
import tempfile


def resources(program, windres="i686-w64-mingw32-windres"):
    """(type, name, data) of every resource, from the .res file windres writes for the program."""
    with tempfile.TemporaryDirectory() as folder:
        res = os.path.join(folder, "program.res")
        subprocess.run([windres, "-i", program, "-O", "res", "-o", res], check=True)
        with open(res, "rb") as f:
            data = f.read()

    def ident(at):  # a number (0xFFFF, id) or a NUL-ended UTF-16 name; gives (value, next offset)
        if struct.unpack_from("<H", data, at)[0] == 0xFFFF:
            return struct.unpack_from("<H", data, at + 2)[0], at + 4
        end = at
        while struct.unpack_from("<H", data, end)[0]:
            end += 2
        return data[at:end].decode("utf-16-le"), end + 2

    at = 0
    while at + 8 <= len(data):
        size, header = struct.unpack_from("<II", data, at)
        kind, after = ident(at + 8)
        name, _ = ident(after)
        yield kind, name, data[at + header:at + header + size]
        at = (at + header + size + 3) & ~3
