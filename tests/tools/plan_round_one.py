#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Plans a player's game that finishes round 1, for the scripted-game test.

The game is deterministic, so a plan is found by trying moves one turn at a time in the
headless mode and keeping one that neither loses the life nor wastes the turn. The result is
a script that presses Esc at the menu, Space at every pause and a move key at chosen turns;
once round 2 has begun, ZUMO jumps off the board until the game is over, answers Y and
enters a name.

usage: plan_round_one.py PIRAMELO OUT_SCRIPT NAME
"""
import json
import os
import subprocess
import sys
import tempfile

MOVES = {"8": "UR", "7": "UL", "4": "LL", "5": "LR", "": "NM"}
HEADER = ["# A player's game: round 1 finished, then every life thrown away, and a name.",
          "on menu key esc"] + [f"on pause {n} key space" for n in range(1, 41)]


def neighbours(tile):
    row = 1
    while row * (row + 1) // 2 < tile:
        row += 1
    col = tile - row * (row - 1) // 2

    def at(r, c):
        return r * (r - 1) // 2 + c if 1 <= r <= 7 and 1 <= c <= r else 0

    return {"8": at(row - 1, col), "7": at(row - 1, col - 1),
            "4": at(row + 1, col), "5": at(row + 1, col + 1), "": tile}


def run(binary, lines, workdir):
    script = os.path.join(workdir, "plan.script")
    trace = os.path.join(workdir, "plan.jsonl")
    with open(script, "w") as f:
        f.write("\n".join(lines) + "\n")
    subprocess.run([binary, "--headless", "--script", script, "--trace", trace,
                    "--max-ms", "2000000", "--dir", workdir], check=True,
                   stdout=subprocess.DEVNULL)
    with open(trace) as f:
        return [json.loads(line) for line in f]


def turns(records):
    return [r for r in records if r["ev"] == "turn"]


def distance_to_unvisited(tile, visited):
    frontier, seen, steps = [tile], {tile}, 0
    while frontier:
        if any(t not in visited for t in frontier):
            return steps
        nxt = []
        for t in frontier:
            for n in neighbours(t).values():
                if n and n not in seen:
                    seen.add(n)
                    nxt.append(n)
        frontier, steps = nxt, steps + 1
    return 99


def script_for(moves, stop_after=None):
    lines = HEADER + [f"on turn {n} key {k}" for n, k in enumerate(moves, 1) if k]
    if stop_after is not None:
        lines.append(f"on turn {stop_after + 1} quit")
    return lines


def candidates(binary, workdir, moves):
    """The safe moves for the next turn, best first, each with the turn's record."""
    n = len(moves) + 1
    done = turns(run(binary, script_for(moves, n - 1), workdir)) if moves else []
    visited = {1} | {r["zumo"] for r in done}
    found = []
    for key in ["5", "4", "8", "7", ""]:
        result = [r for r in turns(run(binary, script_for(moves + [key], n), workdir))
                  if r["n"] == n]
        if not result or result[0]["end"] not in ("on", "round"):
            continue
        r = result[0]
        gain = 0 if r["zumo"] in visited else 1
        rank = (r["end"] == "round", gain,
                -distance_to_unvisited(r["zumo"], visited | {r["zumo"]}))
        found.append((rank, key, r))
    found.sort(key=lambda c: c[0], reverse=True)
    return found


def plan(binary, workdir):
    moves, choices = [], []  # the plan so far, and the untried safe moves at each turn
    while True:
        options = candidates(binary, workdir, moves)
        if options and options[0][2]["end"] == "round":
            moves.append(options[0][1])
            return moves
        # A dead end: go back to the latest turn that still has an untried safe move.
        while not options:
            if not choices:
                sys.exit("no plan found")
            moves.pop()
            options = choices.pop()
        choices.append(options[1:])
        moves.append(options[0][1])


def main():
    binary, out, name = sys.argv[1:4]
    with tempfile.TemporaryDirectory() as workdir:
        moves = plan(binary, workdir)
    first_of_round_two = len(moves) + 1
    lines = script_for(moves)
    lines += [f"on turn {n} key 7" for n in range(first_of_round_two, first_of_round_two + 12)]
    lines += ["on ask key y", f"on line type {name}", "on line key enter",
              "on menu 2 shot menu.png", "on menu 2 quit"]
    with open(out, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
