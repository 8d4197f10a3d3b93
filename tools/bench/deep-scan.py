#!/usr/bin/env python3
"""Peak memory of `quorvel-cli scan` over chains of folders of growing depth.

Usage: tools/bench/deep-scan.py [build/bin/quorvel-cli] [DEPTH...]

Each chain is made one level at a time (its paths grow past what the system takes as one path),
with a replay at the bottom, scanned once, and removed. The peak resident size of the scan comes
from the kernel's accounting of the finished child (ru_maxrss).
"""
import os
import resource
import subprocess
import sys
import tempfile


SAMPLE_PATH = os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../data/samples/sample.w3g")
with open(SAMPLE_PATH, "rb") as sample:
    SAMPLE = sample.read()


def make_chain(root, depth):
    folder = os.open(root, os.O_RDONLY | os.O_DIRECTORY)
    for _ in range(depth):
        os.mkdir("d", dir_fd=folder)
        child = os.open("d", os.O_RDONLY | os.O_DIRECTORY, dir_fd=folder)
        os.close(folder)
        folder = child
    replay = os.open("bottom.w3g", os.O_WRONLY | os.O_CREAT, 0o644, dir_fd=folder)
    os.write(replay, SAMPLE)
    os.close(replay)
    os.close(folder)


def remove_chain(root):
    folder = os.open(root, os.O_RDONLY | os.O_DIRECTORY)
    while True:
        try:
            os.rename("d/d", "up", src_dir_fd=folder, dst_dir_fd=folder)
        except OSError:
            break
        os.rmdir("d", dir_fd=folder)
        os.rename("up", "d", src_dir_fd=folder, dst_dir_fd=folder)
    os.unlink("d/bottom.w3g", dir_fd=folder)
    os.rmdir("d", dir_fd=folder)
    os.close(folder)


def peak_of_scan(cli, root):
    before = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
    done = subprocess.run([cli, "scan", "--jobs", "1", root], capture_output=True)
    after = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
    unreadable = done.stderr.decode(errors="replace").count("cannot read folder")
    # ru_maxrss of the children is the largest of all finished so far: each depth is measured in
    # a fresh interpreter below, so that it is this scan's.
    return max(before, after), done.returncode, unreadable


def main():
    cli = sys.argv[1] if len(sys.argv) > 1 else "build/bin/quorvel-cli"
    depths = [int(d) for d in sys.argv[2:]] or [500, 2000, 4000]
    if len(depths) > 1:
        for depth in depths:
            subprocess.run([sys.executable, __file__, cli, str(depth)], check=True)
        return
    depth = depths[0]
    with tempfile.TemporaryDirectory() as root:
        make_chain(root, depth)
        try:
            peak, status, unreadable = peak_of_scan(cli, root)
        finally:
            remove_chain(root)
    print(f"depth {depth:5}: peak {peak / 1024:6.1f} MB, exit status {status}, "
          f"{unreadable} folder(s) reported")


if __name__ == "__main__":
    main()
