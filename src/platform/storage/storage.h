// Storage: the game's files in its persistent data folder, its small
// settings, and JSON text in and out. Include this header or the one part
// you need:
//   io_result.h       IoResult, ReadResult: what every file call returns (no exceptions)
//   file_system.h     FileSystem: the file steps storage is built from; PosixFileSystem;
//                     FileNameProblem: what makes a plain one-level file name
//   data_folder.h     DataFolder: plain-name files inside the data folder, atomic writes
//   settings_store.h  SettingsStore: integers by key, saved on every change
//   json_io.h         json::FormatFloat, Dump, Parse: exact compact JSON text, depth-capped reading
//   json_reader.h     json::JsonReader, JsonErrors: typed reads that report JSON paths
#pragma once

#include "platform/storage/data_folder.h"
#include "platform/storage/file_system.h"
#include "platform/storage/io_result.h"
#include "platform/storage/json_io.h"
#include "platform/storage/json_reader.h"
#include "platform/storage/settings_store.h"
