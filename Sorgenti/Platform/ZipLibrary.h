#pragma once

#include <zip.h>

// The functions of libzip the zip layer calls. They come from the zip module (libqozip.so, which
// links libzip), loaded when an archive is first opened: libzip brings the cryptography library
// with it, which costs every start of the program a couple of milliseconds before main().
struct ZipLibrary
{
    decltype(&::zip_open) open;
    decltype(&::zip_close) close;
    decltype(&::zip_discard) discard;
    decltype(&::zip_get_error) get_error;
    decltype(&::zip_error_code_zip) error_code_zip;
    decltype(&::zip_error_code_system) error_code_system;
    decltype(&::zip_set_default_password) set_default_password;
    decltype(&::zip_get_num_entries) get_num_entries;
    decltype(&::zip_get_name) get_name;
    decltype(&::zip_name_locate) name_locate;
    decltype(&::zip_stat_init) stat_init;
    decltype(&::zip_stat_index) stat_index;
    decltype(&::zip_file_get_external_attributes) file_get_external_attributes;
    decltype(&::zip_compression_method_supported) compression_method_supported;
    decltype(&::zip_encryption_method_supported) encryption_method_supported;
    decltype(&::zip_fopen_index) fopen_index;
    decltype(&::zip_fread) fread;
    decltype(&::zip_fclose) fclose;
    decltype(&::zip_file_get_error) file_get_error;
    decltype(&::zip_source_buffer) source_buffer;
    decltype(&::zip_source_free) source_free;
    decltype(&::zip_file_add) file_add;
    decltype(&::zip_file_replace) file_replace;
    decltype(&::zip_file_rename) file_rename;
    decltype(&::zip_set_file_compression) set_file_compression;
    decltype(&::zip_file_set_encryption) file_set_encryption;
};

// The module's entry: the table, filled by the module.
extern "C" const ZipLibrary *quorilo_zip_library();
#define QUORILO_ZIP_LIBRARY_ENTRY "quorilo_zip_library"

// The table, the module loaded on the first call; nullptr (and a warning in the log, once) when
// the module cannot be found or loaded.
const ZipLibrary *LoadZipLibrary();
