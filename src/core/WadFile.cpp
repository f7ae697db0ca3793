#include "core/WadFile.h"

WadFile::WadFile(std::unique_ptr<Stream> stream) : stream(std::move(stream)) {}

WadFile::~WadFile() {}
