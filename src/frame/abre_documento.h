#pragma once
// AbreDocumento: opens a file with the program the desktop associates with its type (the suite's
// document opener, waf55::open_document: xdg-open or the setting "opener", given the file as an
// argument, never through a shell) and tells the user in a message box when the opening fails.
// The caller learns nothing and goes on.
//
// Failure codes and their messages (document_message); codes without one show nothing. The
// opener's own failures map onto them: a missing file 2, a missing folder 3, an unreadable file 5,
// no resources to start the opener 8, no opener or no program for the type 31, any other failure 0.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace dara::frame {

// `window_handle` is the caller's window (kept for the caller's sake; the box has no owner here);
// `file_name` is Windows-1252, trailing blanks ignored, cut to 255 characters.
void AbreDocumento(int32_t window_handle, std::string_view file_name);

// The message of failure code `code`; empty for the codes that show none and for success (> 32).
std::string_view document_message(int code);

// Replaces how files are opened (a UTF-8 path in, a code out), for tests; an empty function
// restores the suite's opener.
void set_document_opener(std::function<int(const std::string& path)> opener);

}  // namespace dara::frame
