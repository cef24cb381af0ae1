#pragma once

namespace tamri::os {

/// Has the heap grow in large pages. A body is some hundred megabytes in small pieces, and taking those from the system
/// 4 kB at a time is half the cost of loading it. In return, freed memory is kept for reuse and not given back.
///
/// It holds for the whole process, so it is for a program to call, before it starts threads, and never for the library.
void use_large_pages();

}  // namespace tamri::os
