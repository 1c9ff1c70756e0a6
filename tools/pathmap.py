#!/usr/bin/env python3
"""Packs grid path maps into the engine's path-map file format (read by aPathfindMap::Load).

A map is a list of rows (row 0 at the top), each a list of cell values (column 0 at the left). The
unpacked layer is width and height (16-bit little-endian), bits per cell (1..8), the wall value, then
every cell row by row, packed most significant bit first without padding; with 1 bit per cell a set bit
is a wall. The file is an 8-byte header (packed end, unpacked size; signed 32-bit little-endian) and a
token stream that produces the unpacked bytes: zero runs (0x00-0x3f), byte runs (0x40-0x7f), literals
(0x80-0xbf) and packed blocks of 64 values (0xc0-0xff: w = ((t >> 4) & 3) + 4 bits each, plus 16 × (t &
0x0f) modulo 256). The packer takes runs where bytes repeat, a packed block where 64 bytes fit one in fewer
bytes than the plain tokens would, and literals for the rest. Standard library only; the same input always
gives the same bytes.

    from pathmap import write_map
    write_map("dormhallway.map", rows, bits=4)   # walls hold 15, the wall value of a 4-bit map
    rows, wall = read_map("dormhallway.map")      # and back

Run as a script it writes a small test map: tools/pathmap.py OUT_FILE
"""
import struct
import sys

RUN_MIN = 3  # a byte run pays from three bytes on (zero runs from two)


def pack_bits(values, bits):
    """The values as one stream of bits, most significant first; the last byte is padded with 0 bits."""
    out = bytearray()
    acc = 0
    used = 0
    for v in values:
        acc = (acc << bits) | v
        used += bits
        while used >= 8:
            used -= 8
            out.append((acc >> used) & 0xFF)
    if used:
        out.append((acc << (8 - used)) & 0xFF)
    return bytes(out)


def unpacked_layer(rows, bits=4, wall=None):
    """The unpacked bytes of a map. wall defaults to 2^bits - 1. With 1 bit per cell every cell must be 0
    or the wall value."""
    if not 1 <= bits <= 8:
        raise ValueError("bits per cell must be 1..8")
    height = len(rows)
    width = len(rows[0]) if rows else 0
    if not (1 <= width <= 0xFFFF and 1 <= height <= 0xFFFF) or any(len(r) != width for r in rows):
        raise ValueError("a map needs 1..65535 rows of one length, 1..65535 cells each")
    if wall is None:
        wall = (1 << bits) - 1
    cells = []
    for row in rows:
        for v in row:
            if bits == 1:
                if v not in (0, wall):
                    raise ValueError("a 1-bit map holds 0 and the wall value only")
                v = 1 if v == wall else 0
            elif not 0 <= v < (1 << bits):
                raise ValueError("cell value %d does not fit %d bits" % (v, bits))
            cells.append(v)
    return struct.pack("<HHBB", width, height, bits, wall) + pack_bits(cells, bits)


def _run_length(data, i):
    n = 1
    while i + n < len(data) and n < 64 and data[i + n] == data[i]:
        n += 1
    return n


def _block(window):
    """The packed-block token for 64 bytes, or None when they do not fit 7 bits above a base."""
    best = None
    for base in range(16):
        values = [(x - 16 * base) & 0xFF for x in window]
        w = max(4, max(values).bit_length())
        if w <= 7 and (best is None or w < best[0]):
            best = (w, base, values)
    if best is None:
        return None
    w, base, values = best
    return bytes([0xC0 | (w - 4) << 4 | base]) + pack_bits(values, w)


def tokens(data, blocks=True):
    """A token stream that produces data."""
    out = bytearray()
    literals = bytearray()

    def flush():
        while literals:
            chunk = literals[:64]
            out.append(0x80 | (len(chunk) - 1))
            out.extend(chunk)
            del literals[:64]

    i = 0
    while i < len(data):
        run = _run_length(data, i)
        if run >= RUN_MIN or (data[i] == 0 and run >= 2):
            flush()
            out.extend([run - 1] if data[i] == 0 else [0x40 | (run - 1), data[i]])
            i += run
            continue
        if blocks and i + 64 <= len(data):
            window = data[i:i + 64]
            block = _block(window)
            if block is not None and len(block) < len(tokens(window, blocks=False)):
                flush()
                out.extend(block)
                i += 64
                continue
        literals.append(data[i])
        i += 1
    flush()
    return bytes(out)


def pack_map(rows, bits=4, wall=None):
    """The bytes of a path-map file holding the map."""
    data = unpacked_layer(rows, bits, wall)
    stream = tokens(data)
    return struct.pack("<ii", 8 + len(stream), len(data)) + stream


def write_map(path, rows, bits=4, wall=None):
    """Writes the map's path-map file."""
    with open(path, "wb") as f:
        f.write(pack_map(rows, bits, wall))


def unpack_map(data):
    """The rows and the wall value of a path-map file's bytes: the token stream played back, then the cells
    read from the unpacked layer."""
    end, size = struct.unpack("<ii", data[:8])
    layer, pos = bytearray(), 8
    while pos < end:
        t = data[pos]
        pos += 1
        if t < 0x40:
            layer += bytes(t + 1)
        elif t < 0x80:
            layer += bytes([data[pos]]) * ((t & 0x3F) + 1)
            pos += 1
        elif t < 0xC0:
            n = (t & 0x3F) + 1
            layer += data[pos:pos + n]
            pos += n
        else:
            w = ((t >> 4) & 3) + 4
            block = data[pos:pos + 8 * w]
            pos += 8 * w
            bits = int.from_bytes(block, "big")
            for i in range(64):
                layer.append((((bits >> (w * (63 - i))) & ((1 << w) - 1)) + 16 * (t & 0x0F)) & 0xFF)
    if len(layer) != size:
        raise ValueError("the path map unpacks to %d bytes, not %d" % (len(layer), size))
    width, height, bits, wall = struct.unpack("<HHBB", layer[:6])
    stream = int.from_bytes(layer[6:], "big")
    total = 8 * (len(layer) - 6)
    mask = (1 << bits) - 1
    cells = [(stream >> (total - bits * (i + 1))) & mask for i in range(width * height)]
    if bits == 1:
        cells = [wall if v else 0 for v in cells]
    return [cells[r * width:(r + 1) * width] for r in range(height)], wall


def read_map(path):
    """The rows and the wall value of a path-map file."""
    with open(path, "rb") as f:
        return unpack_map(f.read())


def test_map():
    """A 24 x 12 map of 4-bit cells: a walled ring, a wall line with a gap, a stretch of varied costs (a
    packed block), a few odd costs (literals), even floor (byte runs) and a free
    stretch of cost 0 (zero runs)."""
    width, height = 24, 12
    rows = [[1] * width for _ in range(height)]
    for c in range(width):
        rows[0][c] = rows[height - 1][c] = 15
    for r in range(height):
        rows[r][0] = rows[r][width - 1] = 15
    for r in range(1, height - 3):
        rows[r][12] = 15
    for c in range(1, 12):
        for r in range(2, 8):
            rows[r][c] = 1 + (r * 7 + c * 3) % 5
    rows[9][14], rows[9][15], rows[9][17] = 3, 7, 2
    for c in range(13, 23):
        rows[10][c] = 0
    return rows


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    write_map(sys.argv[1], test_map())
