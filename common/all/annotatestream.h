#pragma once

class BinaryStream;

// The labelling hook of the archive stream: the labelled text form of an
// archive is switched off, so a label writes nothing and the bytes are the
// headers and field values alone.
bool annotateStream(BinaryStream& stream, const char* label);
