#!/usr/bin/python3
"""tovrin-script built for WebAssembly, under node's WASI, against the native one.

Builds build/wasm's tovrin-script.wasm, then runs every scenario under tests/scenarios through
it: each must print exactly its .out file and exit 0, as the native scenario tests require.
Then each scenario with a `shot` line after it runs at 1x and at 2x, and the native tovrin-script
runs the same script with an `expectshot` of that picture: the final frames must be equal to the
pixel, and both programs must print the same.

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


def run(command, folder):
    r = subprocess.run(command, cwd=folder, capture_output=True)
    return r.returncode, r.stdout, r.stderr


def check(scenario, source, wasm, native, work):
    """The faults found with one scenario, as lines of text."""
    name = os.path.basename(scenario)[:-4]
    # Debian 12's node 18 still wants the flag for WASI; later ones take it and ignore it.
    node = ['node', '--no-warnings', '--experimental-wasi-unstable-preview1', os.path.join(source, 'tests/web/wasi_run.mjs'), wasm,
            os.path.join(source, 'assets')]
    with open(scenario, newline='') as f:
        text = f.read()
    with open(scenario[:-4] + '.out', 'rb') as f:
        expected = f.read()
    faults = []

    folder = os.path.join(work, name, 'as-is')
    fresh(folder, name + '.tvs', text)
    rc, out, err = run(node + [name + '.tvs'], folder)
    if rc != 0 or out != expected:
        faults.append(f'{name}: exit {rc}, {"the same" if out == expected else "other"} output '
                      f'than {name}.out; {err.decode(errors="replace")[:300]}')

    ended = text if text.endswith('\n') or not text else text + '\n'
    for k in (1, 2):
        ours = os.path.join(work, name, f'wasm-{k}x')
        fresh(ours, name + '.tvs', ended + 'shot final.png\n')
        rc, out, err = run(node + ['--scale', str(k), name + '.tvs'], ours)
        if rc != 0:
            faults.append(f'{name} at {k}x: the WebAssembly program exited {rc}: '
                          f'{err.decode(errors="replace")[:300]}')
            continue
        theirs = os.path.join(work, name, f'native-{k}x')
        fresh(theirs, name + '.tvs',
              ended + f'expectshot {os.path.join(ours, "final.png")} 0 0 640 480\n')
        nrc, nout, nerr = run([native, '--scale', str(k), name + '.tvs'], theirs)
        if nrc != 0:
            faults.append(f'{name} at {k}x: the final frames differ or the native run failed '
                          f'(exit {nrc}): {nerr.decode(errors="replace")[:300]}')
        elif nout != out:
            faults.append(f'{name} at {k}x: the two programs print differently')
    return faults


def main():
    source, native, work = sys.argv[1:4]
    wasm = build(source)
    scenarios = sorted(glob.glob(os.path.join(source, 'tests/scenarios/*.tvs')))
    assert scenarios, 'no scenarios found'
    with concurrent.futures.ThreadPoolExecutor(max_workers=2) as pool:
        results = list(pool.map(lambda s: check(s, source, wasm, native, work), scenarios))
    faults = [f for r in results for f in r]
    for f in faults:
        print(f)
    if faults:
        sys.exit(1)
    print(f'wasi: {len(scenarios)} scenarios pass under node, their final frames at 1x and 2x '
          'equal the native ones')


if __name__ == '__main__':
    main()
