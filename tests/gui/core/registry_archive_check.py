#!/usr/bin/env python3
"""An independent reader and writer of the command manager's registry archive
in .reg files (what `reg export` writes and `reg import` reads).

  check FILE.reg KEY [--size N] [--blocks N] [--total N] [--pair ID:COUNT ...]
      rebuilds the byte block from the chunk values, recomputes the checksum,
      reads the profile stream and compares them with the expectations;
  write FILE.reg KEY --total N [--pair ID:COUNT ...] [--flip OFFSET]
      writes a .reg that replaces KEY with the archive of such a profile
      stream; --flip changes one byte of the block after the checksum was
      computed.

KEY is the path below HKEY_CURRENT_USER. Exit status 0 when everything
matched, 1 otherwise (with what differed on stderr).
"""
import argparse
import re
import struct
import sys

ROOT = "HKEY_CURRENT_USER"
HEADER = b"Velmora (v. 2.5.4.0) command profile"
GENERATOR = "Velmora v. 2.5.4.0 registry archiver"


def integrity_text(data):
    lanes = [0, 0, 0, 0]
    for i, b in enumerate(data):
        h = ((lanes[i % 4] << 4) + b) & 0xFFFFFFFF
        if h > 0x0FFFFFFF:
            g = h & 0xF0000000
            h ^= g >> 24
            h &= ~g & 0xFFFFFFFF
        lanes[i % 4] = h
    return " ".join("%02X" % b for lane in lanes for b in struct.pack(">I", lane))


def read_reg(path):
    raw = open(path, "rb").read()
    if raw.startswith(b"\xff\xfe"):
        text = raw[2:].decode("utf-16-le")
    else:
        text = raw.decode("latin-1")
    text = re.sub(r"\\\r?\n\s*", "", text)  # continued lines
    keys, current = {}, None
    for line in text.splitlines():
        line = line.strip()
        if line.startswith("[") and line.endswith("]"):
            current = keys.setdefault(line[1:-1].lower(), {})
            continue
        m = re.match(r'^("(?:[^"\\]|\\.)*"|@)=(.*)$', line)
        if not m or current is None:
            continue
        name = "" if m.group(1) == "@" else re.sub(r"\\(.)", r"\1", m.group(1)[1:-1])
        value = m.group(2)
        if value.startswith('"'):
            current[name.lower()] = ("sz", re.sub(r"\\(.)", r"\1", value[1:-1]))
        elif value.startswith("dword:"):
            current[name.lower()] = ("dword", int(value[6:], 16))
        elif value.startswith("hex:"):
            body = value[4:].strip()
            current[name.lower()] = ("binary", bytes(int(x, 16) for x in body.split(",") if x))
        else:
            m2 = re.match(r"hex\(([0-9a-f]+)\):(.*)", value)
            if m2:
                current[name.lower()] = ("hex%s" % m2.group(1), bytes(int(x, 16) for x in m2.group(2).split(",") if x))
    return keys


