#!/usr/bin/env python3
"""Speed of `quorvel-cli rename` without --apply (the mass-rename listing) on one core.

Usage: tools/bench/rename-speed.py [build/bin/quorvel-cli] [COUNT] [ROUNDS]

The replays of ../shared/corpus are copied, round and round, into a temporary folder until it
holds COUNT files (default 1000). On core 0 only, the script then runs
`quorvel-cli bench --rename` on that folder (the listing in the program, beside the zlib inflate
floor of the same files), and times ROUNDS runs (default 3) of the whole command
`quorvel-cli rename FOLDER`, start-up included, by the clock and by the processor time the
command took (user and system; less disturbed when other work shares the core). Nothing is
renamed.
"""
import os
import resource
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
CORPUS = os.environ.get("QUORVEL_CORPUS", os.path.join(HERE, "../../../shared/corpus"))


def corpus_replays():
    replays = []
    for root, _, files in os.walk(CORPUS):
        replays += [os.path.join(root, name) for name in files if name.lower().endswith(".w3g")]
    return sorted(replays)


def main():
    cli = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "../../build/bin/quorvel-cli")
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 1000
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 3
    replays = corpus_replays()
    if not replays:
        sys.exit(f"no replays in {CORPUS}")
    one_core = ["taskset", "-c", "0"] if shutil.which("taskset") else []
    with tempfile.TemporaryDirectory(prefix="quorvel-rename-speed-") as folder:
        env = dict(os.environ, QUORVEL_REGISTRY=os.path.join(folder, "registry.ini"))
        replay_folder = os.path.join(folder, "replays")
        os.mkdir(replay_folder)
        for index in range(count):
            shutil.copyfile(replays[index % len(replays)],
                            os.path.join(replay_folder, f"r{index:05}.w3g"))
        print(f"{count} copies of the {len(replays)} replays of the corpus, one core", flush=True)
        subprocess.run(one_core + [cli, "bench", "--rename", "--rounds", str(rounds),
                                   replay_folder], env=env, check=True)
        best = best_cpu = None
        for _ in range(rounds):
            before = resource.getrusage(resource.RUSAGE_CHILDREN)
            start = time.monotonic()
            subprocess.run(one_core + [cli, "rename", replay_folder], env=env,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            elapsed = time.monotonic() - start
            after = resource.getrusage(resource.RUSAGE_CHILDREN)
            cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
            best = elapsed if best is None else min(best, elapsed)
            best_cpu = cpu if best_cpu is None else min(best_cpu, cpu)
        print(f"quorvel-cli rename, whole command, best of {rounds}: "
              f"{best * 1e3:.0f} ms by the clock = {count / best:.1f} files/s, "
              f"{best_cpu * 1e3:.0f} ms of processor time = {count / best_cpu:.1f} files/s")


if __name__ == "__main__":
    main()
