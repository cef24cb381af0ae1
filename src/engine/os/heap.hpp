#pragma once

namespace tamri::os {

/// Has the heap grow in large pages. A body is some hundred megabytes in small pieces, and taking those from the system
/// 4 kB at a time is half the cost of loading it. In return, freed memory is kept until it is asked for.
///
/// It holds for the whole process, so it is for a program to call, before it starts threads, and never for the library.
void use_large_pages();

/// Gives the system back what the heap only keeps for later. It takes some milliseconds.
void release_free_memory();

}  // namespace tamri::os
