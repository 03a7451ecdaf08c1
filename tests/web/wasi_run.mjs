// Runs a WASI program (tovrin-script.wasm) under node in the current folder, with the assets
// folder mapped to /assets: node wasi_run.mjs PROGRAM.wasm ASSETS_DIR [ARGUMENT...]
import { WASI } from 'node:wasi';
import fs from 'node:fs';

const [program, assets, ...args] = process.argv.slice(2);
const wasi = new WASI({
  version: 'preview1',
  args: ['tovrin-script', ...args],
  env: {},
  preopens: { '.': '.', '/assets': assets },
  returnOnExit: true,
});
const module = await WebAssembly.compile(fs.readFileSync(program));
const instance = await WebAssembly.instantiate(module, { wasi_snapshot_preview1: wasi.wasiImport });
process.exitCode = wasi.start(instance);
