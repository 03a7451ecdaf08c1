// Runs a WASI program (tovrin-script.wasm) under node, with the assets folder mapped to /assets.
//   node wasi_run.mjs PROGRAM.wasm ASSETS_DIR [ARGUMENT...]
//       one run in the current folder, its output on this process's own
//   node wasi_run.mjs PROGRAM.wasm ASSETS_DIR --each [OPTION...] FILE...
//       as tovrin-script --each does: each FILE (a name ending in .tvs; the words before the
//       first such name are options given to every run) runs in the folder that holds it, its
//       output goes to FILE.out and FILE.err, and a line `FILE: exit N` tells its status. The
//       program is compiled once for them all, which is most of what a run costs.
import { WASI } from 'node:wasi';
import fs from 'node:fs';
import path from 'node:path';

const [program, assets, ...rest] = process.argv.slice(2);
const module = await WebAssembly.compile(fs.readFileSync(program));

// One run of the program on a fresh instance: its exit status.
async function run(args, folder, stdout, stderr) {
  const wasi = new WASI({
    version: 'preview1',
    args: ['tovrin-script', ...args],
    env: {},
    preopens: { '.': folder, '/assets': assets },
    returnOnExit: true,
    stdout,
    stderr,
  });
  // Instantiated asynchronously: node 20 aborts on the second synchronous instance.
  const instance = await WebAssembly.instantiate(module, { wasi_snapshot_preview1: wasi.wasiImport });
  // A program that returns from main without calling exit ends with 0.
  return wasi.start(instance) ?? 0;
}

if (rest[0] !== '--each') {
  process.exitCode = await run(rest, '.', 1, 2);
} else {
  const first = rest.findIndex((a, i) => i > 0 && a.endsWith('.tvs'));
  const options = first < 0 ? [] : rest.slice(1, first);
  for (const file of first < 0 ? [] : rest.slice(first)) {
    const out = fs.openSync(`${file}.out`, 'w');
    const err = fs.openSync(`${file}.err`, 'w');
    let status;
    try {
      status = await run([...options, path.basename(file)], path.dirname(path.resolve(file)), out, err);
    } catch (e) {
      // A trap (an out-of-bounds access, an unreachable) ends this run only.
      fs.writeSync(err, `${e}\n`);
      status = 'trap';
    } finally {
      fs.closeSync(out);
      fs.closeSync(err);
    }
    console.log(`${file}: exit ${status}`);
  }
}
