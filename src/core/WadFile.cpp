/*
 * Takes over an open stream and destroys it with the object.
 */
#include "core/WadFile.h"

WadFile::WadFile(std::unique_ptr<FileStream> file) : file(std::move(file)) {}

WadFile::~WadFile() {}
