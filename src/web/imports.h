#pragma once
// What the WebAssembly module asks of the page's JavaScript (index.js gives them as the module
// "tovrin"): the browser's localStorage and the local time.

#define TOVRIN_IMPORT(name) __attribute__((import_module("tovrin"), import_name(#name)))

extern "C" {

// The length of the value stored under the key, or -1 when there is none.
TOVRIN_IMPORT(storage_size) int tovrin_storage_size(const char* key, int keyLength);
// Copies up to `capacity` bytes of the stored value (one byte a character) to `out`.
TOVRIN_IMPORT(storage_get)
void tovrin_storage_get(const char* key, int keyLength, char* out, int capacity);
// Stores the bytes under the key; 0 when the browser refused.
TOVRIN_IMPORT(storage_set)
int tovrin_storage_set(const char* key, int keyLength, const char* value, int length);
// The local date and time as "YYYY-MM-DD HH:MM:SS"; returns its length.
TOVRIN_IMPORT(local_time) int tovrin_local_time(char* out, int capacity);
}
