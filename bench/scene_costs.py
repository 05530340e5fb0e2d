#!/usr/bin/env python3
"""What each scene costs in a window: CPU time per frame, frame-time median and 99th
percentile, and peak memory, at 1280x720 and 1920x1080.

Every row is one windowed run of the game (the bot plays where a scene has one), read from
its `--report json` and from the process's resource use. CPU per frame is the median of the
process's CPU time between frame starts, over all its threads (a software renderer's
included), which a shared machine disturbs far less than wall time. "first ms" runs from
opening the window to the first frame shown, "launch ms" from the process's start to it (to
the system clock's tick). Without a display the script starts itself again under xvfb-run.

    python3 bench/scene_costs.py                  # the whole table
    python3 bench/scene_costs.py --frames 600 --scenes race1p,shot --sizes 1280x720
    taskset -c 0,1 python3 bench/scene_costs.py   # as a two-core machine would run it
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# name: (caption, arguments of the game)
SCENES = {
    "race1p": ("race 1P", ["--race", "Canyon_Climb", "--mode", "Arcade", "--players", "1", "--difficulty", "1", "--bot"]),
    "race2p": ("race 2P", ["--race", "Canyon_Climb", "--mode", "Arcade", "--players", "2", "--difficulty", "1", "--bot"]),
    "menus": ("menus", ["--scene", "RaceMenu"]),
    "shot": ("shot game", ["--scene", "Main", "--bot"]),
    "characters": ("character selection", ["--scene", "CharacterSelection"]),
}
SIZES = ["1280x720", "1920x1080"]


def run_scene(binary, args, size, frames, extra):
    """One windowed run; its report's figures, or None (with the reason on stderr)."""
    with tempfile.TemporaryDirectory(prefix="holeshot-bench-") as data:
        cmd = [binary, "--size", size, "--frames", str(frames), "--seed", "5", "--report", "json",
               "--data-dir", data] + args + extra
        out_path, err_path = os.path.join(data, "out"), os.path.join(data, "err")
        with open(out_path, "wb") as out_file, open(err_path, "wb") as err_file:
            proc = subprocess.Popen(cmd, stdout=out_file, stderr=err_file)
            # Reaped here rather than by Popen, for this child's own resource use.
            _, status, rusage = os.wait4(proc.pid, 0)
            proc.returncode = os.waitstatus_to_exitcode(status)
        out, err = open(out_path, "rb").read(), open(err_path, "rb").read()
    if proc.returncode != 0:
        sys.stderr.write(f"{' '.join(cmd)}: exit {proc.returncode}\n{err.decode(errors='replace')[-2000:]}\n")
        return None
    report = json.loads(out)
    window = report.get("window")
    if not window:
        sys.stderr.write(f"{' '.join(cmd)}: ran without a window\n")
        return None
    return {
        "cpu_ms": window.get("cpu_ms_median", float("nan")),
        "cpu_ms_mean": 1000.0 * report["cpu_seconds"] / max(report["frames"], 1),
        "frame_ms_median": window["frame_ms_median"],
        "frame_ms_p99": window["frame_ms_p99"],
        "first_frame_ms": window.get("first_frame_ms", float("nan")),
        "launch_ms": window.get("launch_ms", float("nan")),
        "view_scale": window.get("view_scale_median", 1.0),
        "peak_mb": rusage.ru_maxrss / 1024.0,
    }


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--binary", default=os.path.join(ROOT, "build", "release", "holeshot"))
    parser.add_argument("--frames", type=int, default=300, help="frames a run (default 300)")
    parser.add_argument("--scenes", default=",".join(SCENES), help="of " + ",".join(SCENES))
    parser.add_argument("--sizes", default=",".join(SIZES))
    parser.add_argument("--json", action="store_true", help="print the rows as JSON instead of a table")
    parser.add_argument("game_args", nargs="*", help="more arguments for every run (after --)")
    opts = parser.parse_args()

    if not os.environ.get("DISPLAY") and not os.environ.get("SDL_VIDEODRIVER"):
        if not shutil.which("xvfb-run"):
            sys.exit("scene_costs: no display and no xvfb-run")
        biggest = max((s.split("x") for s in opts.sizes.split(",")), key=lambda wh: int(wh[0]) * int(wh[1]))
        screen = f"-screen 0 {biggest[0]}x{biggest[1]}x24"
        os.execvp("xvfb-run", ["xvfb-run", "-a", "-s", screen, sys.executable] + sys.argv)
    if not os.access(opts.binary, os.X_OK):
        sys.exit(f"scene_costs: no game at {opts.binary}; build it first")

    rows, failed = [], False
    for key in opts.scenes.split(","):
        if key not in SCENES:
            sys.exit(f"scene_costs: unknown scene {key!r}; one of {', '.join(SCENES)}")
        caption, args = SCENES[key]
        for size in opts.sizes.split(","):
            result = run_scene(opts.binary, args, size, opts.frames, opts.game_args)
            if result is None:
                failed = True
                continue
            rows.append(dict(scene=caption, size=size, **result))
            if not opts.json:
                print_row(rows[-1], header=len(rows) == 1)
    if opts.json:
        print(json.dumps(rows, indent=2))
    sys.exit(1 if failed else 0)


def print_row(r, header):
    if header:
        print(f"{'scene':<20} {'size':>9} {'CPU ms/frame':>12} {'(mean)':>8} {'frame ms':>9} {'p99 ms':>8} "
              f"{'first ms':>9} {'launch ms':>10} {'peak MB':>8} {'scale':>6}")
    print(f"{r['scene']:<20} {r['size']:>9} {r['cpu_ms']:>12.1f} {r['cpu_ms_mean']:>8.1f} "
          f"{r['frame_ms_median']:>9.1f} {r['frame_ms_p99']:>8.1f} {r['first_frame_ms']:>9.0f} {r['launch_ms']:>10.0f} {r['peak_mb']:>8.0f} {r['view_scale']:>6.2f}",
          flush=True)


if __name__ == "__main__":
    main()
