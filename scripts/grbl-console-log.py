#!/usr/bin/env python3
"""Streams G-code to grbl over a serial port as a sender does and writes its console log.

    scripts/grbl-console-log.py PORT LOG [SETUP ...] -- PROGRAM

Each SETUP line ("$13=1", "G10 L2 P1 X-50 Y-40 Z-1", "$#", ...) is sent first, then every
line of PROGRAM, each waited on until grbl answers "ok" or "error:". The log holds what a
sender's console shows: each line sent, then grbl's answers (status reports, probe
results, "ok"), with CR LF line ends. Made for the grbl simulator on a pseudo-terminal
(../shared/tools/grbl-sim): the logs in tests/data/probe/ that come from real firmware
were written with it.
"""
import os
import select
import sys
import termios
import time


def open_port(path):
    fd = os.open(path, os.O_RDWR | os.O_NOCTTY)
    a = termios.tcgetattr(fd)
    a[0] = 0
    a[1] = 0
    a[2] = termios.CS8 | termios.CREAD | termios.CLOCAL
    a[3] = 0
    a[4] = a[5] = termios.B115200
    a[6][termios.VMIN] = 0
    a[6][termios.VTIME] = 0
    termios.tcsetattr(fd, termios.TCSANOW, a)
    return fd


class Console:
    def __init__(self, fd):
        self.fd = fd
        self.buf = b""
        self.lines = []

    def readline(self, timeout):
        end = time.time() + timeout
        while b"\n" not in self.buf:
            left = end - time.time()
            if left <= 0:
                return None
            ready, _, _ = select.select([self.fd], [], [], left)
            if ready:
                self.buf += os.read(self.fd, 4096)
        line, self.buf = self.buf.split(b"\n", 1)
        return line.decode(errors="replace").strip("\r")

    def answer(self, timeout=600):
        while True:
            line = self.readline(timeout)
            if line is None:
                raise TimeoutError("grbl did not answer")
            if line:
                self.lines.append(line)
            if line == "ok" or line.startswith("error:"):
                return line

    def send(self, line):
        self.lines.append(line)
        os.write(self.fd, (line + "\n").encode())
        return self.answer()


def main():
    args = sys.argv[1:]
    if len(args) < 4 or "--" not in args:
        sys.exit(__doc__)
    port, log = args[0], args[1]
    split = args.index("--")
    setup, program = args[2:split], args[split + 1]
    console = Console(open_port(port))
    # The power-on banner may still wait in the port: dropped, as grbl's reset that follows
    # drops what was sent before its own banner.
    end = time.time() + 0.05
    while time.time() < end:
        console.readline(max(0.0, end - time.time()))
    console.buf = b""
    os.write(console.fd, b"\x18")  # soft reset: grbl prints its banner
    while True:
        line = console.readline(10)
        if line is None:
            sys.exit("no banner from grbl")
        if line.startswith("Grbl "):
            console.lines.append(line)
            break
    for line in setup:
        console.send(line)
    with open(program) as source:
        for raw in source:
            line = raw.rstrip("\r\n")
            if line.strip():
                console.send(line)
    os.write(console.fd, b"?")
    status = console.readline(5)
    if status:
        console.lines.append(status)
    with open(log, "w", newline="") as out:
        out.write("".join(line + "\r\n" for line in console.lines))


if __name__ == "__main__":
    main()
