#!/usr/bin/python3
"""tovrin-script built for WebAssembly, under node's WASI, against the native one.

Builds build/wasm's tovrin-script.wasm, then runs every scenario under tests/scenarios through
it, with a `shot` line after it, at 1x and at 2x: each must exit 0, and at 1x print exactly its
.out file, as the native scenario tests require. Then the native tovrin-script runs the same
scripts with an `expectshot` of that picture: the final frames must be equal to the pixel, and
both programs must print the same. All the runs at a scale share one node process (and one
native one), as tovrin-script --each does: the program is compiled once, not once a run.

Usage: wasi_scenarios.py SOURCE_DIR TOVRIN_SCRIPT WORK_DIR
"""

import concurrent.futures
import glob
import os
import shutil
import subprocess
import sys


def build(source):
    wasm = os.path.join(source, 'build/wasm')
    subprocess.run(['cmake', '-S', source, '-B', wasm,
                    '-DCMAKE_TOOLCHAIN_FILE=' + os.path.join(source, 'cmake/wasm32-wasi.cmake'),
                    '-DCMAKE_BUILD_TYPE=MinSizeRel'], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(['cmake', '--build', wasm, '-j2', '--target', 'tovrin-script'], check=True,
                   stdout=subprocess.DEVNULL)
    return os.path.join(wasm, 'tovrin-script.wasm')


def fresh(folder, name, text):
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    with open(os.path.join(folder, name), 'w', newline='') as f:
        f.write(text)


def read(path):
    with open(path, 'rb') as f:
        return f.read()


def run_each(command, files):
    """Runs `command` FILE... (a program's --each): {file: status as text}."""
    done = subprocess.run(command + files, capture_output=True, check=False)
    endings = {}
    for line in done.stdout.decode(errors='replace').splitlines():
        name, _, ending = line.rpartition(': ')
        endings[name] = ending
    if done.returncode != 0 or len(endings) != len(files):
        sys.exit(f'{command[0]} --each ended with {done.returncode} after {len(endings)} of '
                 f'{len(files)} scripts: {done.stderr.decode(errors="replace")[-1000:]}')
    return endings


def check(source, wasm, native, work, scenarios):
    """The faults found, as lines of text. Each scenario runs at 1x and 2x with a shot of its
    final frame, every run at a scale in one node process; at 1x it must also print exactly its
    .out file. Then the native program runs the same scripts with an expectshot of those frames,
    in one process a scale."""
    # Debian 12's node 18 still wants the flag for WASI; later ones take it and ignore it.
    # Without fast API calls: node 20's garbage collector crashes on the frames that optimized
    # code's fast calls into WASI leave, after a run at 2x (a segfault at the next instance).
    node = ['node', '--no-warnings', '--experimental-wasi-unstable-preview1',
            '--no-turbo-fast-api-calls',
            os.path.join(source, 'tests/web/wasi_run.mjs'), wasm, os.path.join(source, 'assets'),
            '--each']
    texts = {}
    for scenario in scenarios:
        with open(scenario, newline='') as f:
            text = f.read()
        texts[scenario] = text if text.endswith('\n') or not text else text + '\n'

    def ours(scenario, k):
        name = os.path.basename(scenario)[:-4]
        return os.path.join(work, name, f'wasm-{k}x', name + '.tvs')

    def theirs(scenario, k):
        name = os.path.basename(scenario)[:-4]
        return os.path.join(work, name, f'native-{k}x', name + '.tvs')

    for scenario in scenarios:
        for k in (1, 2):
            ours_file = ours(scenario, k)
            fresh(os.path.dirname(ours_file), os.path.basename(ours_file),
                  texts[scenario] + 'shot final.png\n')
    with concurrent.futures.ThreadPoolExecutor(max_workers=2) as pool:
        wasm_runs = dict(zip((1, 2), pool.map(
            lambda k: run_each(node + ['--scale', str(k)], [ours(s, k) for s in scenarios]),
            (1, 2))))

    faults = []
    compared = {1: [], 2: []}
    for scenario in scenarios:
        name = os.path.basename(scenario)[:-4]
        expected = read(scenario[:-4] + '.out')
        for k in (1, 2):
            file = ours(scenario, k)
            ending, out = wasm_runs[k][file], read(file + '.out')
            if ending != 'exit 0':
                faults.append(f'{name} at {k}x: the WebAssembly program ended with {ending}: '
                              f'{read(file + ".err").decode(errors="replace")[:300]}')
                continue
            # The shot after the script prints nothing, so at 1x the output is the scenario's.
            if k == 1 and out != expected:
                faults.append(f'{name}: other output than {name}.out under node')
            native_file = theirs(scenario, k)
            # The driver reads only files of the folder it runs in: the frame is copied there.
            fresh(os.path.dirname(native_file), os.path.basename(native_file),
                  texts[scenario] + 'expectshot wasm-final.png 0 0 640 480\n')
            shutil.copyfile(os.path.join(os.path.dirname(file), 'final.png'),
                            os.path.join(os.path.dirname(native_file), 'wasm-final.png'))
            compared[k].append((name, file, native_file))

    with concurrent.futures.ThreadPoolExecutor(max_workers=2) as pool:
        native_runs = dict(zip((1, 2), pool.map(
            lambda k: run_each([native, '--scale', str(k), '--each'],
                               [n for _, _, n in compared[k]]), (1, 2))))
    for k in (1, 2):
        for name, file, native_file in compared[k]:
            if not native_runs[k][native_file].startswith('exit 0 '):
                faults.append(f'{name} at {k}x: the final frames differ or the native run failed '
                              f'({native_runs[k][native_file]}): '
                              f'{read(native_file + ".err").decode(errors="replace")[:300]}')
            elif read(native_file + '.out') != read(file + '.out'):
                faults.append(f'{name} at {k}x: the two programs print differently')
    return faults


def main():
    source, native, work = sys.argv[1:4]
    wasm = build(source)
    scenarios = sorted(glob.glob(os.path.join(source, 'tests/scenarios/*.tvs')))
    assert scenarios, 'no scenarios found'
    shutil.rmtree(work, ignore_errors=True)
    faults = check(source, wasm, native, work, scenarios)
    for f in faults:
        print(f)
    if faults:
        sys.exit(1)
    print(f'wasi: {len(scenarios)} scenarios pass under node, their final frames at 1x and 2x '
          'equal the native ones')


if __name__ == '__main__':
    main()