def rebuild(keys, key):
    """The byte block under the key, the block sub-keys seen, and the errors."""
    base = (ROOT + "\\" + key).lower()
    errors = []
    values = keys.get(base)
    if values is None:
        return None, 0, ["key %s missing" % base]
    kind, size = values.get("data_size", (None, None))
    if kind != "dword":
        return None, 0, ["data_size missing or not a dword"]
    data = b""
    n = 0
    while len(data) < size:
        block = "%s\\block_0x%08x" % (base, n // 128)
        chunk = keys.get(block, {}).get(("data_0x%08X" % n).lower())
        if chunk is None or chunk[0] != "binary":
            return None, 0, ["chunk %d missing in %s" % (n, block)]
        want = min(16, size - len(data))
        if len(chunk[1]) != want:
            errors.append("chunk %d has %d bytes, not %d" % (n, len(chunk[1]), want))
        data += chunk[1]
        n += 1
    blocks = sorted(k for k in keys if k.startswith(base + "\\block_0x"))
    expected_blocks = ["%s\\block_0x%08x" % (base, b) for b in range((n + 127) // 128)]
    if blocks != expected_blocks:
        errors.append("block keys %s, expected %s" % (blocks, expected_blocks))
    for b in blocks:
        extra = [v for v in keys[b] if not re.match(r"data_0x[0-9a-f]{8}$", v) or int(v[7:], 16) >= n]
        if extra:
            errors.append("unexpected values in %s: %s" % (b, extra))
    if size and values.get("data_integrity") != ("sz", integrity_text(data)):
        errors.append("data_integrity %r, computed %r" % (values.get("data_integrity"), integrity_text(data)))
    if values.get("data_generator") != ("sz", GENERATOR):
        errors.append("data_generator %r" % (values.get("data_generator"),))
    return data, len(blocks), errors


def parse_stream(data):
    """(total, [(id, count)]) of a profile stream, or raises ValueError."""
    n = data[0]
    if data[1:1 + n] != HEADER:
        raise ValueError("header %r" % data[1:1 + n])
    pos = 1 + n
    words = struct.unpack_from("<7I", data, pos)
    pos += 28
    if words[0] != 0x02050400 or words[1] != 517 or any(words[2:6]):
        raise ValueError("header words %s" % (words,))
    pairs = []
    while True:
        (cmd,) = struct.unpack_from("<I", data, pos)
        pos += 4
        if cmd == 0:
            break
        (count,) = struct.unpack_from("<I", data, pos)
        pos += 4
        pairs.append((cmd, count))
    if pos != len(data):
        raise ValueError("%d bytes after the terminator" % (len(data) - pos))
    return words[6], pairs


def make_stream(total, pairs):
    data = bytes([len(HEADER)]) + HEADER + struct.pack("<7I", 0x02050400, 517, 0, 0, 0, 0, total)
    for cmd, count in pairs:
        data += struct.pack("<II", cmd, count)
    return data + struct.pack("<I", 0)


def write_reg(path, key, data, flip):
    base = ROOT + "\\" + key
    lines = ["Windows Registry Editor Version 5.00", "", "[-%s]" % base, "", "[%s]" % base,
             '"data_size"=dword:%08x' % len(data),
             '"data_integrity"="%s"' % integrity_text(data), '"data_generator"="%s"' % GENERATOR]
    if flip is not None:
        data = bytearray(data)
        data[flip] ^= 0x01
        data = bytes(data)
    for n in range(0, (len(data) + 15) // 16):
        if n % 128 == 0:
            lines += ["", "[%s\\block_0x%08X]" % (base, n // 128)]
        lines.append('"data_0x%08X"=hex:%s' % (n, ",".join("%02x" % b for b in data[16 * n:16 * n + 16])))
    open(path, "wb").write(b"\xff\xfe" + ("\r\n".join(lines) + "\r\n").encode("utf-16-le"))


def pair(text):
    a, b = text.split(":")
    return int(a, 0), int(b, 0)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("mode", choices=["check", "write"])
    ap.add_argument("regfile")
    ap.add_argument("key")
    ap.add_argument("--size", type=int)
    ap.add_argument("--blocks", type=int)
    ap.add_argument("--total", type=int)
    ap.add_argument("--pair", type=pair, action="append", default=[])
    ap.add_argument("--pairs-from", help="ID:COUNT pairs, one a line")
    ap.add_argument("--flip", type=int)
    args = ap.parse_args()
    if args.pairs_from:
        args.pair += [pair(line) for line in open(args.pairs_from) if line.strip()]
    if args.mode == "write":
        write_reg(args.regfile, args.key, make_stream(args.total or 0, args.pair), args.flip)
        return 0
    data, blocks, errors = rebuild(read_reg(args.regfile), args.key)
    if data is not None:
        if args.size is not None and len(data) != args.size:
            errors.append("data_size %d, expected %d" % (len(data), args.size))
        if args.blocks is not None and blocks != args.blocks:
            errors.append("%d block keys, expected %d" % (blocks, args.blocks))
        try:
            total, pairs = parse_stream(data)
            if args.total is not None and total != args.total:
                errors.append("usage total %d, expected %d" % (total, args.total))
            if args.pair and sorted(pairs) != sorted(args.pair):
                errors.append("pairs %s, expected %s" % (sorted(pairs), sorted(args.pair)))
        except (ValueError, struct.error, IndexError) as e:
            errors.append("profile stream: %s" % e)
    for e in errors:
        print("registry_archive_check: " + e, file=sys.stderr)
    if not errors:
        print("registry_archive_check: %d bytes in %d block keys match" % (len(data), blocks))
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
