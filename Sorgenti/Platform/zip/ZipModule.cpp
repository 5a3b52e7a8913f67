/*
 * Exports libzip as one table of function pointers, so a caller that loads the module has a single
 * symbol to look up.
 */
#include "Platform/ZipLibrary.h"

extern "C" __attribute__((visibility("default"))) const ZipLibrary *quorilo_zip_library()
{
    // Filled by position: the order must match the members of ZipLibrary. Being static, the table
    // outlives the call that returns its address.
    static const ZipLibrary table {
        zip_open,
        zip_close,
        zip_discard,
        zip_get_error,
        zip_error_code_zip,
        zip_error_code_system,
        zip_set_default_password,
        zip_get_num_entries,
        zip_get_name,
        zip_name_locate,
        zip_stat_init,
        zip_stat_index,
        zip_file_get_external_attributes,
        zip_compression_method_supported,
        zip_encryption_method_supported,
        zip_fopen_index,
        zip_fread,
        zip_fclose,
        zip_file_get_error,
        zip_source_buffer,
        zip_source_free,
        zip_file_add,
        zip_file_replace,
        zip_file_rename,
        zip_set_file_compression,
        zip_file_set_encryption,
    };
    return &table;
}
