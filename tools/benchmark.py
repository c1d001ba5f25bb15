#!/usr/bin/env python3
"""Measures the launcher on the found road, with a fake installer, under Xvfb.

Prints:
  (a) the median time from starting the launcher to the installer's first instruction,
      beside the same for starting the installer directly;
  (b) the CPU time the launcher uses while an installer runs for 5 seconds;
  (c) the launcher's peak resident memory.

Usage: tools/benchmark.py [path/to/launcher] [runs]
"""

import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

FAKE_JAVA_SOURCE = r"""
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>
/* Writes the wall-clock time of its first instruction, then sleeps as long as asked. */
int main(void)
{
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    FILE* f = fopen(getenv("BENCH_STAMP"), "w");
    fprintf(f, "%lld\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
    fclose(f);
    const char* sleep_ms = getenv("BENCH_SLEEP_MS");
    if (sleep_ms) usleep((useconds_t)atol(sleep_ms) * 1000);
    return 0;
}
"""


def start_display():
    read_fd, write_fd = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1024x768x24",
                             "-nolisten", "tcp"], pass_fds=(write_fd,),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_fd)
    number = os.read(read_fd, 16).decode().strip()
    os.close(read_fd)
    return xvfb, ":" + number


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    ticks = os.sysconf("SC_CLK_TCK")
    return (int(fields[11]) + int(fields[12])) / ticks


def read_stamp(path):
    with open(path) as f:
        return int(f.read())


def main():
    launcher = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/launcher")
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 20
    work = tempfile.mkdtemp(prefix="launcher-bench-")
    xvfb, display = start_display()
    try:
        home = os.path.join(work, "jre")
        os.makedirs(os.path.join(home, "bin"))
        source = os.path.join(work, "fake_java.c")
        with open(source, "w") as f:
            f.write(FAKE_JAVA_SOURCE)
        java = os.path.join(home, "bin", "java")
        subprocess.run(["cc", "-O2", "-o", java, source], check=True)
        with open(os.path.join(work, "launcher.ini"), "w") as f:
            f.write("jar = installer.jar\n")
        open(os.path.join(work, "installer.jar"), "w").close()
        stamp = os.path.join(work, "stamp")
        env = dict(os.environ, DISPLAY=display, JAVA_HOME=home, BENCH_STAMP=stamp)
        env.pop("LAUNCHER_REGISTRY", None)

        through_launcher, direct = [], []
        for _ in range(runs):
            for command, results in (([launcher], through_launcher),
                                     ([java, "-jar", "installer.jar"], direct)):
                start = time.time_ns()
                subprocess.run(command, cwd=work, env=env, check=True,
                               stdout=subprocess.DEVNULL)
                results.append((read_stamp(stamp) - start) / 1e6)

        env["BENCH_SLEEP_MS"] = "5000"
        os.remove(stamp)
        process = subprocess.Popen([launcher], cwd=work, env=env, stdout=subprocess.DEVNULL)
        while not os.path.exists(stamp) or os.path.getsize(stamp) == 0:
            time.sleep(0.01)
        cpu_before = cpu_seconds(process.pid)
        time.sleep(4.5)
        cpu_during = cpu_seconds(process.pid) - cpu_before
        _, status, usage = os.wait4(process.pid, 0)

        print(f"(a) start to installer's first instruction, median of {runs} runs: "
              f"{statistics.median(through_launcher):.1f} ms through the launcher, "
              f"{statistics.median(direct):.1f} ms started directly")
        print(f"(b) launcher CPU time during 4.5 s of a 5 s installer run: "
              f"{cpu_during * 1000:.0f} ms (clock tick {1000 / os.sysconf('SC_CLK_TCK'):.0f} ms)")
        print(f"(c) launcher peak resident memory: {usage.ru_maxrss / 1024:.1f} MiB; "
              f"exit status {os.waitstatus_to_exitcode(status)}")
    finally:
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
