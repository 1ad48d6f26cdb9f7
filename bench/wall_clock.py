"""Wall-clock start-up of several programs, measured with hyperfine in
rounds whose order rotates, so that the machine's drift is shared out evenly;
prints the median of all runs of each program in milliseconds, one line for
each, in the order given. Every run is in a new session with no terminal, so
the programs end at once (with status 255, hence -i) and standard input is
empty (hyperfine gives the command none).

    python3 bench/wall_clock.py PROGRAM...
"""

import json
import statistics
import subprocess
import sys
import tempfile

ROUNDS = 12
RUNS = 200
WARMUP = 25


def one_round(programs, path):
    subprocess.run(["hyperfine", "-N", "-i", "--style", "none", "--warmup", str(WARMUP),
                    "--runs", str(RUNS), "--export-json", path, *programs],
                   check=True, start_new_session=True, stdin=subprocess.DEVNULL,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    with open(path) as f:
        return {result["command"]: result["times"] for result in json.load(f)["results"]}


def main(programs):
    times = {program: [] for program in programs}
    with tempfile.NamedTemporaryFile(suffix=".json") as results:
        for n in range(ROUNDS):
            order = programs[n % len(programs):] + programs[:n % len(programs)]
            for program, runs in one_round(order, results.name).items():
                times[program] += runs
    for program in programs:
        print(f"{statistics.median(times[program]) * 1000:.3f}")


if __name__ == "__main__":
    main(sys.argv[1:])
