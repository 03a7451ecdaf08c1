#pragma once
// What the WebAssembly module asks of the page's JavaScript (index.js gives them as the module
// "tovrin"): the browser's localStorage and the local time. The page only moves bytes: what is
// read, how much of it, and what a write holds is decided here, in web/page_storage.cpp.

#define TOVRIN_IMPORT(name) __attribute__((import_module("tovrin"), import_name(#name)))

extern "C" {

// The length of the value stored under the key, or -1 when there is none.
TOVRIN_IMPORT(storage_size) int tovrin_storage_size(const char* key, int keyLength);
// Copies up to `capacity` bytes of the stored value (one byte a character) from byte `from` on
// to `out`; returns how many it copied, or -1 when there is no value.
TOVRIN_IMPORT(storage_read)
int tovrin_storage_read(const char* key, int keyLength, int from, char* out, int capacity);
// Stores the bytes under the key; 0 when the browser refused (storage full or switched off) or
// this tab does not hold the business.
TOVRIN_IMPORT(storage_set)
int tovrin_storage_set(const char* key, int keyLength, const char* value, int length);
// Adds the bytes at the end of the value under the key (a new value when there is none), as
// one write; 0 as storage_set.
TOVRIN_IMPORT(storage_append)
int tovrin_storage_append(const char* key, int keyLength, const char* value, int length);
// Moves the value under `key` to `to`, replacing what is there; 0 as storage_set, and then
// both are as they were.
TOVRIN_IMPORT(storage_rename)
int tovrin_storage_rename(const char* key, int keyLength, const char* to, int toLength);
// The local date and time as "YYYY-MM-DD HH:MM:SS"; returns its length.
TOVRIN_IMPORT(local_time) int tovrin_local_time(char* out, int capacity);
}
